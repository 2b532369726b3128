// The page around the game: loads the files with a progress bar, draws the game's list on a
// canvas, turns pointer events into one finger, plays the synthesised clips through Web Audio and
// exposes window.bunstack for tests and tools. Each of those is a part in web/page/; this joins
// them. The site's page.js is the parts and this, in one closure, so a first visit asks for the
// page's code once.
function playPage() {
  const site = /*SITE*/{};
  const params = new URLSearchParams(location.search);
  const options = { fixedStep: false, frameLimit: Infinity };  // as the link asks, once read
  const canvas = document.getElementById('game');
  const ctx = canvas.getContext('2d', { alpha: false });
  const game = { started: false };  // the game's code is running

  const loading = pageLoading();
  if (!loading.browserCanPlay()) return;
  // The saved game first: the page's own lines speak its language.
  const storeReady = pageStore().open('bunstack.prefs').then((store) => {
    loading.speak(store.language());
    return store;
  });
  const link = pageLink(params);
  const pictures = pagePictures(loading.fetchWithProgress, site);
  const renderer = pageRenderer(canvas, ctx, pictures, site);
  const sound = pageSound();
  const input = pageInput(canvas, game, sound);
  const visibility = pageVisibility(game, sound, input);
  const access = pageAccess(game);
  // What the loop does after each frame: the back gesture's release, the accessible layer.
  const afterFrame = { frameDone: () => { input.frameDone(); access.frameDone(); } };
  const display = pageScreen(canvas, renderer, game, visibility);
  function shownFirst() {
    if (window.bunstack.drawn) return;
    window.bunstack.drawn = true;
    loading.shown();
    setTimeout(pictures.readTheRest, 0);
    // The site is kept for offline play once the page has drawn: the worker's install then finds
    // every file in the browser's cache.
    updates.keepSite();
    setTimeout(makeTheSounds, 0);
  }
  // The game boots a part at a time, each a short task, so a tap or the loading bar is never
  // held behind the whole boot; the browser's turn comes between parts.
  const turn = new MessageChannel();
  turn.port1.onmessage = startInParts;
  function startInParts() {
    const r = Module._bunstack_start_some(6);
    if (r === 0) { turn.port2.postMessage(0); return; }
    if (r < 0 || loading.failed()) return;
    game.started = true;
    loading.started();
    loop.start();
  }
  // The sounds are made one by one while the first screen shows.
  function makeTheSounds() {
    if (Module._bunstack_make_sound()) setTimeout(makeTheSounds, 0);
  }
  const loop = pageLoop(options, display, pictures, renderer, afterFrame, shownFirst);
  window.bunstack = pageHooks(loading.ready, game, pictures, renderer);
  const updates = pageUpdates(params);

  const args = [];  // filled once the link is read

  window.Module = {
    arguments: args,
    print: (line) => console.log(line),
    printErr: (line) => console.error(line),
    preRun: [],
    page: {
      canvasWidth: () => canvas.width,
      canvasHeight: () => canvas.height,
      pixelRatio: display.pixelRatio,
      safeInset: display.safeInset,
      nameTexture: renderer.nameTexture,
      drawFrame: renderer.drawFrame,
      redraw: renderer.redraw,
      addClip: sound.addClip,
      playClip: sound.playClip,
      stopClip: sound.stopClip,
      setVolume: sound.setVolume,
      failed: (line) => loading.fail(line),
      leave: input.leave,
      sceneShown: updates.sceneShown,
    },
    setStatus: () => {},
    onAbort: (what) => loading.fail('游戏出错了。\nThe game stopped: ' + what),
    instantiateWasm: (imports, success) => {
      wasmBytes.then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((r) => success(r.instance))
        .catch((e) => loading.fail(e.message || String(e)));
      return {};
    },
    getPreloadedPackage: (name) => dataBytes && dataBytes.buffer,
    onRuntimeInitialized: () => {},
    postRun: [() => { if (!loading.failed()) startInParts(); }],
  };

  const fetchWithProgress = loading.fetchWithProgress;
  const wasmBytes = fetchWithProgress('bunstack.wasm', site.sizes && site.sizes['bunstack.wasm']);
  wasmBytes.catch((e) => loading.fail(e.message));
  let dataBytes = null;
  const fontReady = (async () => {
    if (!window.FontFace) return;
    const bytes = await fetchWithProgress(site.font || 'font.woff2', site.sizes && site.sizes['font.woff2']);
    const face = new FontFace('Bunstack', bytes);
    await face.load();
    document.fonts.add(face);
  })();
  const linkRead = storeReady.then((store) => {
    const asked = link.read(loading.says());
    if (asked.refused) throw new Error(asked.refused);
    options.fixedStep = asked.fixedStep;
    options.frameLimit = asked.frameLimit;
    args.push(...link.argumentsOf(asked));
    Module.store = store;
    store.attach(Module);
    return asked;
  });
  // Only from this site, also after a redirect.
  const inputReady = linkRead.then((asked) => (asked.input ? fetchWithProgress(asked.input, 0, { mode: 'same-origin' }) : null));

  Promise.all([
    fetchWithProgress('bunstack.data', site.sizes && site.sizes['bunstack.data']).then((d) => { dataBytes = d; }),
    pictures.load(), fontReady, inputReady, wasmBytes, linkRead,
  ]).then(([, , , input]) => {
    if (input) Module.preRun.push(() => Module.FS.writeFile('/input.txt', input));
    loading.loaded();
    const script = document.createElement('script');
    script.src = 'bunstack.js';
    script.onerror = () => loading.fail('无法加载 bunstack.js。\nCould not load bunstack.js: reload the page.');
    document.body.appendChild(script);
  }).catch((e) => loading.fail(e.message || String(e)));

  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().then((kept) => { if (!kept) console.log('The browser may clear the saved game when it runs short of space'); });
}
playPage();
