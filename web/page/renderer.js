// The renderer: draws the game's list of items on the canvas. Only what changed since the last
// frame is drawn again: the places of the items that went, came or changed (and of those drawn
// from a stand-in), with every item that reaches there, clipped to them.
function pageRenderer(canvas, ctx, pictures, site) {
  let onCanvas = null;  // the frame the canvas shows, or null when it must be drawn whole
  const textures = [];  // id -> name
  const missingReported = new Set();
  let pictureAwaited = false;  // a picture of the frame being drawn is still being read
  let standInDrawn = false;  // the item just drawn waits for its exact copy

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
    const c = pictures.exactCopy(picture, id, u0, u1, v0, v1, w, h, flipX, flipY, r, g, b);
    if (!c) { standInDrawn = true; return false; }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(c, left, top);
    return true;
  }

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
      picture = pictures.ready(name);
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
    const img = pictures.raster(picture, picture.w >= picture.h ? drawnW : drawnH, r, g, b);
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
    pictures.nextFrame();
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

  return {
    nameTexture: (id, name) => { textures[id] = name; },
    drawFrame,
    // The last frame again, drawing only what changed since the canvas showed it.
    redraw: () => { if (lastFrame) paint(...lastFrame); },
    // The next frame is drawn whole (the canvas changed size, or a test asks).
    forget: () => { onCanvas = null; },
  };
}
