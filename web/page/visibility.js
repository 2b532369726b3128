// Hidden or left: the game hears it (it pauses), every sound stops and the finger is let go.
function pageVisibility(game, sound, input) {
  function hidden() {
    if (game.started) Module._bunstack_hidden();
    sound.silence();
    input.letGo();
  }
  function shown() {
    if (game.started) Module._bunstack_shown();
    sound.resume();
  }
  document.addEventListener('visibilitychange', () => { if (document.hidden) hidden(); else shown(); });
  window.addEventListener('focus', () => { if (!document.hidden) shown(); });
  window.addEventListener('blur', hidden);
  window.addEventListener('pagehide', hidden);
  return { hidden, shown };
}
