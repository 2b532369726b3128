#!/usr/bin/env node
// Lighthouse on the built site as a phone sees it: mobile, with Lighthouse's own default
// throttling, held upright (the turn card) and sideways (the game itself, its menu drawn).
// Prints per shape the performance score, total blocking time, accessibility, best practices and
// SEO against their targets, and what fell short. Figures, not a test: run it on a quiet machine
// after the web build (./scripts/test.sh --web, or cmake --build --preset web), once
// `npm ci` in bench/ has installed npm's lighthouse (no browser is downloaded: it drives Debian's
// chromium):
//   node bench/lighthouse.mjs [portrait] [landscape] [--runs N] [--keep DIR]
// --runs takes the median of N runs per shape (default 3); --keep writes each shape's report and
// final screenshot there.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import lighthouse from 'lighthouse';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const site = process.env.BUNSTACK_SITE || path.join(root, 'build/web/site');

const args = process.argv.slice(2);
let runs = 3, keep = null;
const shapes = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--runs') runs = Number(args[++i]);
  else if (args[i] === '--keep') keep = path.resolve(args[++i]);
  else if (args[i] === 'portrait' || args[i] === 'landscape') shapes.push(args[i]);
  else { console.error('usage: node bench/lighthouse.mjs [portrait] [landscape] [--runs N] [--keep DIR]'); process.exit(2); }
}
if (!Number.isInteger(runs) || runs < 1) { console.error('--runs takes a whole number from 1'); process.exit(2); }
if (shapes.length === 0) shapes.push('portrait', 'landscape');
if (!fs.existsSync(path.join(site, 'bunstack.wasm'))) { console.error('no built site at ' + site + ': build the web preset first'); process.exit(2); }

// Lighthouse's own phone (its default mobile screen), upright and turned.
const screens = {
  portrait: { mobile: true, width: 412, height: 823, deviceScaleFactor: 1.75, disabled: false },
  landscape: { mobile: true, width: 823, height: 412, deviceScaleFactor: 1.75, disabled: false },
};
const targets = [
  ['performance', (r) => r.categories.performance.score, (v) => v >= 0.95, '>= 0.95'],
  ['total blocking time', (r) => r.audits['total-blocking-time'].numericValue, (v) => v <= 150, '<= 150 ms'],
  ['accessibility', (r) => r.categories.accessibility.score, (v) => v >= 0.95, '>= 0.95'],
  ['best practices', (r) => r.categories['best-practices'].score, (v) => v >= 0.95, '>= 0.95'],
  ['SEO', (r) => r.categories.seo.score, (v) => v >= 0.9, '>= 0.9'],
];

async function serve(port) {
  const server = spawn(process.execPath, [path.join(root, 'web/tools/serve.js'), site, '--port', String(port)],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise((resolve, reject) => {
    server.stdout.once('data', resolve);
    server.once('exit', (code) => reject(new Error('the server stopped: ' + code)));
  });
  return server;
}

function browser() {
  const flags = ['--disable-gpu'];
  // Chromium refuses to start as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: 'new', args: flags });
}

// What Lighthouse's last screenshot shows: its shape, and the share of it in the page's brown,
// which the turn card and the loading card are made of and the game's menu is not.
async function lastSeen(b, lhr) {
  const shot = lhr.audits['final-screenshot'] && lhr.audits['final-screenshot'].details;
  if (!shot || !shot.data) return { w: 0, h: 0, brown: 1 };
  const page = await b.newPage();
  try {
    return await page.evaluate(async (data) => {
      const img = new Image();
      img.src = data;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const x = c.getContext('2d');
      x.drawImage(img, 0, 0);
      const px = x.getImageData(0, 0, c.width, c.height).data;
      let brown = 0;
      for (let i = 0; i < px.length; i += 4) if (Math.abs(px[i] - 0x3b) + Math.abs(px[i + 1] - 0x24) + Math.abs(px[i + 2] - 0x14) < 30) ++brown;
      return { w: img.width, h: img.height, brown: brown / (px.length / 4) };
    }, shot.data);
  } finally {
    await page.close();
  }
}

// One Lighthouse run of one shape, in a fresh browser: a first visit. What it saw last is read
// too, so a sideways run that measured the turn card (or the loading bar) is no figure.
async function measure(port, shape) {
  const b = await browser();
  try {
    const page = await b.newPage();
    const config = {
      extends: 'lighthouse:default',
      settings: { formFactor: 'mobile', screenEmulation: screens[shape], onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'] },
    };
    const result = await lighthouse('http://127.0.0.1:' + port + '/', { logLevel: 'error', output: 'json' }, config, page);
    const shown = await lastSeen(b, result.lhr);
    return { lhr: result.lhr, shown };
  } finally {
    await b.close();
  }
}

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const shown = (name, v) => (name === 'total blocking time' ? Math.round(v) + ' ms' : v.toFixed(2));

// The long tasks and the audits that fell short in one report, to say what to mend.
function shortfalls(lhr) {
  const lines = [];
  const long = lhr.audits['long-tasks'];
  if (long && long.details && long.details.items) {
    for (const t of long.details.items.slice(0, 5)) lines.push('    long task ' + Math.round(t.duration) + ' ms at ' + Math.round(t.startTime) + ' ms (' + t.url + ')');
  }
  for (const [id, category] of Object.entries(lhr.categories)) {
    for (const ref of category.auditRefs) {
      const a = lhr.audits[ref.id];
      if (ref.weight > 0 && a.score !== null && a.score < 0.9) lines.push('    ' + id + ': ' + a.id + ' ' + (a.score).toFixed(2) + (a.displayValue ? ' (' + a.displayValue + ')' : ''));
    }
  }
  return lines;
}

const port = 8400 + (process.pid % 200);
const server = await serve(port);
let missed = false;
try {
  for (const shape of shapes) {
    const reports = [];
    for (let i = 0; i < runs; ++i) {
      const r = await measure(port, shape);
      if (shape === 'landscape' && !(r.shown.w > r.shown.h && r.shown.brown < 0.3)) throw new Error('the sideways run did not end on the game (' + JSON.stringify(r.shown) + ')');
      if (shape === 'portrait' && !(r.shown.h > r.shown.w && r.shown.brown > 0.5)) throw new Error('the upright run did not end on the turn card (' + JSON.stringify(r.shown) + ')');
      reports.push(r.lhr);
    }
    console.log(shape + ' (' + screens[shape].width + 'x' + screens[shape].height + ', median of ' + runs + '):');
    for (const [name, read, good, want] of targets) {
      const values = reports.map(read);
      const v = median(values);
      if (!good(v)) missed = true;
      console.log('  ' + name + ': ' + shown(name, v) + ' (' + values.map((x) => shown(name, x)).join(', ') + '); target ' + want + (good(v) ? '' : '  MISSED'));
    }
    // The run whose blocking time is the median one says where the time went.
    const typical = reports.find((r) => read(r) === median(reports.map(read)));
    function read(r) { return r.audits['total-blocking-time'].numericValue; }
    for (const line of shortfalls(typical)) console.log(line);
    if (keep) {
      fs.mkdirSync(keep, { recursive: true });
      fs.writeFileSync(path.join(keep, shape + '.json'), JSON.stringify(typical));
      const shot = typical.audits['final-screenshot'] && typical.audits['final-screenshot'].details;
      if (shot && shot.data) fs.writeFileSync(path.join(keep, shape + '.jpg'), Buffer.from(shot.data.split(',')[1], 'base64'));
    }
  }
} finally {
  server.kill();
}
process.exit(missed ? 1 : 0);
