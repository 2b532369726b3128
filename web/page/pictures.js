// The art: one bundle of SVG texts, each read (decoded) when a frame first shows it and
// rastered at about the size it is drawn at. A slow phone spends a quarter of a second per dozen
// pictures, so the first frame waits only for its own; the rest are read one by one while the
// menu shows.
function pagePictures(fetchWithProgress, site) {
  const art = new Map();  // name -> {svg, image, w, h, sizes: Map, state: 'new' | 'reading' | 'ready' | 'bad'}
  const awaited = new Set();  // pictures the last frame drew without, still being read
  async function load() {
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
  // The picture of that name to draw, null while it is read (the frame is drawn again once it
  // is), or undefined when there is none.
  function ready(name) {
    const picture = art.get(name);
    if (!picture) return undefined;
    if (picture.state === 'new') read(name, picture);
    if (picture.state === 'reading') { awaited.add(picture); return null; }
    return picture.state === 'ready' ? picture : undefined;
  }
  function readTheRest() {
    for (const [name, picture] of art) {
      if (picture.state === 'new') { read(name, picture).then(() => setTimeout(readTheRest, 0)); return; }
    }
  }
  // Whether a picture the last frame drew without is still being read.
  function stillAwaited() {
    for (const picture of awaited) if (picture.state !== 'reading') awaited.delete(picture);
    return awaited.size > 0;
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
  // The whole picture rastered with its longest side about `drawn` pixels, tinted.
  function raster(picture, drawn, r, g, b) {
    const longest = bucketFor(drawn);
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

  return {
    load, ready, readTheRest, stillAwaited, raster, exactCopy,
    awaiting: () => awaited.size > 0,
    // A new frame of the game: sizes first asked for before it may be rastered now.
    nextFrame: () => { ++gameFrame; },
  };
}
