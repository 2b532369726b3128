// Input: one finger (or the mouse), the keys, and the phone's back gesture as the game's back
// key. Nothing on the page scrolls, zooms, selects or opens a long-press menu.
function pageInput(canvas, game, sound) {
  // Only the first pointer down counts until it lifts.
  let finger = null;
  function pointer(kind, e) {
    if (!game.started) return;
    Module._bunstack_pointer(kind, e.pointerId, e.pointerType === 'mouse' ? 1 : 0, e.clientX, e.clientY);
  }
  canvas.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    sound.start();
    if (finger !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
    finger = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* not capturable */ }
    pointer(0, e);
  });
  canvas.addEventListener('pointermove', (e) => {
    e.preventDefault();
    if (finger === e.pointerId || (finger === null && e.pointerType === 'mouse')) pointer(1, e);
  });
  for (const [type, kind] of [['pointerup', 2], ['pointercancel', 3]]) {
    canvas.addEventListener(type, (e) => {
      e.preventDefault();
      if (type === 'pointerup') wantFullscreen();
      if (finger !== e.pointerId) return;
      finger = null;
      pointer(kind, e);
    });
  }
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick'])
    document.addEventListener(type, (e) => e.preventDefault());
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  canvas.addEventListener('touchend', () => wantFullscreen());

  // Fullscreen, and landscape locked where the browser allows it. Browsers grant it only after a
  // gesture, which for a touch is its release; one refused is asked again after the next
  // release, and once granted it is not asked again (a player who leaves it stays out). It is
  // asked once the game's frame has taken the release: granted at once (as a mouse's release is
  // in Firefox), the page resizes, and a tap still waiting for its frame would land elsewhere.
  let fullscreenAfter = null;  // the game's frame count at the release
  let fullscreenAsked = false;
  function wantFullscreen() {
    if (game.started && fullscreenAfter === null) fullscreenAfter = Module._bunstack_frames();
  }
  function askFullscreen() {
    const el = document.documentElement;
    if (fullscreenAsked || document.fullscreenElement || !el.requestFullscreen) return;
    fullscreenAsked = true;
    el.requestFullscreen({ navigationUI: 'hide' }).then(() => {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});
    }, () => { fullscreenAsked = false; });
  }

  // Keys: Escape (and the back gesture), P, R, and the focus ring's: Tab, Shift+Tab, the arrows,
  // Enter and Space (numbered as the engine's keys).
  const keyCodes = { Escape: 0, p: 1, P: 1, r: 2, R: 2, Tab: 3, ArrowUp: 5, ArrowDown: 6,
    ArrowLeft: 7, ArrowRight: 8, Enter: 9, ' ': 10 };
  const focusKeys = new Set(['Tab', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Enter', ' ']);
  let tabDownAs = 3;  // Shift may come up before the Tab it changed
  function key(code, down, repeat) { if (game.started) Module._bunstack_key(code, down ? 1 : 0, repeat ? 1 : 0); }
  // A control of the page's own (a button, a field) keeps the focus keys for itself.
  function ownsKeys(e) {
    return focusKeys.has(e.key) && e.target instanceof Element &&
      e.target.matches('button, input, select, textarea, a[href], [tabindex]');
  }
  function codeOf(e, down) {
    if (e.key !== 'Tab') return keyCodes[e.key];
    if (down && !e.repeat) tabDownAs = e.shiftKey ? 4 : 3;
    return tabDownAs;
  }
  for (const [type, down] of [['keydown', true], ['keyup', false]]) {
    window.addEventListener(type, (e) => {
      if (!(e.key in keyCodes) || ownsKeys(e)) return;
      e.preventDefault();
      key(codeOf(e, down), down, down && e.repeat);
    });
  }
  // The phone's back gesture walks back through the page's history: one entry is kept in hand,
  // and each step back is the game's back key, released after the frame that saw it pressed.
  // Once the player has quit, back leaves instead.
  let backPending = false;
  let leaving = false;
  history.replaceState({ bunstack: 'base' }, '');
  history.pushState({ bunstack: 'game' }, '');
  window.addEventListener('popstate', () => {
    if (leaving) { history.back(); return; }
    history.pushState({ bunstack: 'game' }, '');
    key(0, true, false);
    backPending = true;
  });
  // A confirmed Quit: an installed app closes; in a tab the page goes back past its own two
  // entries to where the player came from. Where neither can be (a tab opened on the game), the
  // thanks screen shows and the next back leaves.
  function leave() {
    leaving = true;
    if (window.matchMedia && matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches) window.close();
    history.go(-2);
  }

  return {
    leave,
    // The finger is gone (the page was hidden or left): the next press is a new one.
    letGo: () => { finger = null; },
    frameDone: () => {
      if (backPending) { backPending = false; key(0, false, false); }
      if (fullscreenAfter !== null && Module._bunstack_frames() > fullscreenAfter) {
        fullscreenAfter = null;
        askFullscreen();
      }
    },
  };
}
