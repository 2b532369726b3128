// The page at home on a phone, in Debian's chromium: fullscreen asked on a touch's release, a
// Quit that leaves, a press that keeps its place while the page resizes under the finger, the
// worker installed once the page has drawn, a new version taken only at a safe point, zoom kept
// off without locking it in the viewport, the page's own privacy text and log out's answer.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');

const port = 9300 + (process.pid % 200);
const base = 'http://127.0.0.1:' + port;
let server, browser;
before(async () => { server = await h.serve(port); browser = await h.browser(); });
after(async () => { if (browser) await browser.close(); if (server) server.kill(); });

async function page(screen, query) {
  const c = await browser.createBrowserContext();
  const p = await h.open(c, port, screen, query);
  p.context = c;
  return p;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const showing = (text) => (d) => d.objects.some((o) => o.active && o.text === text) && d;
const labelled = (d, label) => d.objects.find((o) => o.active && o.text === label && o.path.endsWith('/Label'));
const buttonOf = (d, label) => {
  const o = labelled(d, label);
  assert.ok(o, 'a button labelled ' + label);
  return h.object(d, o.path.slice(0, o.path.lastIndexOf('/')));
};
const tapLabel = async (p, label) => h.tap(p, buttonOf(await h.dump(p), label).position, 'phone');

// Asked on the release's gesture, and only once the game's frame has taken the release: a
// browser that grants it at once (Firefox, on a mouse's release) resizes the page, and a tap
// still waiting for its frame would land elsewhere.
test('fullscreen is asked after a touch\'s release, once the game has taken it, never on its press', async () => {
  const context = await browser.createBrowserContext();
  const p = await context.newPage();
  await p.evaluateOnNewDocument(() => {
    window.fullscreenAsks = [];
    window.releasedAt = [];
    const frames = () => (window.Module && Module._bunstack_frames ? Module._bunstack_frames() : -1);
    window.addEventListener('pointerup', () => window.releasedAt.push(frames()), true);
    Element.prototype.requestFullscreen = function () {
      window.fullscreenAsks.push({ frame: frames(), gesture: navigator.userActivation ? navigator.userActivation.isActive : 'unknown' });
      return Promise.reject(new Error('not in a test'));
    };
  });
  await p.setViewport(h.phones.phone);
  await p.goto(base + '/?seed=3');
  await p.evaluate(() => window.bunstack.ready);
  await h.press(p, 400, 300);
  await sleep(100);
  assert.deepStrictEqual(await p.evaluate(() => window.fullscreenAsks), [], 'nothing asked on the press');
  await h.release(p);
  await sleep(100);
  const [asks, released] = await p.evaluate(() => [window.fullscreenAsks, window.releasedAt]);
  assert.strictEqual(released.length, 1);
  assert.ok(asks.length >= 1, 'asked after the release');
  for (const ask of asks) {
    assert.ok(ask.gesture, 'while the release\'s gesture holds');
    assert.ok(ask.frame > released[0], 'after the frame that took the release (released at ' + released[0] + ', asked at ' + ask.frame + ')');
  }
  await context.close();
});

// The game opened from another page: a confirmed Quit (from the Quit button or the back
// gesture on the menu) goes back there, and so does back on the thanks screen.
async function fromAnotherPage() {
  const context = await browser.createBrowserContext();
  const p = await context.newPage();
  await p.setViewport(h.phones.phone);
  // A page of the site that every browser shows as a page (Firefox offers a manifest as a file).
  const from = base + '/icon-192.png';
  await p.goto(from);
  await p.goto(base + '/?seed=2');
  await p.evaluate(() => window.bunstack.ready);
  await h.waitFor(p, 'the menu', (d) => d.scene === 'Menu-c#');
  p.context = context;
  return { p, from };
}

// Where the tab is, asked of the page there: Firefox's driver does not hear of a page that
// comes back from the browser's cache of pages gone back past.
async function arrivesAt(p, url) {
  let at = null;
  for (const until = Date.now() + 10000; Date.now() < until; await sleep(100)) {
    at = await p.evaluate(() => location.href).catch(() => null);
    if (at === url) return;
  }
  assert.strictEqual(at, url, 'the tab went back to where the player came from');
}

for (const how of ['the Quit button', 'the back gesture']) {
  test('after ' + how + ' and a yes, the page goes back to where the player came from', async () => {
    const { p, from } = await fromAnotherPage();
    if (how === 'the back gesture') await p.goBack(); else await tapLabel(p, '退出');
    await h.waitFor(p, 'the question', showing('退出游戏?'));
    // The yes by hand: the page is gone before a tap's frames after the release.
    const at = await h.where(p, buttonOf(await h.dump(p), '是').position);
    await h.press(p, at.x, at.y);
    for (let i = 0; i < 3; ++i) await h.nextFrame(p);
    await h.release(p);
    await arrivesAt(p, from);
    await p.context.close();
  });
}

test('back on the thanks screen leaves the game for the page it was opened from', async () => {
  const { p, from } = await fromAnotherPage();
  // Held on the thanks screen: the page's own leave is stopped, as where a tab cannot be left.
  await p.evaluate(() => { window.history.go = () => {}; });
  await tapLabel(p, '退出');
  await h.waitFor(p, 'the question', showing('退出游戏?'));
  await tapLabel(p, '是');
  await h.waitFor(p, 'the thanks screen', showing('谢谢游玩!'));
  assert.strictEqual(p.url(), base + '/?seed=2', 'still on the game');
  // One step back leaves the page's own entry; the page then goes on back by itself.
  await p.goBack();
  await arrivesAt(p, from);
  await p.context.close();
});

test('a finger that has not moved taps what it pressed, though the page resized between', async () => {
  const p = await page('phone', '?seed=2');
  const d = await h.waitFor(p, 'the menu', (x) => x.scene === 'Menu-c#' && x);
  const quit = buttonOf(d, '退出').position;
  const at = await h.where(p, quit);
  await h.press(p, at.x, at.y);
  for (let i = 0; i < 3; ++i) await h.nextFrame(p);
  // The browser's bars hide: the page grows and the button moves from under the finger.
  await p.setViewport({ ...h.phones.phone, height: h.phones.phone.height + 120 });
  for (let i = 0; i < 3; ++i) await h.nextFrame(p);
  const moved = await h.where(p, quit);
  assert.ok(Math.abs(moved.y - at.y) > 20, 'the button moved: ' + at.y + ' to ' + moved.y);
  await h.release(p);
  await h.waitFor(p, 'the question', showing('退出游戏?'), 5000);
  await p.context.close();
});

test('the worker is installed only after the first frame is drawn', async () => {
  const context = await browser.createBrowserContext();
  const p = await context.newPage();
  await p.evaluateOnNewDocument(() => {
    window.drawnAtRegister = [];
    const register = navigator.serviceWorker.register.bind(navigator.serviceWorker);
    navigator.serviceWorker.register = (...args) => {
      window.drawnAtRegister.push(!!(window.bunstack && window.bunstack.drawn));
      return register(...args);
    };
  });
  await p.setViewport(h.phones.phone);
  await p.goto(base + '/?seed=3');
  await p.evaluate(() => navigator.serviceWorker.ready);
  assert.deepStrictEqual(await p.evaluate(() => window.drawnAtRegister), [true]);
  await context.close();
});

test('the page leaves zoom to touch handling, describes itself and has a maskable icon', async () => {
  const html = fs.readFileSync(path.join(h.site, 'index.html'), 'utf8');
  const viewport = html.match(/<meta name="viewport" content="([^"]*)"/)[1];
  assert.doesNotMatch(viewport, /user-scalable|maximum-scale/);
  assert.match(html, /<meta name="description" content="[^"]{20,}"/);
  const manifest = JSON.parse(fs.readFileSync(path.join(h.site, 'manifest.webmanifest'), 'utf8'));
  assert.ok(manifest.icons.some((i) => i.purpose.split(' ').includes('maskable')), 'a maskable icon');
  // A pinch on the page zooms nothing: the canvas takes no browser gesture.
  const p = await page('phone', '?seed=3');
  assert.strictEqual(await p.evaluate(() => getComputedStyle(document.getElementById('game')).touchAction), 'none');
  await p.context.close();
});

