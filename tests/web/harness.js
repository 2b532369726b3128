// What the browser tests share: the site served from build/web/site, Debian's chromium driven by
// puppeteer-core, and the game's own window.bunstack.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '../..');
const site = process.env.BUNSTACK_SITE || path.join(root, 'build/web/site');

// The site as the tests serve it: the build's files and, beside them, a folder for the input
// scripts the tests write, since a page takes a script only from its own site.
function servedSite() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bunstack-served-'));
  for (const name of fs.readdirSync(site)) fs.symlinkSync(path.join(site, name), path.join(dir, name));
  fs.mkdirSync(path.join(dir, 'scripts'));
  return dir;
}
// An input script the served site holds; its link, relative to the page.
let scriptCount = 0;
function script(server, text) {
  const name = 'script-' + process.pid + '-' + (++scriptCount) + '.txt';
  fs.writeFileSync(path.join(server.dir, 'scripts', name), text);
  return 'scripts/' + name;
}

async function serve(port, dir = servedSite()) {
  const server = spawn(process.execPath, [path.join(root, 'web/tools/serve.js'), dir, '--port', String(port)],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise((resolve, reject) => {
    server.stdout.once('data', resolve);
    server.once('exit', (code) => reject(new Error('the server stopped: ' + code)));
  });
  server.dir = dir;
  return server;
}

// BROWSER=firefox runs the tests in Debian's Firefox ESR (FIREFOX names another build) over
// WebDriver BiDi; a test that needs what only Chromium offers (its DevTools protocol, touch and
// phone emulation) says so with chromiumOnly and is skipped there.
const browserName = process.env.BROWSER || 'chromium';
if (!['chromium', 'firefox'].includes(browserName)) throw new Error('BROWSER is chromium or firefox, not ' + browserName);
const inFirefox = browserName === 'firefox';
const chromiumOnly = (why) => (inFirefox ? 'Chromium only: ' + why : false);

// Without a GPU the canvas is drawn by the processor on the page's main thread; `gpu` gives it
// Chromium's software GPU (SwiftShader), which draws it elsewhere, as a phone's GPU does.
async function browser({ gpu = false } = {}) {
  if (inFirefox) {
    return puppeteer.launch({
      browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: true,
      // Sound may start without a gesture, as Chromium's flag allows; brotli is asked for over
      // plain http too, as over the https a real host serves.
      extraPrefsFirefox: { 'media.autoplay.default': 0, 'media.autoplay.blocking_policy': 0,
        'network.http.accept-encoding': 'gzip, deflate, br' },
    });
  }
  const args = ['--autoplay-policy=no-user-gesture-required'];
  args.push(...(gpu ? ['--ignore-gpu-blocklist', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'] : ['--disable-gpu']));
  // Chromium refuses to start as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: 'new', args });
}

const phones = {
  phone: { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true },
  portrait: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false },
  wide: { width: 2400, height: 1080, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true },
  desktop: { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
};

// A page of the game at `query` on the given screen, its console kept.
async function open(b, port, screen, query) {
  const page = await b.newPage();
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push('pageerror: ' + e.message));
  await page.setViewport(phones[screen]);
  await page.goto('http://127.0.0.1:' + port + '/' + (query || ''));
  // Upright, the game waits behind its card: no frame is drawn until the phone turns.
  if (phones[screen].width > phones[screen].height) await page.evaluate(() => window.bunstack.ready);
  return page;
}

const dump = async (page) => JSON.parse(await page.evaluate(() => window.bunstack.dump()));
const frames = (page) => page.evaluate(() => window.bunstack.frame());
const nextFrame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

async function waitFor(page, what, test, timeoutMs = 60000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const d = await dump(page);
    const found = test(d);
    if (found) return found;
    if (Date.now() > until) throw new Error('waited in vain for ' + what + ' (scene ' + d.scene + ', frame ' + d.frame + ')');
    await new Promise((r) => setTimeout(r, 100));
  }
}

const object = (d, p) => d.objects.find((o) => o.path === p && o.active);
const fields = (o, type) => (o.behaviours.find((b) => b.type === type) || {}).fields;
const where = (page, pos) => page.evaluate((x, y) => window.bunstack.toScreen(x, y), pos[0], pos[1]);

// A finger (or the mouse) pressing at one world point and lifting at another, moving through
// the frames between as a hand does.
async function drag(page, from, to, screen) {
  const a = await where(page, from);
  const b = await where(page, to);
  const touch = touches(screen);
  if (touch) await page.touchscreen.touchStart(a.x, a.y); else { await page.mouse.move(a.x, a.y); await page.mouse.down(); }
  for (let i = 0; i < 3; ++i) await nextFrame(page);
  const steps = 8;
  for (let i = 1; i <= steps; ++i) {
    const x = a.x + ((b.x - a.x) * i) / steps, y = a.y + ((b.y - a.y) * i) / steps;
    if (touch) await page.touchscreen.touchMove(x, y); else await page.mouse.move(x, y);
    await nextFrame(page);
  }
  for (let i = 0; i < 3; ++i) await nextFrame(page);
  if (touch) await page.touchscreen.touchEnd(); else await page.mouse.up();
  for (let i = 0; i < 3; ++i) await nextFrame(page);
}

async function tap(page, pos, screen) {
  await drag(page, pos, pos, screen);
}

// Whether a finger plays the screen: in Firefox the driver's touch actions fail headless, so the
// mouse plays it there (the page takes both through the same pointer events).
const touches = (screen) => phones[screen].hasTouch && !inFirefox;
// A finger (or the mouse) down at the page's CSS point, and up again wherever it is.
async function press(page, x, y, screen = 'phone') {
  if (touches(screen)) await page.touchscreen.touchStart(x, y); else { await page.mouse.move(x, y); await page.mouse.down(); }
}
async function release(page, screen = 'phone') {
  if (touches(screen)) await page.touchscreen.touchEnd(); else await page.mouse.up();
}

// The saved game as the page keeps it (the browser's IndexedDB), read or written from a page of
// the site; null when there is none.
function savedGame(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const r = indexedDB.open('bunstack', 1);
    r.onupgradeneeded = () => r.result.createObjectStore('keys');
    r.onerror = () => reject(r.error);
    r.onsuccess = () => {
      const get = r.result.transaction('keys').objectStore('keys').get('bunstack.prefs');
      get.onsuccess = () => { r.result.close(); resolve(get.result ? JSON.parse(get.result) : null); };
      get.onerror = () => reject(get.error);
    };
  }));
}
function keepSavedGame(page, text) {
  return page.evaluate((value) => new Promise((resolve, reject) => {
    const r = indexedDB.open('bunstack', 1);
    r.onupgradeneeded = () => r.result.createObjectStore('keys');
    r.onerror = () => reject(r.error);
    r.onsuccess = () => {
      const t = r.result.transaction('keys', 'readwrite');
      t.objectStore('keys').put(value, 'bunstack.prefs');
      t.oncomplete = () => { r.result.close(); resolve(); };
      t.onerror = () => reject(t.error);
    };
  }), typeof text === 'string' ? text : JSON.stringify({ format: 1, entries: text }));
}

module.exports = { inFirefox, chromiumOnly, press, release, savedGame, keepSavedGame, serve, script, browser, open, dump, frames, nextFrame, waitFor, object, fields, where, drag, tap, phones, root, site };
