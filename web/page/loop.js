// The loop: each animation frame hands the game the real time since the last, and the game steps
// the fixed 0.02 s steps it calls for (step=fixed: exactly one a frame). No frame
// runs while the page is hidden or held upright.
function pageLoop(options, display, pictures, renderer, input, shownFirst) {
  let last = null;
  function tick(now) {
    requestAnimationFrame(tick);
    if (display.portrait() || document.hidden) { last = null; return; }
    // A frame drawn while some of its pictures were still being read is drawn again once they
    // are; the game waits for it.
    if (pictures.awaiting()) {
      if (pictures.stillAwaited()) { last = null; return; }
      renderer.redraw();
      if (!pictures.awaiting()) shownFirst();
      return;
    }
    if (Module._bunstack_frames() >= options.frameLimit) return;
    const step = options.fixedStep ? 0.02 : last === null ? 1 / 60 : (now - last) / 1000;
    last = now;
    Module._bunstack_frame(step);
    input.frameDone();
    if (!pictures.awaiting()) shownFirst();
  }
  return { start: () => requestAnimationFrame(tick) };
}