test('the privacy page says the game is kept in this browser and how to clear it', async () => {
  const p = await page('phone', '?seed=3&scene=Setting');
  const d = await h.waitFor(p, 'the settings', (x) => x.scene === 'Setting' && x);
  await h.tap(p, h.object(d, 'PrivacyButton').position, 'phone');
  const shown = await h.waitFor(p, 'the privacy page', (x) => x.objects.some((o) => o.active && /浏览器/.test(o.text || '')) && x);
  const text = shown.objects.filter((o) => o.active && o.text).map((o) => o.text).join('\n');
  assert.match(text, /清除本网站的数据/, 'how to clear it');
  assert.doesNotMatch(text, /prefs\.sqlite|广告服务/, 'not the desktop\'s or the phone app\'s text');
  await p.context.close();
});

test('the settings\' log out answers that there is no account to log out of', async () => {
  const p = await page('phone', '?seed=3&scene=Setting');
  const d = await h.waitFor(p, 'the settings', (x) => x.scene === 'Setting' && x);
  await h.tap(p, h.object(d, 'LogoutButton').position, 'phone');
  const shown = await h.waitFor(p, 'the answer', (x) => x.objects.some((o) => o.active && /没有账号/.test(o.text || '')) && x);
  assert.ok(shown.objects.some((o) => o.active && o.text === '退出登录' && o.path.startsWith('Panel-Page')), 'titled as the button');
  await p.context.close();
});

