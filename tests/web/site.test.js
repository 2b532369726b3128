// The site around the game in Debian's chromium: installable, kept by the service worker for
// offline play, a new version taken up only at the next start, and the clear messages of a page
// that cannot play.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const h = require('./harness');

const port = 9000 + (process.pid % 200);
let server, browser;
before(async () => { server = await h.serve(port); browser = await h.browser(); });
after(async () => { if (browser) await browser.close(); if (server) server.kill(); });

// A copy of the built site, served on its own port, so a test can stop its server or put a new
// version in its place.
async function ownSite(n) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bunstack-site-'));
  fs.cpSync(h.site, dir, { recursive: true });
  return { dir, port: port + n, server: await h.serve(port + n, dir) };
}
function stop(server) {
  return new Promise((resolve) => { server.once('exit', resolve); server.kill(); });
}
const url = (p, query) => 'http://127.0.0.1:' + p + '/' + (query || '');
const sceneIs = (name) => (d) => d.scene === name && d;
const workerReady = (p) => p.evaluate(() => navigator.serviceWorker.ready.then(() => true));
const cacheNames = (p) => p.evaluate(() => caches.keys());

test('once visited, the site plays with no network', async () => {
  const site = await ownSite(1);
  const context = await browser.createBrowserContext();
  let p = await h.open(context, site.port, 'phone', '?seed=12');
  assert.ok(await workerReady(p), 'the service worker is installed');
  await p.close();
  await stop(site.server);

  p = await h.open(context, site.port, 'phone', '?seed=12&scene=Game-c%23');
  const d = await h.waitFor(p, 'the game running', (x) => x.scene === 'Game-c#' && x.frame > 30 && x);
  assert.ok(d, 'the game plays from the cache');
  const failed = p.lines.filter((l) => /Could not load|pageerror/.test(l));
  assert.deepStrictEqual(failed, []);
  await context.close();
  fs.rmSync(site.dir, { recursive: true, force: true });
});

test('the browser finds the site installable: its manifest, icons and service worker', { skip: h.chromiumOnly('installability is read through its DevTools protocol') }, async () => {
  // Not in a context of its own: those are private windows, where nothing installs.
  const p = await h.open(browser, port, 'phone', '?seed=3');
  await workerReady(p);
  const cdp = await p.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepStrictEqual(installabilityErrors, []);
  const { errors, data } = await cdp.send('Page.getAppManifest');
  assert.deepStrictEqual(errors, []);
  const manifest = JSON.parse(data);
  assert.strictEqual(manifest.display, 'fullscreen');
  assert.match(manifest.orientation, /^landscape/);
  assert.ok(manifest.theme_color && manifest.name);
  await p.close();
});

// A new build of the page: the same site made again from a page that differs by one line.
function newVersion(dir) {
  const page = fs.mkdtempSync(path.join(os.tmpdir(), 'bunstack-page-'));
  fs.cpSync(path.join(h.root, 'web'), page, { recursive: true });
  fs.appendFileSync(path.join(page, 'page.js'), 'window.bunstackBuild = 2;\n');
  execFileSync('/usr/bin/python3', [path.join(h.root, 'web/tools/make_site.py'), '--assets', path.join(h.root, 'assets'),
    '--page', page, '--site', dir], { stdio: ['ignore', 'ignore', 'inherit'] });
  fs.rmSync(page, { recursive: true, force: true });
}

test('a new version replaces the old cache at the next start, never during a game', async () => {
  const site = await ownSite(2);
  const context = await browser.createBrowserContext();
  let p = await h.open(context, site.port, 'phone', '?seed=12');
  await workerReady(p);
  const [first] = await cacheNames(p);
  // The second visit is the one the worker serves.
  await p.goto(url(site.port, '?seed=12&scene=Game-c%23'));
  await p.evaluate(() => window.bunstack.ready);
  assert.ok(await p.evaluate(() => !!navigator.serviceWorker.controller), 'the page is the worker\'s');
  await h.waitFor(p, 'the game running', (x) => x.scene === 'Game-c#' && x.frame > 10);

  newVersion(site.dir);
  const waiting = await p.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    await r.update();
    const w = r.installing || r.waiting;
    if (w && w.state !== 'installed') await new Promise((ok) => w.addEventListener('statechange', () => w.state === 'installed' && ok()));
    return !!r.waiting;
  });
  assert.ok(waiting, 'the new version waits');
  const names = await cacheNames(p);
  assert.strictEqual(names.length, 2, 'both versions are cached meanwhile: ' + names);
  assert.ok(names.includes(first));
  const second = names.find((n) => n !== first);
  const before = await h.frames(p);
  await h.waitFor(p, 'the game going on', (x) => x.scene === 'Game-c#' && x.frame > before + 10);
  assert.strictEqual(await p.evaluate(() => window.bunstackBuild), undefined, 'the open game keeps its version');
  await p.close();

  // The next start: the new page, and only its cache.
  p = await h.open(context, site.port, 'phone', '?seed=12');
  assert.strictEqual(await p.evaluate(() => window.bunstackBuild), 2, 'the next start is the new version');
  const until = Date.now() + 10000;
  let left = await cacheNames(p);
  while (left.length > 1 && Date.now() < until) { await new Promise((r) => setTimeout(r, 100)); left = await cacheNames(p); }
  assert.deepStrictEqual(left, [second]);
  await context.close();
  await stop(site.server);
  fs.rmSync(site.dir, { recursive: true, force: true });
});

