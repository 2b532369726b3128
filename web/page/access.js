// The accessible layer: every button of the screen showing is also a real button of the page,
// invisible, over the one drawn, named in the player's language, in the order the screen reads,
// taking no pointer events (a finger's taps still go to the canvas). A screen reader reads them;
// activating one is a tap on the game's button. The game's focus ring follows the page's focus,
// and the page's focus follows the ring the arrow keys move. A new screen is said aloud by name.
function pageAccess(game) {
  const layer = document.createElement('div');
  layer.id = 'access';
  const said = document.createElement('div');
  said.id = 'said';
  said.setAttribute('role', 'status');
  said.setAttribute('aria-live', 'polite');
  document.body.appendChild(layer);
  document.body.appendChild(said);
  let buttons = [];  // the page's buttons, as the game listed them last
  let screen = null;
  let framesToRead = 0;
  const arrows = { ArrowUp: 5, ArrowDown: 6, ArrowLeft: 7, ArrowRight: 8 };  // the engine's keys

  function reading() {
    const ptr = Module._bunstack_screen_reading();
    const text = Module.UTF8ToString(ptr);
    Module._free(ptr);
    return JSON.parse(text);
  }
  // The game's button behind a page button, by its place in the list and its name, so a list
  // that changed meanwhile taps nothing rather than another button.
  function call(fn, el) {
    const name = el.dataset.name;
    const n = Module.lengthBytesUTF8(name) + 1;
    const at = Module._malloc(n);
    Module.stringToUTF8(name, at, n);
    const done = fn(Number(el.dataset.index), at);
    Module._free(at);
    return done;
  }
  const inLayer = () => layer.contains(document.activeElement);

  function make() {
    const el = document.createElement('button');
    el.type = 'button';
    el.addEventListener('focus', () => { if (game.started) call(Module._bunstack_focus_button, el); });
    el.addEventListener('click', () => { if (game.started) call(Module._bunstack_activate_button, el); });
    // Tab, Enter and Space on a page button are the page's own (the focus moves, a click taps),
    // which the page's input leaves to it; an arrow goes to the game, which moves its ring to the
    // nearest button that way, and the focus follows the ring.
    for (const [type, down] of [['keydown', 1], ['keyup', 0]]) {
      el.addEventListener(type, (e) => {
        if (!(e.key in arrows) || !game.started) return;
        e.preventDefault();
        Module._bunstack_key(arrows[e.key], down, down && e.repeat ? 1 : 0);
        framesToRead = Math.min(framesToRead, 2);
      });
    }
    layer.appendChild(el);
    return el;
  }

  function update() {
    const r = reading();
    document.documentElement.lang = r.language;
    if (r.screen !== screen) {
      screen = r.screen;
      said.textContent = r.screenName;
    }
    r.buttons.forEach((b, i) => {
      const el = buttons[i] || (buttons[i] = make());
      if (el.textContent !== b.label) el.textContent = b.label;
      el.dataset.index = i;
      el.dataset.name = b.name;
      const style = el.style;
      style.left = b.x + 'px';
      style.top = b.y + 'px';
      style.width = b.w + 'px';
      style.height = b.h + 'px';
    });
    const gone = buttons.splice(r.buttons.length);
    const focusLost = gone.includes(document.activeElement);
    for (const el of gone) el.remove();
    // The ring moved by the arrows, or the screen changed under the focus: the focus goes along.
    const ringOn = r.buttons.findIndex((b) => b.focused);
    if ((inLayer() || focusLost) && ringOn >= 0 && document.activeElement !== buttons[ringOn]) buttons[ringOn].focus({ preventScroll: true });
  }

  return {
    // Read again every few frames: buttons come and go with the screen's own timing.
    frameDone() {
      if (--framesToRead > 0) return;
      framesToRead = 6;
      update();
    },
    update,
  };
}