test('a new version waits through a game left open and is taken at its next return to the menu', async () => {
  // A site of its own, so that a new build of it can be made in place.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bunstack-site-'));
  fs.cpSync(h.site, dir, { recursive: true });
  const own = await h.serve(port + 1, dir);
  const at = 'http://127.0.0.1:' + (port + 1);
  const context = await browser.createBrowserContext();
  try {
    const settings = await context.newPage();
    await settings.setViewport(h.phones.phone);
    await settings.goto(at + '/?seed=3&scene=Setting');
    await settings.evaluate(() => navigator.serviceWorker.ready);
    // Opened again, the page is the worker's: an old version for the new one to take over from.
    await settings.reload();
    await settings.evaluate(() => window.bunstack.ready);
    const d = await h.waitFor(settings, 'the settings', (x) => x.scene === 'Setting' && x);
    assert.ok(await settings.evaluate(() => !!navigator.serviceWorker.controller));
    await settings.evaluate(() => {
      window.sameLoad = true;
      window.takenOver = new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r));
    });

    // A new build; a second tab opened on it is a start: the new version is taken there.
    const sw = path.join(dir, 'sw.js');
    fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace("const CACHE = 'bunstack-", "const CACHE = 'bunstack-next-"));
    const other = await context.newPage();
    await other.setViewport(h.phones.phone);
    await other.goto(at + '/?seed=3');
    await settings.evaluate(() => window.takenOver);
    // The tab in the settings goes on as it was, on the version it began with.
    await sleep(500);
    assert.strictEqual(await settings.evaluate(() => window.sameLoad), true, 'not started again away from the menu');
    await settings.bringToFront();
    await sleep(300);
    assert.strictEqual(await settings.evaluate(() => window.sameLoad), true, 'not started again when shown');
    const back = await h.where(settings, h.object(d, 'BackButton').position);
    const restarted = settings.waitForNavigation({ timeout: 20000 });
    await h.press(settings, back.x, back.y);
    await sleep(100);
    await h.release(settings);
    await restarted;
    await settings.evaluate(() => window.bunstack.ready);
    assert.strictEqual(await settings.evaluate(() => window.sameLoad), undefined, 'started again');
    assert.ok((await settings.evaluate(() => caches.keys())).some((n) => n.startsWith('bunstack-next-')));
  } finally {
    await context.close();
    own.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// Every byte the browser takes from the site, the service worker's too: a proxy in front of the
// test's server counts each answer, its headers and its body as sent (brotli, as the server
// sends it to a browser that takes it).
async function countingProxy(listenPort, to) {
  const http = require('http');
  const seen = [];
  const proxy = http.createServer((req, res) => {
    const up = http.request({ host: '127.0.0.1', port: to, path: req.url, method: req.method, headers: req.headers }, (answer) => {
      const entry = { path: new URL(req.url, 'http://x').pathname, url: req.url, status: answer.statusCode, bytes: 0, encoding: answer.headers['content-encoding'] || '' };
      // The status line and headers as they cross the wire.
      entry.bytes += Buffer.byteLength('HTTP/1.1 ' + answer.statusCode + ' ' + answer.statusMessage + '\r\n');
      for (let i = 0; i < answer.rawHeaders.length; i += 2) entry.bytes += Buffer.byteLength(answer.rawHeaders[i] + ': ' + answer.rawHeaders[i + 1] + '\r\n');
      entry.bytes += 2;
      seen.push(entry);
      res.writeHead(answer.statusCode, answer.statusMessage, answer.rawHeaders);
      answer.on('data', (chunk) => { entry.bytes += chunk.length; });
      answer.pipe(res);
    });
    up.on('error', () => res.destroy());
    req.pipe(up);
  });
  await new Promise((r) => proxy.listen(listenPort, '127.0.0.1', r));
  return { seen, close: () => new Promise((r) => proxy.close(r)) };
}

for (const query of ['', '?seed=3']) {
  test('a first visit' + (query ? ' at ' + query : '') + ' with the worker on downloads each file once, at most 400 KiB in all', async () => {
    const proxy = await countingProxy(port + 2, port);
    const context = await browser.createBrowserContext();
    try {
      const p = await context.newPage();
      await p.setViewport(h.phones.phone);
      await p.goto('http://127.0.0.1:' + (port + 2) + '/' + query);
      await p.evaluate(() => window.bunstack.ready);
      // The worker's install has kept the whole site once it is active.
      await p.evaluate(() => navigator.serviceWorker.ready);
      const files = JSON.parse(fs.readFileSync(path.join(h.site, 'sw.js'), 'utf8').match(/const FILES = (\[.*?\]);/)[1]);
      const kept = await p.evaluate(async (names) => {
        const cache = await caches.open((await caches.keys()).find((n) => n.startsWith('bunstack-')));
        return Promise.all(names.map(async (n) => !!(await cache.match(n))));
      }, files);
      assert.deepStrictEqual(kept, files.map(() => true), 'the worker keeps every file: ' + files);
      await sleep(300);  // the page's own last asks
      const seen = proxy.seen;
      const bodies = new Map();
      for (const e of seen) if (e.status === 200) bodies.set(e.path, (bodies.get(e.path) || 0) + 1);
      const twice = [...bodies].filter(([, n]) => n > 1).map(([name]) => name);
      assert.deepStrictEqual(twice, [], 'no file downloaded twice: ' + seen.map((e) => e.status + ' ' + e.url).join(', '));
      const total = seen.reduce((a, e) => a + e.bytes, 0);
      assert.ok(seen.filter((e) => e.status === 200 && e.path.match(/\.(wasm|js|data|json)$/)).every((e) => e.encoding === 'br'), 'sent as brotli');
      assert.ok(total <= 400 * 1024, 'a first visit takes ' + (total / 1024).toFixed(0) + ' KiB in ' + seen.length + ' answers: ' +
        seen.map((e) => e.status + ' ' + e.url + ' ' + e.bytes).join(', '));
    } finally {
      await context.close();
      await proxy.close();
    }
  });
}
