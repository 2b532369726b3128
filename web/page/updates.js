// Offline play and updates: the service worker keeps the whole site. A new version waits until
// a safe point: the next start of the game, or the next return to the main menu, never in the
// middle of a game (another tab may hold the old version meanwhile). There the page tells the
// waiting worker to take over and starts again as the new version.
function pageUpdates(params) {
  const menu = 'Menu-c#';
  const can = 'serviceWorker' in navigator && !params.has('nosw') &&
    (location.protocol === 'https:' || location.hostname === '127.0.0.1' || location.hostname === 'localhost');
  let registration = null;
  let atSafePoint = true;  // the game has not begun yet: a start
  let newInCharge = false;  // a new version took over from the one this page came from
  function takeWaiting() {
    if (registration && registration.waiting) registration.waiting.postMessage('take');
  }
  function restartIfSafe() {
    if (newInCharge && atSafePoint) location.reload();
  }
  if (can) {
    const hadController = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (!hadController) return;  // the first visit's worker, taking nothing over
      newInCharge = true;
      restartIfSafe();
    });
  }
  return {
    keepSite() {
      if (!can) return;
      navigator.serviceWorker.register('sw.js').then((r) => {
        registration = r;
        if (atSafePoint) takeWaiting();
        r.addEventListener('updatefound', () => {
          const w = r.installing;
          if (w) w.addEventListener('statechange', () => { if (w.state === 'installed' && atSafePoint) takeWaiting(); });
        });
      }).catch((e) => console.log('Offline play is off: ' + e.message));
    },
    // The game shows a scene: the main menu is a safe point, any other is not.
    sceneShown(name) {
      atSafePoint = name === menu;
      if (!atSafePoint) return;
      takeWaiting();
      restartIfSafe();
    },
  };
}
