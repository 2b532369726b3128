// The screen: the canvas covers the page in device pixels and each resize redraws the last
// frame; held upright the phone shows the turn card; the safe-area insets keep the HUD clear
// of the notch and rounded corners.
function pageScreen(canvas, renderer, game, visibility) {
  const turn = document.getElementById('turn');
  let pixelRatio = 1;
  let wasUpright = false;
  function resize() {
    pixelRatio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(window.innerWidth * pixelRatio));
    const h = Math.max(1, Math.round(window.innerHeight * pixelRatio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      renderer.forget();
    }
    const upright = window.innerHeight > window.innerWidth;
    turn.hidden = !upright;
    // Turned upright, a running game pauses as when the page is hidden, and waits paused for
    // the player once the phone is turned back.
    if (upright !== wasUpright) {
      wasUpright = upright;
      if (game.started && upright) visibility.hidden(); else if (game.started && !document.hidden) visibility.shown();
    }
    if (game.started) renderer.redraw();
  }
  window.addEventListener('resize', resize);
  resize();

  // The screen's safe-area insets (notch, rounded corners) in CSS pixels, as the browser says,
  // read again when the page changes size: left, top, right, bottom, as the game counts sides.
  const safe = document.createElement('div');
  safe.style.cssText = 'position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
  document.body.appendChild(safe);
  let insets = null;
  function readInsets() {
    const style = getComputedStyle(safe);
    insets = ['paddingLeft', 'paddingTop', 'paddingRight', 'paddingBottom'].map((k) => {
      const v = parseFloat(style[k]);
      return isFinite(v) && v > 0 ? v : 0;
    });
  }
  window.addEventListener('resize', () => { insets = null; });
  function safeInset(side) {
    if (!insets) readInsets();
    return insets[side] || 0;
  }

  return {
    pixelRatio: () => pixelRatio,
    safeInset,
    portrait: () => window.innerHeight > window.innerWidth,
  };
}
