#!/usr/bin/env node
// Prints the web build's budgets: what a first visit downloads (brotli), the time from
// navigation to the first drawn frame (unthrottled, and on a slow phone's network and CPU), a
// busy frame's main-thread work at 915x412 (the canvas drawn by the processor, and by a GPU),
// and the wasm game's speed under node against the native build's on a 2-hour freeplay bot
// game. Figures, not a test: run it on a quiet machine, after ./scripts/test.sh --web (or the
// web and default builds):
//   node bench/web_budgets.js [download] [first] [busy] [busy-gpu] [node]   (all when none named)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const os = require('os');
const { spawnSync } = require('child_process');
const h = require('../tests/web/harness');

const kib = (n) => (n / 1024).toFixed(0) + ' KiB';
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

function downloadSize() {
  let raw = 0, br = 0;
  for (const name of fs.readdirSync(h.site)) {
    const data = fs.readFileSync(path.join(h.site, name));
    raw += data.length;
    br += zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  console.log('first visit download: ' + kib(br) + ' brotli (' + kib(raw) + ' uncompressed); budget 400 KiB');
}

async function firstFrame(browser, port, slow) {
  const times = [];
  for (let i = 0; i < 3; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(h.phones.phone);
    if (slow) {
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 60,
        downloadThroughput: (9 * 1024 * 1024) / 8, uploadThroughput: (1.5 * 1024 * 1024) / 8 });
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    }
    const start = Date.now();
    await page.goto('http://127.0.0.1:' + port + '/?nosw');
    await page.evaluate(() => window.bunstack.ready);
    times.push(Date.now() - start);
    await context.close();
  }
  return median(times);
}

// The page's own main thread: the renderer thread that runs its animation frames (other
// renderers of the browser have a main thread too).
function pageThread(events) {
  const count = new Map();
  for (const e of events) if (e.name === 'FireAnimationFrame') { const k = e.pid + '/' + e.tid; count.set(k, (count.get(k) || 0) + 1); }
  if (count.size === 0) throw new Error('the trace holds no animation frame');
  const [key] = [...count.entries()].sort((a, b) => b[1] - a[1])[0];
  return events.filter((e) => e.ph === 'X' && e.pid + '/' + e.tid === key);
}

// Per frame, from the task that runs one animation frame to the next: every task's time on the
// main thread, and within it the game's script (the frame callback) and the painting (the
// canvas is rasterised when the frame is committed).
function frameWork(events) {
  const thread = pageThread(events);
  const tasks = thread.filter((e) => e.name === 'RunTask').sort((a, b) => a.ts - b.ts);
  const within = (e, t) => e.ts >= t.ts && e.ts + e.dur <= t.ts + t.dur;
  const callbacks = thread.filter((e) => e.name === 'FireAnimationFrame');
  const starts = tasks.filter((t) => callbacks.some((c) => within(c, t))).map((t) => t.ts);
  const painting = ['PrePaint', 'Paint', 'Layerize', 'Commit', 'UpdateLayoutTree', 'Layout'];
  const sum = (list, from, to) => list.filter((e) => e.ts >= from && e.ts < to).reduce((a, e) => a + e.dur, 0) / 1000;
  const frames = [];
  for (let i = 0; i + 1 < starts.length; ++i) {
    const [from, to] = [starts[i], starts[i + 1]];
    frames.push({
      work: sum(tasks, from, to),
      script: sum(callbacks, from, to),
      paint: sum(thread.filter((e) => painting.includes(e.name)), from, to),
    });
  }
  if (frames.length === 0) throw new Error('the trace holds fewer than two animation frames');
  const of = (pick) => median(frames.map(pick));
  return { frames: frames.length, work: of((f) => f.work), both: of((f) => f.script + f.paint), script: of((f) => f.script), paint: of((f) => f.paint) };
}

async function busyFrame(browser, port, traced) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(h.phones.phone);
  // The bot's level 1 recording: customers, bubbles, the grill and a plate on the move.
  const input = 'data:text/plain;base64,' + fs.readFileSync(path.join(h.root, 'docs/screenshots/bot-level1.txt')).toString('base64');
  await page.goto('http://127.0.0.1:' + port + '/?nosw&seed=6&step=fixed&input=' + encodeURIComponent(input));
  const wait = { timeout: 300000, polling: 100 };
  await page.waitForFunction(() => window.bunstack.frame() >= 900, wait);
  await page.tracing.start({ categories: ['toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline'] });
  await page.waitForFunction((n) => window.bunstack.frame() >= 900 + n, wait, traced);
  const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString());
  await context.close();
  return frameWork(trace.traceEvents);
}
const busyLine = (busy) => busy.both.toFixed(2) + ' ms median script plus painting per frame (script ' + busy.script.toFixed(2) +
  ' ms, painting ' + busy.paint.toFixed(2) + ' ms; every main-thread task ' + busy.work.toFixed(2) + ' ms; ' + busy.frames + ' frames)';

