// The page around the game: loads the files with a progress bar, draws the game's list on a
// canvas, turns pointer events into one finger, plays the synthesised clips through Web Audio and
// exposes window.bunstack for tests and tools.
'use strict';
(function () {
  const site = /*SITE*/{};
  const params = new URLSearchParams(location.search);
  const fixedStep = params.get('step') === 'fixed';
  const frameLimit = params.has('frames') ? Number(params.get('frames')) : Infinity;
  const canvas = document.getElementById('game');
  const ctx = canvas.getContext('2d', { alpha: false });
  let onCanvas = null;  // the frame the canvas shows, or null when it must be drawn whole
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');
  const message = document.getElementById('message');
  const turn = document.getElementById('turn');

  // The loading line and the turn card in the player's language, as the game keeps it
  // (Chinese until the player picks another); the failure messages say both, for whoever reads.
  const pageTexts = {
    zh: { loading: '加载中…', turn: '请把手机横过来' },
    en: { loading: 'Loading…', turn: 'Turn your phone sideways to play' },
  };
  function storedLanguage() {
    try {
      const saved = JSON.parse(localStorage.getItem('bunstack.prefs'));
      const entry = saved && saved.entries && saved.entries.language;
      return Array.isArray(entry) && entry[1] === 'en' ? 'en' : 'zh';
    } catch (e) {
      return 'zh';
    }
  }
  const says = pageTexts[storedLanguage()];
  status.textContent = says.loading;
  document.getElementById('turnText').textContent = says.turn;

  let readyResolve, readyReject;
  const ready = new Promise((resolve, reject) => { readyResolve = resolve; readyReject = reject; });
  ready.catch(() => {});
  let started = false;
  let failedAlready = false;

  function fail(line) {
    if (failedAlready) return;
    failedAlready = true;
    console.error(line);
    loading.hidden = true;
    message.hidden = false;
    message.textContent = line;
    readyReject(new Error(line));
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('这个浏览器不支持 WebAssembly，游戏无法运行。\nThis browser has no WebAssembly: the game cannot run here.');
    return;
  }
  // The game is built with WebAssembly's own exceptions (a try and a catch_all in this module);
  // an engine older than them could not even compile it.
  const tryCatch = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0,
    10, 8, 1, 6, 0, 6, 64, 25, 11, 11]);
  if (!WebAssembly.validate(tryCatch)) {
    fail('这个浏览器太旧，游戏无法运行：请更新浏览器。\nThis browser\'s WebAssembly has no exceptions: update the browser to play.');
    return;
  }

  // Loading: every file counted by its bytes as it arrives.
  const progress = new Map();
  function showProgress() {
    let got = 0, total = 0;
    for (const p of progress.values()) { got += p.got; total += p.total || p.got; }
    fill.style.width = (total ? Math.min(100, (100 * got) / total) : 0) + '%';
  }
  async function fetchWithProgress(url, expected) {
    let response;
    try {
      response = await fetch(url);
    } catch (e) {
      throw new Error('无法加载 ' + url + '：请检查网络后重新加载。\nCould not load ' + url + ' (no connection): check the network and reload.');
    }
    if (!response.ok) {
      throw new Error('无法加载 ' + url + '（' + response.status + '）。\nCould not load ' + url + ' (' + response.status + ' ' + response.statusText + '): reload the page.');
    }
    // A compressed file's length is not what the reader counts.
    const encoded = response.headers.get('content-encoding');
    const total = expected || (encoded ? 0 : Number(response.headers.get('content-length'))) || 0;
    const entry = { got: 0, total };
    progress.set(url, entry);
    if (!response.body || !response.body.getReader) {
      const data = new Uint8Array(await response.arrayBuffer());
      entry.got = entry.total = data.length;
      showProgress();
      return data;
    }
    const reader = response.body.getReader();
    const chunks = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      entry.got += value.length;
      showProgress();
    }
    const data = new Uint8Array(entry.got);
    let at = 0;
    for (const c of chunks) { data.set(c, at); at += c.length; }
    entry.total = entry.got;
    showProgress();
    return data;
  }

  // The canvas covers the page in device pixels; each resize redraws the last frame.
  let pixelRatio = 1;
  function resize() {
    pixelRatio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(window.innerWidth * pixelRatio));
    const h = Math.max(1, Math.round(window.innerHeight * pixelRatio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      onCanvas = null;
    }
    const upright = window.innerHeight > window.innerWidth;
    turn.hidden = !upright;
    // Turned upright, a running game pauses as when the page is hidden, and waits paused for
    // the player once the phone is turned back.
    if (upright !== wasUpright) {
      wasUpright = upright;
      if (started && upright) hidden(); else if (started && !document.hidden) shown();
    }
    if (started && Module._bunstack_redraw) Module._bunstack_redraw();
  }
  let wasUpright = false;
  window.addEventListener('resize', resize);
  resize();
  const portrait = () => window.innerHeight > window.innerWidth;

  // The art: one bundle of SVG texts, each rasterised at about the size it is drawn at. A
  // picture is read (decoded) when a frame first shows it: a slow phone spends a quarter of a
  // second per dozen pictures, so the first frame waits only for its own. The rest are read one by
  // one while the menu shows.
  const art = new Map();  // name -> {svg, image, w, h, sizes: Map, state: 'new' | 'reading' | 'ready' | 'bad'}
  const awaited = new Set();  // pictures the last frame drew without, still being read
  async function loadArt() {
    const data = await fetchWithProgress(site.art || 'art.json');
    const bundle = JSON.parse(new TextDecoder().decode(data));
    for (const name of Object.keys(bundle)) art.set(name, { svg: bundle[name], image: null, w: 100, h: 100, sizes: new Map(), state: 'new' });
  }
  function read(name, picture) {
    picture.state = 'reading';
    const image = new Image();
    const url = URL.createObjectURL(new Blob([picture.svg], { type: 'image/svg+xml' }));
    image.src = url;
    return image.decode().then(() => {
      Object.assign(picture, { image, w: image.naturalWidth || 100, h: image.naturalHeight || 100, state: 'ready' });
    }, () => {
      picture.state = 'bad';
      console.error('Art "' + name + '" could not be read');
    }).finally(() => { picture.svg = null; URL.revokeObjectURL(url); });
  }
  // The picture to draw, or null while it is read (the frame is drawn again once it is).
  function readyPicture(name, picture) {
    if (picture.state === 'new') read(name, picture);
    if (picture.state === 'reading') { awaited.add(picture); return null; }
    return picture.state === 'ready' ? picture : undefined;
  }
  function readTheRest() {
    for (const [name, picture] of art) {
      if (picture.state === 'new') { read(name, picture).then(() => setTimeout(readTheRest, 0)); return; }
    }
  }
  function bucketFor(pixels) {
    let b = 8;
    while (b < pixels && b < 4096) b = Math.ceil(b * 1.2);
    return b;
  }
  function tint(x, image, w, h, r, g, b) {
    if (r === 255 && g === 255 && b === 255) return;
    x.globalCompositeOperation = 'multiply';
    x.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
    x.fillRect(0, 0, w, h);
    x.globalCompositeOperation = 'destination-in';
    x.drawImage(image, 0, 0, w, h);
  }
  function raster(picture, longest, r, g, b) {
    const key = longest + ':' + r + ',' + g + ',' + b;
    let c = picture.sizes.get(key);
    if (c) return c;
    const scale = longest / Math.max(picture.w, picture.h);
    c = document.createElement('canvas');
    c.width = Math.max(1, Math.round(picture.w * scale));
    c.height = Math.max(1, Math.round(picture.h * scale));
    const x = c.getContext('2d');
    x.drawImage(picture.image, 0, 0, c.width, c.height);
    tint(x, picture.image, c.width, c.height, r, g, b);
    picture.sizes.set(key, c);
    return c;
  }

  // Upright pictures are drawn from copies rastered at exactly the device pixels they cover and
  // put down at whole pixels: a plain copy costs a third of a scaled draw. A size is rastered the
  // frame after it is first asked for, so a picture that grows or shrinks frame by frame keeps the
  // scaled draw (a frame drawn again makes the same choices); the least recently drawn copies go
  // past a bound.
  const exact = new Map();  // key -> canvas, least recently drawn first
  const asked = new Map();  // key -> the game frame it was first asked for in
  let gameFrame = 0;
  const exactBound = 16 * 1024 * 1024;  // pixels
  let exactPixels = 0;
  function exactCopy(picture, id, u0, u1, v0, v1, w, h, flipX, flipY, r, g, b) {
    const key = id + ':' + u0 + ',' + u1 + ',' + v0 + ',' + v1 + ':' + w + 'x' + h + (flipX ? 'x' : '') + (flipY ? 'y' : '') + ':' + r + ',' + g + ',' + b;
    let c = exact.get(key);
    if (c) { exact.delete(key); exact.set(key, c); return c; }
    const first = asked.get(key);
    if (first === undefined || first === gameFrame) {
      if (first === undefined) {
        if (asked.size > 4096) asked.clear();
        asked.set(key, gameFrame);
      }
      return null;
    }
    c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    const x = c.getContext('2d');
    // The part of the art between the corners' coordinates, stretched over w x h, turned as drawn.
    const pw = picture.w, ph = picture.h;
    const left = Math.min(u0, u1) * pw, top = (1 - Math.max(v0, v1)) * ph;
    const kx = w / (Math.abs(u1 - u0) * pw), ky = h / (Math.abs(v1 - v0) * ph);
    x.setTransform(flipX ? -kx : kx, 0, 0, flipY ? -ky : ky, flipX ? w + kx * left : -kx * left, flipY ? h + ky * top : -ky * top);
    x.drawImage(picture.image, 0, 0, pw, ph);
    x.setTransform(1, 0, 0, 1, 0, 0);
    if (r !== 255 || g !== 255 || b !== 255) {
      const tinted = document.createElement('canvas');
      tinted.width = w;
      tinted.height = h;
      const y = tinted.getContext('2d');
      y.drawImage(c, 0, 0);
      tint(y, c, w, h, r, g, b);
      c = tinted;
    }
    exact.set(key, c);
    exactPixels += w * h;
    for (const [k, old] of exact) {
      if (exactPixels <= exactBound || old === c) break;
      exact.delete(k);
      exactPixels -= old.width * old.height;
    }
    return c;
  }
  // An upright quad showing a part of its art (no repeat): drawn from an exact copy, or false.
  function drawUpright(picture, id, x0, y0, ax, byv, u0, u1, v0, v1, r, g, b) {
    const eps = 0.001;
    if (Math.min(u0, u1) < -eps || Math.max(u0, u1) > 1 + eps || Math.min(v0, v1) < -eps || Math.max(v0, v1) > 1 + eps) return false;
    if (Math.abs(u1 - u0) < eps || Math.abs(v1 - v0) < eps) return false;
    const left = Math.round(Math.min(x0, x0 + ax)), right = Math.round(Math.max(x0, x0 + ax));
    const top = Math.round(Math.min(y0, y0 + byv)), bottom = Math.round(Math.max(y0, y0 + byv));
    const w = right - left, h = bottom - top;
    if (w < 1 || h < 1 || w > 8192 || h > 8192) return false;
    // Screen x grows with the art's u unless mirrored; screen y grows as the art's v falls.
    const flipX = (ax < 0) !== (u1 < u0), flipY = (byv > 0) === (v1 > v0);
    const c = exactCopy(picture, id, u0, u1, v0, v1, w, h, flipX, flipY, r, g, b);
    if (!c) { standInDrawn = true; return false; }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(c, left, top);
    return true;
  }

  const textures = [];  // id -> name
  const missingReported = new Set();
  let pictureAwaited = false;  // a picture of the frame being drawn is still being read
  let standInDrawn = false;  // the item just drawn waits for its exact copy

  function drawQuad(f, o) {
    const x0 = f[o + 1], y0 = f[o + 2];
    const ax = f[o + 3] - f[o + 1], ay = f[o + 4] - f[o + 2];
    const bxv = f[o + 5] - f[o + 1], byv = f[o + 6] - f[o + 2];
    const u0 = f[o + 9], u1 = f[o + 10], v0 = f[o + 11], v1 = f[o + 12];
    let r = f[o + 13], g = f[o + 14], b = f[o + 15];
    const a = f[o + 16] / 255;
    const id = f[o + 17];
    ctx.globalAlpha = a;
    let picture = null;
    if (id >= 0) {
      const name = textures[id];
      picture = art.get(name);
      if (picture) picture = readyPicture(name, picture);
      if (picture === null) { pictureAwaited = true; return; }
      if (!picture) {
        if (!missingReported.has(name)) { missingReported.add(name); console.error('No art for texture "' + name + '"'); }
        r = 255; g = 0; b = 255;
      }
    }
    if (!picture) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
      ctx.beginPath();
      ctx.moveTo(x0, y0);
      ctx.lineTo(x0 + ax, y0 + ay);
      ctx.lineTo(x0 + ax + bxv, y0 + ay + byv);
      ctx.lineTo(x0 + bxv, y0 + byv);
      ctx.closePath();
      ctx.fill();
      return;
    }
    if (Math.abs(ay) < 0.001 && Math.abs(bxv) < 0.001 && drawUpright(picture, id, x0, y0, ax, byv, u0, u1, v0, v1, r, g, b)) return;
    const du = u1 - u0, dv = v1 - v0;
    const drawnW = Math.max(Math.hypot(ax, ay) / Math.abs(du || 1), 1);
    const drawnH = Math.max(Math.hypot(bxv, byv) / Math.abs(dv || 1), 1);
    const longest = bucketFor(picture.w >= picture.h ? drawnW : drawnH);
    const img = raster(picture, longest, r, g, b);
    const W = img.width, H = img.height;
    // Picture pixel (x, y) -> screen: s = (x/W - u0)/du along A, t = (1 - y/H - v0)/dv along B.
    ctx.setTransform(ax / (W * du), ay / (W * du), -bxv / (H * dv), -byv / (H * dv),
      x0 - (ax * u0) / du + (bxv * (1 - v0)) / dv, y0 - (ay * u0) / du + (byv * (1 - v0)) / dv);
    const sx = Math.min(u0, u1) * W, sw = Math.abs(du) * W;
    const sy = (1 - Math.max(v0, v1)) * H, sh = Math.abs(dv) * H;
    const eps = 0.01;
    if (sx >= -eps && sy >= -eps && sx + sw <= W + eps && sy + sh <= H + eps) {
      const cx = Math.max(0, sx), cy = Math.max(0, sy);
      ctx.drawImage(img, cx, cy, Math.min(sw, W - cx), Math.min(sh, H - cy), cx, cy, Math.min(sw, W - cx), Math.min(sh, H - cy));
    } else {
      // A scrolled picture repeats.
      if (!img.pattern) img.pattern = ctx.createPattern(img, 'repeat');
      ctx.fillStyle = img.pattern;
      ctx.fillRect(sx, sy, sw, sh);
    }
  }

  const decoder = new TextDecoder();
  const anchors = ['left', 'center', 'right'];
  function setTextStyle(f, o) {
    ctx.font = (f[o + 3] * (site.fontScale || 0.85)) + 'px Bunstack, sans-serif';
    ctx.textAlign = anchors[f[o + 5]] || 'center';
    ctx.textBaseline = 'alphabetic';
  }
  // Line i of n, each linePx high, centred on the text's point.
  const baselineOf = (n, linePx, i) => (-n * linePx) / 2 + i * linePx + linePx * (site.fontAscent || 0.8);
  function drawText(f, o, bytes) {
    const linePx = f[o + 3];
    if (!(linePx >= 0.5)) return;
    const text = decoder.decode(bytes.subarray(f[o + 6], f[o + 6] + f[o + 7]));
    const lines = text.split('\n');
    const a = f[o + 16] / 255;
    if (a <= 0) return;
    ctx.globalAlpha = a;
    ctx.setTransform(f[o + 4], 0, 0, 1, f[o + 1], f[o + 2]);
    setTextStyle(f, o);
    ctx.fillStyle = 'rgb(' + f[o + 13] + ',' + f[o + 14] + ',' + f[o + 15] + ')';
    const baseline = (i) => baselineOf(lines.length, linePx, i);
    const outlinePx = f[o + 12];
    if (outlinePx > 0 && f[o + 11] > 0) {
      // The outline under the letters: a stroke twice as wide, half of it hidden by the fill.
      ctx.globalAlpha = a * f[o + 11] / 255;
      ctx.strokeStyle = 'rgb(' + f[o + 8] + ',' + f[o + 9] + ',' + f[o + 10] + ')';
      ctx.lineWidth = 2 * outlinePx;
      ctx.lineJoin = 'round';
      for (let i = 0; i < lines.length; ++i) ctx.strokeText(lines[i], 0, baseline(i));
      ctx.globalAlpha = a;
    }
    for (let i = 0; i < lines.length; ++i) ctx.fillText(lines[i], 0, baseline(i));
  }

  // The items of a frame that `wanted` picks, on the canvas as it is clipped now. The canvas is
  // the whole screen; the 16:9 stage lies inside it. Items marked clipped keep to the stage;
  // backdrops and what is anchored to the screen reach its edges.
  const itemFloats = 19;
  function drawItems(frame, wanted) {
    const [sx, sy, sw, sh] = frame.stage;
    const f = frame.f;
    ctx.imageSmoothingEnabled = true;
    let clipping = false;
    for (let i = 0; i < frame.count; ++i) {
      if (!wanted(i)) continue;
      const o = i * itemFloats;
      const clip = f[o + 18] !== 0 && !frame.whole;
      if (clip !== clipping) {
        if (clip) {
          ctx.save();
          ctx.setTransform(1, 0, 0, 1, 0, 0);
          ctx.beginPath();
          ctx.rect(sx, sy, sw, sh);
          ctx.clip();
        } else {
          ctx.restore();
        }
        clipping = clip;
      }
      standInDrawn = false;
      if (f[o] === 0) drawQuad(f, o); else drawText(f, o, frame.bytes);
      if (standInDrawn) frame.standIns.add(i);
    }
    if (clipping) ctx.restore();
  }

  // A frame as drawn: a copy of the game's list (it reuses its buffers), each item's bounds in
  // whole device pixels, and the items drawn from a scaled stand-in while their exact copy waits.
  function copyFrame(itemsPtr, count, textsPtr, textBytes, stage) {
    const [sx, sy, sw, sh] = stage;
    return {
      f: new Float32Array(Module.HEAPF32.buffer, itemsPtr, count * itemFloats).slice(),
      bytes: new Uint8Array(Module.HEAPU8.buffer, textsPtr, textBytes).slice(),
      count, stage,
      whole: sx <= 0.5 && sy <= 0.5 && sx + sw >= canvas.width - 0.5 && sy + sh >= canvas.height - 0.5,
      bounds: new Int32Array(count * 4),
      standIns: new Set(),
    };
  }
  function sameItem(a, i, b, j) {
    const p = i * itemFloats, q = j * itemFloats;
    for (let k = 0; k < itemFloats; ++k) if (k !== 6 && a.f[p + k] !== b.f[q + k]) return false;
    if (a.f[p] === 0) return true;
    const n = a.f[p + 7], at = a.f[p + 6], bt = b.f[q + 6];
    for (let k = 0; k < n; ++k) if (a.bytes[at + k] !== b.bytes[bt + k]) return false;
    return true;
  }
  // For each item of the new frame the same item of the old one, or -1: the ends that match, and
  // between them the longest run of items kept in the same order.
  function matchItems(old, now) {
    const from = new Int32Array(now.count).fill(-1);
    let lo = 0;
    while (lo < old.count && lo < now.count && sameItem(old, lo, now, lo)) { from[lo] = lo; ++lo; }
    let ho = old.count, hn = now.count;
    while (ho > lo && hn > lo && sameItem(old, ho - 1, now, hn - 1)) from[--hn] = --ho;
    const m = ho - lo, n = hn - lo;
    if (m === 0 || n === 0 || m * n > 65536) return from;
    const same = new Uint8Array(m * n);
    for (let i = 0; i < m; ++i) for (let j = 0; j < n; ++j) same[i * n + j] = sameItem(old, lo + i, now, lo + j) ? 1 : 0;
    const run = new Uint16Array((m + 1) * (n + 1));  // longest kept run of old[i..] and new[j..]
    const at = (i, j) => i * (n + 1) + j;
    for (let i = m - 1; i >= 0; --i) {
      for (let j = n - 1; j >= 0; --j) run[at(i, j)] = same[i * n + j] ? run[at(i + 1, j + 1)] + 1 : Math.max(run[at(i + 1, j)], run[at(i, j + 1)]);
    }
    for (let i = 0, j = 0; i < m && j < n;) {
      if (same[i * n + j]) { from[lo + j] = lo + i; ++i; ++j; } else if (run[at(i + 1, j)] >= run[at(i, j + 1)]) ++i; else ++j;
    }
    return from;
  }

  // What an item may touch, in whole device pixels with a margin for smoothed edges.
  function itemBounds(frame, i) {
    const f = frame.f, o = i * itemFloats;
    let x0, y0, x1, y1;
    if (f[o] === 0) {
      const xs = [f[o + 1], f[o + 3], f[o + 5], f[o + 3] + f[o + 5] - f[o + 1]];
      const ys = [f[o + 2], f[o + 4], f[o + 6], f[o + 4] + f[o + 6] - f[o + 2]];
      [x0, y0, x1, y1] = [Math.min(...xs), Math.min(...ys), Math.max(...xs), Math.max(...ys)];
    } else {
      [x0, y0, x1, y1] = textBounds(f, o, frame.bytes);
    }
    if (f[o + 18] !== 0 && !frame.whole) {
      const [sx, sy, sw, sh] = frame.stage;
      x0 = Math.max(x0, sx); y0 = Math.max(y0, sy); x1 = Math.min(x1, sx + sw); y1 = Math.min(y1, sy + sh);
    }
    const b = frame.bounds, k = i * 4;
    b[k] = Math.max(0, Math.floor(x0) - 2);
    b[k + 1] = Math.max(0, Math.floor(y0) - 2);
    b[k + 2] = Math.min(canvas.width, Math.ceil(x1) + 2);
    b[k + 3] = Math.min(canvas.height, Math.ceil(y1) + 2);
    if (!(b[k + 2] > b[k] && b[k + 3] > b[k + 1])) b.fill(0, k, k + 4);
  }
  function textBounds(f, o, bytes) {
    const linePx = f[o + 3];
    if (!(linePx >= 0.5)) return [0, 0, 0, 0];
    const lines = decoder.decode(bytes.subarray(f[o + 6], f[o + 6] + f[o + 7])).split('\n');
    setTextStyle(f, o);
    const grow = (f[o + 12] > 0 && f[o + 11] > 0 ? f[o + 12] : 0) + 1;
    const x = f[o + 1], y = f[o + 2], scale = f[o + 4];
    let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    lines.forEach((line, i) => {
      const m = ctx.measureText(line);
      const base = y + baselineOf(lines.length, linePx, i);
      const left = x - scale * (m.actualBoundingBoxLeft + grow), right = x + scale * (m.actualBoundingBoxRight + grow);
      x0 = Math.min(x0, left, right);
      x1 = Math.max(x1, left, right);
      y0 = Math.min(y0, base - m.actualBoundingBoxAscent - grow);
      y1 = Math.max(y1, base + m.actualBoundingBoxDescent + grow);
    });
    return [x0, y0, x1, y1];
  }

  // Rectangles that overlap become the one around them; many become one.
  const around = (rects) => [rects.reduce((a, b) => [Math.min(a[0], b[0]), Math.min(a[1], b[1]), Math.max(a[2], b[2]), Math.max(a[3], b[3])])];
  function joined(rects) {
    if (rects.length > 48) return around(rects);
    for (let again = true; again;) {
      again = false;
      for (let i = 0; i < rects.length && !again; ++i) {
        for (let j = i + 1; j < rects.length; ++j) {
          const a = rects[i], b = rects[j];
          if (a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3]) {
            rects[i] = [Math.min(a[0], b[0]), Math.min(a[1], b[1]), Math.max(a[2], b[2]), Math.max(a[3], b[3])];
            rects.splice(j, 1);
            again = true;
            break;
          }
        }
      }
    }
    return rects.length <= 12 ? rects : around(rects);
  }

  // Only what changed since the last frame is drawn again: the places of the items that went,
  // came or changed (and of those drawn from a stand-in), with every item that reaches there,
  // clipped to them. Whatever covers more than half the screen is drawn whole.
  function changedPlaces(old, now) {
    const from = matchItems(old, now);
    const kept = new Uint8Array(old.count);
    const places = [];
    const place = (b, k) => { if (b[k + 2] > b[k]) places.push([b[k], b[k + 1], b[k + 2], b[k + 3]]); };
    for (let j = 0; j < now.count; ++j) {
      if (from[j] < 0) { itemBounds(now, j); place(now.bounds, j * 4); continue; }
      kept[from[j]] = 1;
      now.bounds.set(old.bounds.subarray(from[j] * 4, from[j] * 4 + 4), j * 4);
    }
    for (let i = 0; i < old.count; ++i) if (!kept[i] || old.standIns.has(i)) place(old.bounds, i * 4);
    const rects = joined(places);
    const area = rects.reduce((a, r) => a + (r[2] - r[0]) * (r[3] - r[1]), 0);
    return area * 2 > canvas.width * canvas.height ? null : rects;
  }
  function drawWhole(frame) {
    for (let i = 0; i < frame.count; ++i) itemBounds(frame, i);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    drawItems(frame, () => true);
  }
  // One place at a time: a clip of one whole-pixel rectangle draws exactly what the whole
  // canvas would there.
  function drawPlaces(frame, rects) {
    const b = frame.bounds;
    for (const [x0, y0, x1, y1] of rects) {
      ctx.save();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.beginPath();
      ctx.rect(x0, y0, x1 - x0, y1 - y0);
      ctx.clip();
      ctx.fillStyle = '#000';
      ctx.fillRect(x0, y0, x1 - x0, y1 - y0);
      drawItems(frame, (i) => b[i * 4] < x1 && x0 < b[i * 4 + 2] && b[i * 4 + 1] < y1 && y0 < b[i * 4 + 3]);
      ctx.restore();
    }
  }

  let lastFrame = null;
  function drawFrame(...list) {
    ++gameFrame;
    lastFrame = list;
    paint(...list);
  }
  function paint(itemsPtr, count, textsPtr, textBytes, sx, sy, sw, sh) {
    const frame = copyFrame(itemsPtr, count, textsPtr, textBytes, [sx, sy, sw, sh]);
    const old = onCanvas;
    const sameStage = old && old.stage.every((v, k) => v === frame.stage[k]);
    const rects = sameStage ? changedPlaces(old, frame) : null;
    pictureAwaited = false;
    if (!rects) drawWhole(frame); else if (rects.length) drawPlaces(frame, rects);
    // A frame drawn while a picture was still being read is drawn whole again once it is.
    onCanvas = pictureAwaited ? null : frame;
  }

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

  // Sound: the clips arrive as samples; Web Audio starts on the first touch, as browsers ask.
  const clips = new Map();  // name -> {samples, rate, buffer}
  const playing = new Map();  // source -> node
  let audio = null, master = null, volume = 1;
  function startAudio() {
    if (audio) { if (audio.state === 'suspended' && !document.hidden) audio.resume(); return; }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    master = audio.createGain();
    master.gain.value = volume;
    master.connect(audio.destination);
  }
  function bufferOf(clip) {
    if (!clip.buffer) {
      clip.buffer = audio.createBuffer(1, Math.max(1, clip.samples.length), clip.rate);
      const out = clip.buffer.getChannelData(0);
      for (let i = 0; i < clip.samples.length; ++i) out[i] = clip.samples[i] / 32768;
    }
    return clip.buffer;
  }
  function stopClip(source) {
    const node = playing.get(source);
    if (!node) return;
    playing.delete(source);
    try { node.stop(); } catch (e) { /* already over */ }
  }
  function playClip(source, name, gain) {
    stopClip(source);
    const clip = clips.get(name);
    if (!audio || !clip || document.hidden) return;
    const node = audio.createBufferSource();
    node.buffer = bufferOf(clip);
    const g = audio.createGain();
    g.gain.value = gain;
    node.connect(g).connect(master);
    node.onended = () => { if (playing.get(source) === node) playing.delete(source); };
    playing.set(source, node);
    node.start();
  }
  function silence() {
    for (const source of [...playing.keys()]) stopClip(source);
    if (audio && audio.state === 'running') audio.suspend();
  }

  // One finger (or the mouse): only the first pointer down counts until it lifts.
  let finger = null;
  let firstTouch = true;
  function pointer(kind, e) {
    if (!started) return;
    Module._bunstack_pointer(kind, e.pointerId, e.pointerType === 'mouse' ? 1 : 0, e.clientX, e.clientY);
  }
  canvas.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    startAudio();
    if (firstTouch) { firstTouch = false; goFullscreen(); }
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
      if (finger !== e.pointerId) return;
      finger = null;
      pointer(kind, e);
    });
  }
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick'])
    document.addEventListener(type, (e) => e.preventDefault());
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  function goFullscreen() {
    const el = document.documentElement;
    if (!document.fullscreenElement && el.requestFullscreen) {
      el.requestFullscreen({ navigationUI: 'hide' }).then(() => {
        if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});
      }).catch(() => {});
    }
  }

  // Keys: Escape (and the back gesture), P, R.
  const keyCodes = { Escape: 0, p: 1, P: 1, r: 2, R: 2 };
  function key(code, down, repeat) { if (started) Module._bunstack_key(code, down ? 1 : 0, repeat ? 1 : 0); }
  window.addEventListener('keydown', (e) => { if (e.key in keyCodes) { e.preventDefault(); key(keyCodes[e.key], true, e.repeat); } });
  window.addEventListener('keyup', (e) => { if (e.key in keyCodes) { e.preventDefault(); key(keyCodes[e.key], false, false); } });
  // The phone's back gesture walks back through the page's history: one entry is kept in hand,
  // and each step back is the game's back key.
  let backPending = false;
  history.replaceState({ bunstack: 'base' }, '');
  history.pushState({ bunstack: 'game' }, '');
  window.addEventListener('popstate', () => {
    history.pushState({ bunstack: 'game' }, '');
    key(0, true, false);
    backPending = true;
  });

  // Hidden or left: the game hears it (it pauses), and every sound stops.
  function hidden() {
    if (started) Module._bunstack_hidden();
    silence();
    finger = null;
  }
  function shown() {
    if (started) Module._bunstack_shown();
    if (audio) audio.resume();
  }
  document.addEventListener('visibilitychange', () => { if (document.hidden) hidden(); else shown(); });
  window.addEventListener('focus', () => { if (!document.hidden) shown(); });
  window.addEventListener('blur', hidden);
  window.addEventListener('pagehide', hidden);

  // The loop: one step per animation frame, real time or the fixed 0.02 s.
  let last = null;
  function tick(now) {
    requestAnimationFrame(tick);
    if (portrait() || document.hidden) { last = null; return; }
    // A frame drawn while some of its pictures were still being read is drawn again once they
    // are; the game waits for it.
    if (awaited.size) {
      for (const picture of awaited) if (picture.state !== 'reading') awaited.delete(picture);
      if (awaited.size) { last = null; return; }
      Module.page.redraw();
      if (!awaited.size) frameShown();
      return;
    }
    if (Module._bunstack_frames() >= frameLimit) return;
    const step = fixedStep ? 0.02 : last === null ? 1 / 60 : (now - last) / 1000;
    last = now;
    Module._bunstack_frame(step);
    if (backPending) { backPending = false; key(0, false, false); }
    if (!awaited.size) frameShown();
  }
  function frameShown() {
    if (window.bunstack.drawn) return;
    window.bunstack.drawn = true;
    readyResolve();
    setTimeout(readTheRest, 0);
  }

  window.bunstack = {
    ready,
    drawn: false,
    // A frame counts once it is drawn with all its pictures.
    frame: () => (started ? Module._bunstack_frames() - (awaited.size ? 1 : 0) : 0),
    dump: () => {
      const ptr = Module._bunstack_dump();
      const text = Module.UTF8ToString(ptr);
      Module._free(ptr);
      return text;
    },
    // The last frame drawn again from nothing (a frame draws only what changed since the last).
    repaint: () => { onCanvas = null; Module.page.redraw(); },
    toScreen: (x, y) => {
      const out = Module._malloc(8);
      Module._bunstack_to_screen(x, y, out);
      const p = new Float32Array(Module.HEAPF32.buffer, out, 2);
      const r = { x: p[0], y: p[1] };
      Module._free(out);
      return r;
    },
  };

  const args = [];
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  if (params.has('scene')) args.push('--scene', params.get('scene'));
  if (params.has('input')) args.push('--input', '/input.txt');
  if (params.get('intro') === '1') args.push('--intro');

  window.Module = {
    arguments: args,
    print: (line) => console.log(line),
    printErr: (line) => console.error(line),
    preRun: [],
    page: {
      canvasWidth: () => canvas.width,
      canvasHeight: () => canvas.height,
      pixelRatio: () => pixelRatio,
      safeInset,
      nameTexture: (id, name) => { textures[id] = name; },
      drawFrame,
      redraw: () => { if (lastFrame) paint(...lastFrame); },
      addClip: (name, samples, rate) => clips.set(name, { samples, rate, buffer: null }),
      playClip, stopClip,
      setVolume: (v) => { volume = v; if (master) master.gain.value = v; },
      failed: (line) => fail(line),
    },
    setStatus: () => {},
    onAbort: (what) => fail('游戏出错了。\nThe game stopped: ' + what),
    instantiateWasm: (imports, success) => {
      wasmBytes.then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((r) => success(r.instance))
        .catch((e) => fail(e.message || String(e)));
      return {};
    },
    getPreloadedPackage: (name) => dataBytes && dataBytes.buffer,
    onRuntimeInitialized: () => {},
    postRun: [() => {
      if (failedAlready) return;
      started = true;
      loading.hidden = true;
      Module._bunstack_redraw = Module.page.redraw;
      requestAnimationFrame(tick);
    }],
  };

  const wasmBytes = fetchWithProgress('bunstack.wasm', site.sizes && site.sizes['bunstack.wasm']);
  wasmBytes.catch((e) => fail(e.message));
  let dataBytes = null;
  const fontReady = (async () => {
    if (!window.FontFace) return;
    const bytes = await fetchWithProgress(site.font || 'font.woff2', site.sizes && site.sizes['font.woff2']);
    const face = new FontFace('Bunstack', bytes);
    await face.load();
    document.fonts.add(face);
  })();
  const inputReady = params.has('input') ? fetchWithProgress(params.get('input')) : Promise.resolve(null);

  Promise.all([
    fetchWithProgress('bunstack.data', site.sizes && site.sizes['bunstack.data']).then((d) => { dataBytes = d; }),
    loadArt(), fontReady, inputReady, wasmBytes,
  ]).then(([, , , input]) => {
    if (input) Module.preRun.push(() => Module.FS.writeFile('/input.txt', input));
    status.textContent = '';
    const script = document.createElement('script');
    script.src = 'bunstack.js';
    script.onerror = () => fail('无法加载 bunstack.js。\nCould not load bunstack.js: reload the page.');
    document.body.appendChild(script);
  }).catch((e) => fail(e.message || String(e)));

  if ('serviceWorker' in navigator && (location.protocol === 'https:' || location.hostname === '127.0.0.1' || location.hostname === 'localhost') && !params.has('nosw')) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.log('Offline play is off: ' + e.message));
  }
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().then((kept) => { if (!kept) console.log('The browser may clear the saved game when it runs short of space'); });
})();
