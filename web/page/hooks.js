// window.bunstack, for tests and tools: the first drawn frame, the frames stepped, the game's
// dump, a frame drawn again from nothing, and where a world point is on the page.
function pageHooks(ready, game, pictures, renderer) {
  return {
    ready,
    drawn: false,
    // A frame counts once it is drawn with all its pictures.
    frame: () => (game.started ? Module._bunstack_frames() - (pictures.awaiting() ? 1 : 0) : 0),
    dump: () => {
      const ptr = Module._bunstack_dump();
      const text = Module.UTF8ToString(ptr);
      Module._free(ptr);
      return text;
    },
    // The screen as the accessible layer reads it: its name and buttons (see access.js).
    reading: () => {
      const ptr = Module._bunstack_screen_reading();
      const text = Module.UTF8ToString(ptr);
      Module._free(ptr);
      return JSON.parse(text);
    },
    // The last frame drawn again from nothing (a frame draws only what changed since the last).
    repaint: () => { renderer.forget(); renderer.redraw(); },
    toScreen: (x, y) => {
      const out = Module._malloc(8);
      Module._bunstack_to_screen(x, y, out);
      const p = new Float32Array(Module.HEAPF32.buffer, out, 2);
      const r = { x: p[0], y: p[1] };
      Module._free(out);
      return r;
    },
  };
}