// Seconds of processor time (user and system) of one run, by /usr/bin/time: the machine's other
// work changes the wall clock more than this. A bot game that ends unfinished exits with 1; one
// that cannot start (a stale build refusing newer data) with 2, and is no figure.
function cpuSeconds(cmd, args) {
  const out = path.join(os.tmpdir(), 'bunstack-time-' + process.pid);
  const r = spawnSync('/usr/bin/time', ['-f', '%U %S', '-o', out, cmd, ...args], { stdio: ['ignore', 'ignore', 'pipe'] });
  if (r.error) throw r.error;
  if (r.status !== 0 && r.status !== 1) throw new Error(path.basename(args[0] && args[0].endsWith('.js') ? args[0] : cmd) + ' ' + args.slice(-6).join(' ') + ' failed: ' + r.stderr.toString().trim().split('\n').slice(-2).join(' / '));
  const [user, sys] = fs.readFileSync(out, 'utf8').trim().split('\n').pop().split(' ').map(Number);
  fs.rmSync(out, { force: true });
  return user + sys;
}

function nodeAgainstNative() {
  const native = path.join(h.root, 'build/default/app/bunstack');
  const wasm = path.join(h.root, 'build/web/app/bunstack.js');
  if (!fs.existsSync(native) || !fs.existsSync(wasm)) { console.log('node against native: needs both builds'); return; }
  // 360000 fixed 0.02 s steps are two hours of play; a one-frame run is the start-up.
  const game = ['bot', '--freeplay', '--seed', '5', '--frames', '360000'];
  const start = ['bot', '--freeplay', '--seed', '5', '--frames', '1'];
  const play = (cmd, pre) => cpuSeconds(cmd, [...pre, ...game]) - cpuSeconds(cmd, [...pre, ...start]);
  // A busy machine's speed drifts by half within minutes: each wasm run is held against the
  // native runs just before and after it, and the ratio is the median of those.
  const runs = 5;
  const natives = [play(native, [])], wasms = [], ratios = [];
  for (let i = 0; i < runs; ++i) {
    wasms.push(play(process.execPath, [wasm]));
    natives.push(play(native, []));
    ratios.push(wasms[i] / ((natives[i] + natives[i + 1]) / 2));
  }
  console.log('2-hour freeplay bot game, start-up left out: native ' + median(natives).toFixed(2) + ' s, wasm under node ' +
    median(wasms).toFixed(2) + ' s of processor time (medians of ' + runs + '); each wasm run against the native runs around it: ' +
    median(ratios).toFixed(2) + 'x (' + Math.min(...ratios).toFixed(2) + '-' + Math.max(...ratios).toFixed(2) + 'x); budget 3x');
}

// Parts by name (download, first, busy, busy-gpu, node); all when none is named.
const parts = process.argv.slice(2);
const want = (part) => parts.length === 0 || parts.includes(part);

(async () => {
  if (want('download')) downloadSize();
  if (want('first') || want('busy')) {
    const port = 8600 + (process.pid % 200);
    const server = await h.serve(port);
    const browser = await h.browser();
    try {
      if (want('first')) {
        console.log('navigation to first frame: ' + (await firstFrame(browser, port, false)) + ' ms unthrottled; budget 1000 ms');
        console.log('navigation to first frame: ' + (await firstFrame(browser, port, true)) + ' ms at 9/1.5 Mbit/s, 60 ms, 4x CPU; budget 3000 ms');
      }
      if (want('busy')) console.log('busy frame at 915x412 (2.625), canvas drawn by the processor: ' + busyLine(await busyFrame(browser, port, 300)) + '; budget 4 ms');
    } finally {
      await browser.close();
      server.kill();
    }
  }
  // A phone draws the canvas on its GPU: the same frames with Chromium's software one (slow, so
  // fewer frames are traced).
  if (want('busy-gpu')) {
    const port = 8600 + (process.pid % 200);
    const server = await h.serve(port);
    const browser = await h.browser({ gpu: true });
    try {
      console.log('busy frame at 915x412 (2.625), canvas drawn by the GPU: ' + busyLine(await busyFrame(browser, port, 100)) + '; budget 4 ms');
    } finally {
      await browser.close();
      server.kill();
    }
  }
  if (want('node')) nodeAgainstNative();
})().catch((e) => { console.error(e); process.exit(1); });
