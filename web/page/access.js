// The accessible layer: the screen's buttons as invisible page buttons over the drawn ones, for a
// screen reader; activating one taps the game's, the ring follows the focus. A new screen is said.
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
  // By place and name: a list that changed meanwhile taps nothing rather than another button.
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
    // Tab, Enter and Space stay the page's; an arrow moves the game's ring, the focus follows.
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
    // The ring moved, or the focused button went: the focus goes along.
    const ringOn = r.buttons.findIndex((b) => b.focused);
    if ((inLayer() || focusLost) && ringOn >= 0 && document.activeElement !== buttons[ringOn]) buttons[ringOn].focus({ preventScroll: true });
  }

  return {
    // Every few frames: buttons come and go with the screen.
    frameDone() {
      if (--framesToRead > 0) return;
      framesToRead = 6;
      update();
    },
    update,
  };
}