// A page that cannot play says why in one message on the page and the same line on the console.
const failures = [
  { what: 'a browser without WebAssembly', says: /no WebAssembly/,
    prepare: (p) => p.evaluateOnNewDocument(() => { delete window.WebAssembly; }) },
  { what: 'a browser whose WebAssembly has no exceptions', says: /WebAssembly has no exceptions: update the browser/,
    prepare: (p) => p.evaluateOnNewDocument(() => { WebAssembly.validate = () => false; }) },
  { what: 'a file the server does not have', says: /Could not load bunstack\.wasm \(404/,
    prepare: (p) => intercept(p, 'bunstack.wasm', (r) => r.respond({ status: 404, body: 'not found' })) },
  { what: 'a file lost with the connection', says: /Could not load bunstack\.data \(no connection\)/,
    prepare: (p) => intercept(p, 'bunstack.data', (r) => r.abort('internetdisconnected')) },
  { what: 'an unknown scene name', query: '&scene=NoSuchScene', says: /NoSuchScene/ },
  { what: 'an input script with a bad line', query: () => '&input=' + h.script(server, 'garbage\n'),
    says: /line 1: expected a frame number from 1, got 'garbage'/ },
  // A link may not play a script from elsewhere on the visitor's game, nor pass odd values.
  { what: 'an input script from elsewhere', query: '&input=' + encodeURIComponent('data:text/plain,5 tap @coinPack-1'),
    says: /链接里的 input=data:text\/plain,5 tap @coinPack-1 不对：输入脚本只能来自本站。/ },
  { what: 'an input script from another site', query: () => '&input=' + encodeURIComponent('http://localhost:' + port + '/' + h.script(server, '// none\n')),
    says: /输入脚本只能来自本站/ },
  { what: 'an input script from elsewhere, told in English', language: 'en', query: '&input=//example.invalid/x.txt',
    says: /^The link's input=\/\/example.invalid\/x.txt is refused: an input script is taken only from this site\.$/ },
  { what: 'a seed that is no number', query: '&seed=abc', says: /链接里的 seed=abc 不对：应为 0 或更大的整数。/ },
  { what: 'a seed given twice', query: '&seed=1&seed=2', says: /^链接里的 seed 出现了不止一次。$/ },
  ...['-1', '0', 'abc', '1e12', '2147483648'].map((v) => (
    { what: 'frames=' + v, query: '&frames=' + v, says: new RegExp('链接里的 frames=' + v + ' 不对：应为 1 到 2147483647 的整数') })),
  { what: 'frames=0, told in English', language: 'en', query: '&frames=0', says: /The link's frames=0 is refused: it must be a whole number from 1 to 2147483647\./ },
  ...['2027-02-29', '2027-13-01', '2027-1-05', '1969-12-31', 'today'].map((v) => (
    { what: 'date=' + v, query: '&date=' + v, says: new RegExp('链接里的 date=' + v + ' 不对：应为 1970-01-01 起的日期, 写作 YYYY-MM-DD') })),
  { what: 'date given twice', query: '&date=2028-02-29&date=2028-03-01', says: /^链接里的 date 出现了不止一次。$/ },
  { what: 'step=bogus', query: '&step=bogus', says: /链接里的 step=bogus 不对：只能是 fixed/ },
  { what: 'intro=2', query: '&intro=2', says: /链接里的 intro=2 不对：只能是 1/ },
];
async function intercept(p, file, answer) {
  await p.setRequestInterception(true);
  p.on('request', (r) => (new URL(r.url()).pathname === '/' + file ? answer(r) : r.continue()));
}
for (const f of failures) {
  test('on ' + f.what + ' the page and the console say so in one message', async () => {
    const context = await browser.createBrowserContext();
    const p = await context.newPage();
    const errors = [];
    p.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    if (f.language) {
      await p.goto(url(port, '?nosw&frames=1'));
      await h.keepSavedGame(p, { language: ['text', f.language] });
    }
    if (f.prepare) await f.prepare(p);
    const query = typeof f.query === 'function' ? f.query() : f.query;
    await p.goto(url(port, '?nosw' + (query || '')));
    await p.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 30000 });
    const shown = await p.evaluate(() => document.getElementById('message').textContent);
    assert.match(shown, f.says);
    assert.ok(await p.evaluate(() => document.getElementById('loading').hidden), 'the loading bar is gone');
    assert.ok(errors.some((l) => f.says.test(l)), 'the console has it: ' + errors.join(' | '));
    await context.close();
  });
}
