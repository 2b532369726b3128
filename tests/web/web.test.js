// The game in Debian's chromium: boot, touch play on phone screens, the bot's recording, the
// store across a reload, the back gesture, a hidden page, the screen filled, the desktop's
// pictures and the portrait card.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const h = require('./harness');

const port = 8700 + (process.pid % 200);
let server, browser;
before(async () => { server = await h.serve(port); browser = await h.browser(); });
after(async () => { if (browser) await browser.close(); if (server) server.kill(); });

// Each test in a browser context of its own: a fresh store.
async function page(screen, query) {
  const context = await browser.createBrowserContext();
  const p = await h.open(context, port, screen, query);
  p.context = context;
  return p;
}
const close = (p) => p.context.close();
const sceneIs = (name) => (d) => d.scene === name && d;
const textOf = (d, p) => { const o = h.object(d, p); return o && o.text; };
const labelled = (d, label) => d.objects.find((o) => o.active && o.text === label && o.path.endsWith('/Label'));
const parentOf = (d, o) => h.object(d, o.path.slice(0, o.path.lastIndexOf('/')));

async function toMenu(p) {
  return h.waitFor(p, 'the menu', sceneIs('Menu-c#'));
}
// Labels as the default language (Chinese) writes them.
async function tapLabel(p, screen, label) {
  const d = await h.dump(p);
  const button = parentOf(d, labelled(d, label));
  assert.ok(button, 'a button labelled ' + label);
  await h.tap(p, button.position, screen);
}

test('boots to the menu', async () => {
  const p = await page('desktop', '?seed=3');
  const d = await toMenu(p);
  assert.strictEqual(textOf(d, 'MoneyBar/MoneyText'), '金钱: $0');
  // The menu writes nothing until asked: back there asks to quit, which the host writes down.
  await p.keyboard.press('Escape');
  await h.waitFor(p, 'the question', (x) => x.objects.some((o) => o.active && o.text === '退出游戏?'));
  assert.ok(p.lines.includes('[host] ADShowQuit()'), 'the game log reaches the console: ' + p.lines);
  await close(p);
});

// A day given to the page is a real day it plays on, as --date is in the window.
test('a page given a real date boots to the menu', async () => {
  const p = await page('desktop', '?seed=3&date=2028-02-29');
  await toMenu(p);
  await close(p);
});

// A game opens on its start card, as in the window; a tap on it begins the game.
async function tapTheStartCard(p, screen) {
  const d = await h.waitFor(p, 'the start card', (x) => x.scene === 'Game-c#' && h.object(x, 'StartCard') && x);
  await h.tap(p, h.object(d, 'StartCard').position, screen);
  await h.waitFor(p, 'the card to go', (x) => !h.object(x, 'StartCard'));
}

test('the start card shows unless an input script plays, and then only with intro=1', async () => {
  const script = h.script(server, '// no input\n');
  const cases = [['', true], ['&input=' + encodeURIComponent(script), false],
    ['&input=' + encodeURIComponent(script) + '&intro=1', true]];
  for (const [query, shown] of cases) {
    const p = await page('desktop', '?seed=4&scene=Game-c%23&step=fixed&frames=20' + query);
    await p.waitForFunction(() => window.bunstack.frame() >= 20, { timeout: 60000, polling: 100 });
    const d = await h.dump(p);
    assert.strictEqual(Boolean(h.object(d, 'StartCard')), shown, query || 'no query');
    await close(p);
  }
});

const drinks = ['DrinkDispenser-Cola', 'DrinkDispenser-Juice'];
// One seated customer's whole order by drags: the burger from the bottom up (a patty by way of
// the grill), onto the customer, then the drink. Returns the money shown afterwards.
async function serveOneOrder(p, screen) {
  const { d, c } = await h.waitFor(p, 'a customer who wants no coffee', (d) => {
    for (const o of d.objects) {
      const c = o.active && h.fields(o, 'CustomerController');
      if (c && c.isOnSeat && !c.isLeaving && c.customerSideReq !== 2) return { d, c };
    }
    return null;
  });
  const name = c.customerName;
  const customer = () => h.dump(p).then((x) => h.object(x, name));
  const dispenser = (id) => d.objects.find((o) => { const f = o.active && h.fields(o, 'IngredientsController'); return f && f.factoryID === id; });
  const plate = h.object(d, 'ServingPlate');
  const grill = h.object(d, 'Grill');
  if (!c.isOnlyAskingForDrink) {
    for (const id of c.productIngredientsIDs) {
      const from = dispenser(id);
      assert.ok(from, 'a dispenser for ingredient ' + id);
      const grilled = h.fields(from, 'IngredientsController').needsProcess;
      await h.waitFor(p, 'the dispenser to be ready', (x) => h.fields(h.object(x, from.path), 'IngredientsController').canCreate);
      await h.drag(p, from.position, grilled ? grill.position : plate.position, screen);
      if (grilled) {
        await h.waitFor(p, 'the patty to cook', (x) => h.fields(h.object(x, 'Grill'), 'GrillController').isWarm);
        await h.drag(p, grill.position, plate.position, screen);
      }
    }
    await h.drag(p, plate.position, (await customer()).position, screen);
  }
  if (c.customerSideReq >= 0) await h.drag(p, h.object(d, drinks[c.customerSideReq]).position, (await customer()).position, screen);
  return h.waitFor(p, 'the money to arrive', (x) => { const t = textOf(x, 'Hud/MoneyText'); return t && t !== '$0' && t; });
}

for (const screen of ['phone', 'wide', 'desktop', 'portrait']) {
  test('on a ' + screen + ' screen, a Freeplay order played by ' + (h.phones[screen].hasTouch ? 'touch' : 'the mouse') + ' is paid', async () => {
    const p = await page(screen, '?seed=12');
    if (screen === 'portrait') {
      // The game waits behind the card until the phone is turned.
      await p.waitForFunction(() => window.bunstack && window.Module && Module.calledRun, { timeout: 60000 });
      assert.ok(await p.evaluate(() => !document.getElementById('turn').hidden), 'the portrait card shows');
      await p.screenshot({ path: path.join(os.tmpdir(), 'bunstack-portrait.png') });
      const before = await h.frames(p);
      await new Promise((r) => setTimeout(r, 300));
      assert.strictEqual(await h.frames(p), before, 'no frame is stepped in portrait');
      await p.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true });
      await new Promise((r) => setTimeout(r, 200));
      assert.ok(await p.evaluate(() => document.getElementById('turn').hidden), 'the card goes once turned');
      await p.evaluate(() => window.bunstack.ready);
    }
    await toMenu(p);
    await tapLabel(p, screen, '自由模式');
    await tapTheStartCard(p, screen);
    const money = await serveOneOrder(p, screen);
    assert.match(money, /^\$[1-9][0-9]*$/);
    await close(p);
  });
}

test('the bot\'s recording of level 1 ends on the native run\'s money and clock', async () => {
  const recording = path.join(h.root, 'docs/screenshots/bot-level1.txt');
  const frames = 1664;
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'bunstack-web-'));
  const native = path.join(h.root, 'build/default/app/bunstack');
  const node = path.join(h.root, 'build/web/app/bunstack.js');
  const args = ['--headless', '--seed', '6', '--input', recording, '--frames', String(frames),
    '--prefs', path.join(tmp, 'prefs'), '--dump', path.join(tmp, 'dump.json'), '--log', path.join(tmp, 'log')];
  if (fs.existsSync(native)) execFileSync(native, args); else execFileSync(process.execPath, [node, ...args]);
  const expected = JSON.parse(fs.readFileSync(path.join(tmp, 'dump.json'), 'utf8'));
  fs.rmSync(tmp, { recursive: true, force: true });

  const input = h.script(server, fs.readFileSync(recording, 'utf8'));
  const p = await page('desktop', '?seed=6&step=fixed&frames=' + frames + '&input=' + encodeURIComponent(input));
  await p.waitForFunction((n) => window.bunstack.frame() >= n, { timeout: 120000, polling: 200 }, frames);
  const d = await h.dump(p);
  assert.strictEqual(d.frame, expected.frame);
  assert.strictEqual(textOf(d, 'Hud/MoneyText'), textOf(expected, 'Hud/MoneyText'));
  assert.strictEqual(textOf(d, 'Hud/TimeText'), textOf(expected, 'Hud/TimeText'));
  await close(p);
});

test('a reload keeps the progress', async () => {
  const context = await browser.createBrowserContext();
  let p = await h.open(context, port, 'phone', '?seed=2');
  await toMenu(p);
  await tapLabel(p, 'phone', '金币');
  const coins = await h.waitFor(p, 'the coin packs', sceneIs('BuyCoinPack-c#'));
  const pack = h.object(coins, 'coinPack-1') || coins.objects.find((o) => o.active && o.name === 'coinPack-1');
  await h.tap(p, pack.position, 'phone');
  const until = Date.now() + 30000;
  for (;;) {
    const saved = await h.savedGame(p);
    if (saved && saved.entries.PlayerMoney) break;
    assert.ok(Date.now() < until, 'the money is saved');
    await new Promise((r) => setTimeout(r, 100));
  }
  await p.reload();
  await p.evaluate(() => window.bunstack.ready);
  const d = await toMenu(p);
  assert.strictEqual(textOf(d, 'MoneyBar/MoneyText'), '金钱: $250');
  await context.close();
});

// The test steps these pages' frames itself, from the page's frame limit on.
const stepFrames = (p, n) => p.evaluate((count) => { for (let i = 0; i < count; ++i) Module._bunstack_frame(0.02); }, n);
// The mouse pressed on one frame and let go on the next, at a world point.
async function clickAt(p, at) {
  await p.evaluate((x, y) => {
    Module._bunstack_pointer(0, 1, 1, x, y);
    Module._bunstack_frame(0.02);
    Module._bunstack_pointer(2, 1, 1, x, y);
    Module._bunstack_frame(0.02);
  }, at.x, at.y);
}
const settled = (p) => p.waitForFunction(() => !Module.store || Module.store.waiting() === 0, { timeout: 30000, polling: 50 });

test('two windows granting coins in the same frames keep every grant', async () => {
  const context = await browser.createBrowserContext();
  const query = '?seed=2&step=fixed&frames=5&scene=BuyCoinPack-c%23';
  const pages = [await h.open(context, port, 'desktop', query), await h.open(context, port, 'desktop', query)];
  const d = await h.dump(pages[0]);
  const pack = d.objects.find((o) => o.active && o.name === 'coinPack-1');
  const at = await h.where(pages[0], pack.position);
  const rounds = 20;
  for (let round = 0; round < rounds; ++round) {
    await Promise.all(pages.map((p) => clickAt(p, at)));
    // The pack's thanks, then the screen again.
    await Promise.all(pages.map((p) => stepFrames(p, 90)));
  }
  await Promise.all(pages.map(settled));
  const p = await h.open(context, port, 'desktop', '?seed=2');
  const menu = await toMenu(p);
  assert.strictEqual(textOf(menu, 'MoneyBar/MoneyText'), '金钱: $' + 2 * rounds * 250);
  assert.strictEqual((await h.savedGame(p)).entries.PlayerMoney[1], String(2 * rounds * 250));
  await context.close();
});

// The same upgrade bought in two windows in the same frames: paid for once, owned once, and the
// window whose purchase came second shows the shop's notice.
test('two windows buying the same upgrade in the same frames pay for it once', async () => {
  const context = await browser.createBrowserContext();
  const query = '?seed=2&step=fixed&frames=5&scene=Shop-c%23';
  const first = await h.open(context, port, 'desktop', query);
  await h.keepSavedGame(first, { PlayerMoney: ['int', '5000'] });
  await first.reload();
  await first.evaluate(() => window.bunstack.ready);
  const pages = [first, await h.open(context, port, 'desktop', query)];
  const d = await h.dump(first);
  const plant = d.objects.find((o) => o.active && o.name === 'shopItem-1');
  const at = await h.where(first, plant.position);
  await Promise.all(pages.map((p) => clickAt(p, at)));
  await Promise.all(pages.map(settled));
  await Promise.all(pages.map((p) => stepFrames(p, 3)));
  const saved = (await h.savedGame(first)).entries;
  assert.strictEqual(saved.PlayerMoney[1], '4700');
  assert.strictEqual(saved['shopItem-1'][1], '1');
  const notices = (await Promise.all(pages.map(h.dump))).filter((x) => h.object(x, 'NoMoney'));
  assert.strictEqual(notices.length, 1, 'one window shows the notice');
  await context.close();
});

// An input script plays what the player did not do: on a store of its own, never the player's.
test('a page given an input script plays it on a fresh store and leaves the saved game alone', async () => {
  const context = await browser.createBrowserContext();
  const p = await h.open(context, port, 'desktop', '?seed=2');
  await h.keepSavedGame(p, { PlayerMoney: ['int', '850'], 'shopItem-1': ['int', '1'] });
  const script = h.script(server, '5 tap @coinPack-1\n');
  await p.goto('http://127.0.0.1:' + port + '/?seed=2&step=fixed&scene=BuyCoinPack-c%23&input=' + encodeURIComponent(script));
  await p.evaluate(() => window.bunstack.ready);
  await h.waitFor(p, 'the grant on the fresh store', (x) => x.objects.some((o) => o.active && o.text === '金钱: 250'));
  await settled(p);
  assert.deepStrictEqual((await h.savedGame(p)).entries, { PlayerMoney: ['int', '850'], 'shopItem-1': ['int', '1'] });
  assert.ok(!p.lines.some((l) => /prefs:/.test(l)), p.lines.filter((l) => /prefs:/.test(l)).join(' | '));
  await context.close();
});

// What the browser's storage may hold or refuse when the page starts: the saved game is read
// wherever it can be, and the one line says what is wrong.
const storageFaults = [
  { what: 'full storage', saved: { PlayerMoney: ['int', '850'] }, full: true, money: '$850',
    says: /storage is full: the saved game is read, but changes cannot be saved/ },
  { what: 'money that is no number', saved: { PlayerMoney: ['int', '1.5'], language: ['text', 'en'] }, money: '$0',
    says: /holds damaged values \('PlayerMoney'.*the rest is kept; kept aside as 'bunstack.prefs.damaged'/ },
  { what: 'a damaged saved game', saved: '{"format": 1, "entries": [', money: '$0',
    says: /is damaged \(not a saved game\); kept aside as 'bunstack.prefs.damaged', starting afresh/ },
];
for (const f of storageFaults) {
  test('with ' + f.what + ' when the page starts, the page says so once and plays on', async () => {
    const context = await browser.createBrowserContext();
    const first = await h.open(context, port, 'desktop', '?seed=2');
    await h.keepSavedGame(first, f.saved);
    await first.close();
    const p = await context.newPage();
    p.lines = [];
    p.on('console', (m) => p.lines.push(m.text()));
    // No room left: the browser refuses every write for want of space.
    if (f.full) {
      await p.evaluateOnNewDocument(() => {
        IDBObjectStore.prototype.put = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
      });
    }
    await p.setViewport(h.phones.desktop);
    await p.goto('http://127.0.0.1:' + port + '/?seed=2');
    await p.evaluate(() => window.bunstack.ready);
    const menu = await toMenu(p);
    assert.match(textOf(menu, 'MoneyBar/MoneyText'), new RegExp('\\' + f.money + '$'));
    const said = p.lines.filter((l) => /^prefs:/.test(l));
    assert.strictEqual(said.length, 1, said.join(' | '));
    assert.match(said[0], f.says);
    await context.close();
  });
}

// The gesture's release comes a frame after its press, on the menu it led to: that is not the
// menu's own back press, so no Quit question opens.
test('the back gesture leaves the shop', async () => {
  const p = await page('phone', '?seed=2');
  await toMenu(p);
  await tapLabel(p, 'phone', '商店');
  await h.waitFor(p, 'the shop', sceneIs('Shop-c#'));
  await p.goBack();
  await h.waitFor(p, 'the menu again', sceneIs('Menu-c#'));
  for (let i = 0; i < 5; ++i) await h.nextFrame(p);
  const d = await h.dump(p);
  assert.ok(!d.objects.some((o) => o.active && o.text === '退出游戏?'), 'no Quit question');
  assert.ok(!p.lines.some((l) => l.includes('ADShowQuit')), 'the menu was not asked to quit');
  assert.strictEqual(p.url().includes('127.0.0.1'), true, 'the page stays');
  await close(p);
});

// The keyboard plays the menus on the page as in the window: Tab round to the shop, Enter taps
// it, and Escape is back.
test('Tab and Enter open the shop and Escape comes back', async () => {
  const p = await page('phone', '?seed=2');
  await toMenu(p);
  for (let i = 0; i < 4; ++i) { await p.keyboard.press('Tab'); await h.nextFrame(p); }
  await p.keyboard.press('Enter');
  await h.waitFor(p, 'the shop', sceneIs('Shop-c#'));
  await p.keyboard.press('Escape');
  await h.waitFor(p, 'the menu again', sceneIs('Menu-c#'));
  await close(p);
});

// A page cannot close itself: Quit asks in the game's own panel, and a yes ends on thanks.
test('Quit asks in the game\'s own panel and a yes, where the page cannot be left, ends on the thanks screen', async () => {
  const p = await page('phone', '?seed=2');
  await toMenu(p);
  // A tab with nowhere to go back to: the page's leave goes nowhere.
  await p.evaluate(() => { window.history.go = () => {}; });
  const showing = (text) => (d) => d.objects.some((o) => o.active && o.text === text) && d;
  await tapLabel(p, 'phone', '退出');
  await h.waitFor(p, 'the question', showing('退出游戏?'));
  await tapLabel(p, 'phone', '是');
  await h.waitFor(p, 'the thanks screen', showing('谢谢游玩!'));
  await close(p);
});

// The card holds the game's time: a hide or a blur under it pauses nothing, and the card's tap
// then starts a game whose clock runs.
test('a hidden or left page under the start card leaves a game the tap starts', async () => {
  const p = await page('phone', '?seed=12&scene=Game-c%23');
  await h.waitFor(p, 'the start card', (x) => x.scene === 'Game-c#' && h.object(x, 'StartCard') && x);
  await p.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
    document.dispatchEvent(new Event('visibilitychange'));
    window.dispatchEvent(new Event('blur'));
    window.dispatchEvent(new Event('focus'));
  });
  for (let i = 0; i < 5; ++i) await h.nextFrame(p);
  await tapTheStartCard(p, 'phone');
  const clock = (d) => textOf(d, 'Hud/TimeText');
  const before = clock(await h.dump(p));
  const d = await h.waitFor(p, 'the clock to run', (x) => clock(x) !== before && x, 10000);
  const panel = d.objects.find((x) => x.path === 'PausePanel');
  assert.ok(!(panel && panel.active), 'no pause panel behind the game');
  await close(p);
});

test('a hidden page pauses the game and a second hide keeps it paused', async () => {
  const p = await page('phone', '?seed=12&scene=Game-c%23');
  await tapTheStartCard(p, 'phone');
  await h.waitFor(p, 'the game running', (d) => d.scene === 'Game-c#' && d.frame > 20);
  const hide = () => p.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const show = () => p.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await hide();
  await show();
  const panel = (d) => { const o = d.objects.find((x) => x.path === 'PausePanel'); return o && o.active; };
  const d = await h.waitFor(p, 'the pause panel', (x) => panel(x) && x);
  await hide();
  await show();
  for (let i = 0; i < 5; ++i) await h.nextFrame(p);
  assert.ok(panel(await h.dump(p)), 'still paused after another hide');
  assert.ok(d);
  await close(p);
});

// The share of the page's pixels that are black bars: rows or columns along the edges that are
// wholly black.
async function barShare(p) {
  return p.evaluate(() => {
    const c = document.getElementById('game');
    const x = c.getContext('2d');
    const w = c.width, hgt = c.height;
    const data = x.getImageData(0, 0, w, hgt).data;
    const black = (i) => data[i] < 8 && data[i + 1] < 8 && data[i + 2] < 8;
    let barCols = 0;
    for (const col of [0, w - 1]) { let all = true; for (let y = 0; y < hgt; y += 4) if (!black((y * w + col) * 4)) { all = false; break; } if (all) ++barCols; }
    let barRows = 0;
    for (const row of [0, hgt - 1]) { let all = true; for (let i = 0; i < w; i += 4) if (!black((row * w + i) * 4)) { all = false; break; } if (all) ++barRows; }
    return barCols + barRows;
  });
}

for (const screen of ['phone', 'desktop', 'wide']) {
  test('the page fills a ' + screen + ' screen with no black bars, the pause button in its corner', async () => {
    const p = await page(screen, '?seed=12&scene=Game-c%23');
    await h.waitFor(p, 'a frame of the game', (d) => d.frame > 5);
    assert.strictEqual(await barShare(p), 0);
    // The pause button keeps to the screen's top right corner, however wide the screen.
    const d = await h.dump(p);
    const at = await h.where(p, h.object(d, 'PauseBtn').position);
    const { width } = h.phones[screen];
    assert.ok(at.x > width - 0.06 * width && at.x < width, 'the pause button at ' + at.x + ' of ' + width);
    assert.ok(at.y > 0 && at.y < 0.1 * h.phones[screen].height);
    await close(p);
  });
}

test('turned upright, a running game pauses and waits paused once turned back', async () => {
  const p = await page('phone', '?seed=12&scene=Game-c%23');
  await tapTheStartCard(p, 'phone');
  await h.waitFor(p, 'the game running', (d) => d.scene === 'Game-c#' && d.frame > 20);
  // Firefox's driver cannot resize a fullscreen window, which the tap asked for.
  if (h.inFirefox) await p.evaluate(() => document.fullscreenElement && document.exitFullscreen());
  await p.setViewport(h.phones.portrait);
  await new Promise((r) => setTimeout(r, 200));
  assert.ok(await p.evaluate(() => !document.getElementById('turn').hidden), 'the portrait card shows');
  await p.setViewport(h.phones.phone);
  const panel = (d) => { const o = d.objects.find((x) => x.path === 'PausePanel'); return o && o.active; };
  await h.waitFor(p, 'the pause panel', (x) => panel(x) && x);
  await close(p);
});

// Before the game's own tables load, the page's lines follow the stored language too.
test('the page\'s own texts speak the stored language, Chinese until another is picked', async () => {
  const context = await browser.createBrowserContext();
  const p = await h.open(context, port, 'portrait', '?seed=2');
  const turnText = () => p.evaluate(() => document.getElementById('turnText').textContent);
  assert.strictEqual(await turnText(), '请把手机横过来');
  await h.keepSavedGame(p, { language: ['text', 'en'] });
  await p.reload();
  await p.waitForFunction(() => document.getElementById('turnText').textContent === 'Turn your phone sideways to play', { timeout: 10000 });
  await context.close();
});

// The desktop's pictures, made by the window build when it is there.
const pictures = [
  { name: 'menu', scene: 'Menu-c%23', sceneName: 'Menu-c#', frames: 60 },
  { name: 'counter', scene: 'Game-c%23', sceneName: 'Game-c#', frames: 600 },
];
for (const shot of pictures) {
  test('the ' + shot.name + ' at 1280x720 matches the desktop\'s screenshot', async (t) => {
    const native = path.join(h.root, 'build/default/app/bunstack');
    if (!fs.existsSync(native)) { t.skip('no desktop build to compare with'); return; }
    const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'bunstack-shot-'));
    const png = path.join(tmp, 'desktop.png');
    execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x720x24', native, '--screenshot', png, '--scene', shot.sceneName,
      '--frames', String(shot.frames), '--seed', '7', '--prefs', path.join(tmp, 'prefs')]);
    // A script that plays nothing keeps the start card away, as the desktop's screenshot does.
    const still = h.script(server, '// no input\n');
    const p = await page('desktop', '?seed=7&step=fixed&frames=' + shot.frames + '&scene=' + shot.scene + '&input=' + encodeURIComponent(still));
    await p.waitForFunction((n) => window.bunstack.frame() >= n, { timeout: 60000, polling: 100 }, shot.frames);
    const diff = await p.evaluate(async (pngData) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + pngData;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const x = c.getContext('2d');
      x.drawImage(img, 0, 0);
      const want = x.getImageData(0, 0, c.width, c.height).data;
      const got = document.getElementById('game').getContext('2d').getImageData(0, 0, c.width, c.height).data;
      // A pixel matches when the other picture has it within one pixel: edges may fall half a
      // pixel apart between two renderers.
      const w = c.width, hgt = c.height;
      let off = 0;
      for (let y = 0; y < hgt; ++y) {
        for (let x = 0; x < w; ++x) {
          const i = (y * w + x) * 4;
          let best = Infinity;
          for (let dy = -1; dy <= 1 && best > 96; ++dy) {
            for (let dx = -1; dx <= 1 && best > 96; ++dx) {
              const xx = x + dx, yy = y + dy;
              if (xx < 0 || yy < 0 || xx >= w || yy >= hgt) continue;
              const j = (yy * w + xx) * 4;
              best = Math.min(best, Math.abs(want[i] - got[j]) + Math.abs(want[i + 1] - got[j + 1]) + Math.abs(want[i + 2] - got[j + 2]));
            }
          }
          if (best > 96) ++off;
        }
      }
      return off / (w * hgt);
    }, fs.readFileSync(png).toString('base64'));
    fs.rmSync(tmp, { recursive: true, force: true });
    // Texts come from two rasterisers: at most 2% of the pixels may differ beyond that (3% in
    // Firefox, whose text edges fall further from the desktop's).
    assert.ok(diff < (h.inFirefox ? 0.03 : 0.02), shot.name + ': ' + (diff * 100).toFixed(2) + '% of the pixels differ');
    await close(p);
  });
}

// A frame draws only what changed since the last one: at any moment the canvas must show what
// drawing the whole frame afresh shows, pixel for pixel. Checked through the bot's level 1 game
// (customers walking, food dragged, the clock, the menus before it) at a phone's shape, whose
// backdrops run past the stage, and at one the stage fills.
for (const [screen, until] of [['phone', 1300], ['desktop', 700]]) {
  test('on a ' + screen + ' screen, the frames drawn in parts are the frames drawn whole', async () => {
    const input = h.script(server, fs.readFileSync(path.join(h.root, 'docs/screenshots/bot-level1.txt'), 'utf8'));
    const p = await page(screen, '?seed=6&step=fixed&input=' + encodeURIComponent(input));
    for (let at = 40; at <= until; at += 90) {
      await p.waitForFunction((n) => window.bunstack.frame() >= n, { timeout: 60000, polling: 'raf' }, at);
      const r = await p.evaluate(() => {
        const c = document.getElementById('game');
        const x = c.getContext('2d');
        const parts = x.getImageData(0, 0, c.width, c.height).data;
        window.bunstack.repaint();
        const whole = x.getImageData(0, 0, c.width, c.height).data;
        let off = 0;
        for (let i = 0; i < parts.length; ++i) if (parts[i] !== whole[i]) ++off;
        return { frame: window.bunstack.frame(), off };
      });
      assert.strictEqual(r.off, 0, 'frame ' + r.frame + ': ' + r.off + ' channels differ from the frame drawn whole');
    }
    await close(p);
  });
}

// The browser's reduced-motion wish is the less-motion setting's default, until the player sets it.
test('the browser\'s reduced-motion wish switches less motion on by default', { skip: h.chromiumOnly('media features are emulated through its DevTools protocol') }, async () => {
  for (const [wish, shown] of [['reduce', 'switch_on'], ['no-preference', 'switch_off']]) {
    const context = await browser.createBrowserContext();
    const p = await context.newPage();
    await p.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: wish }]);
    await p.setViewport(h.phones.desktop);
    await p.goto('http://127.0.0.1:' + port + '/?seed=3&scene=Setting');
    await p.evaluate(() => window.bunstack.ready);
    const d = await h.waitFor(p, 'the settings', sceneIs('Setting'));
    const motion = h.object(d, 'Panel/MotionSwitch');
    assert.ok(motion, 'the less-motion switch');
    assert.strictEqual(motion.renderer.texture, shown, wish);
    await context.close();
  }
});

// The accessible layer: each screen's buttons are real buttons of the page, invisible, taking no
// pointer events, named in the player's language, in the game's order and over the drawn ones.
async function layerButtons(p) {
  // Read again after a frame or few: the layer follows the screen every few frames.
  for (let i = 0; i < 10; ++i) await h.nextFrame(p);
  return p.evaluate(() => [...document.querySelectorAll('#access button')].map((b) => {
    const r = b.getBoundingClientRect();
    const style = getComputedStyle(b);
    const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return { label: b.textContent, x: r.left + r.width / 2, y: r.top + r.height / 2, w: r.width, h: r.height,
      opacity: style.opacity, pointer: style.pointerEvents, hitsCanvas: hit && hit.id === 'game' };
  }));
}
const layerScreens = [
  { scene: 'Menu-c%23', name: 'Menu-c#', says: '菜单', has: '商店' },
  { scene: 'LevelSelection-c%23', name: 'LevelSelection-c#', says: '生涯模式', has: '后退' },
  { scene: 'Shop-c%23', name: 'Shop-c#', says: '商店', has: '盆栽' },
  { scene: 'BuyCoinPack-c%23', name: 'BuyCoinPack-c#', says: '金币', has: '一小堆金币' },
  { scene: 'Setting', name: 'Setting', says: '设置', has: '音效开关' },
];
for (const s of layerScreens) {
  test('the accessible layer of ' + s.name + ' is its buttons, named, in order, over the drawn ones', async () => {
    const p = await page('phone', '?seed=3&scene=' + s.scene);
    await h.waitFor(p, s.name, sceneIs(s.name));
    const shown = await layerButtons(p);
    const reading = await p.evaluate(() => window.bunstack.reading());
    assert.deepStrictEqual(shown.map((b) => b.label), reading.buttons.map((b) => b.label));
    assert.ok(shown.map((b) => b.label).includes(s.has), shown.map((b) => b.label).join(', '));
    const d = await h.dump(p);
    for (const [i, b] of shown.entries()) {
      assert.ok(b.label.length > 0 && b.label !== reading.buttons[i].name, 'named from the tables: ' + reading.buttons[i].name);
      assert.strictEqual(b.opacity, '0');
      assert.strictEqual(b.pointer, 'none');
      assert.ok(b.hitsCanvas, b.label + ': a finger there reaches the game');
      // The drawn button's middle is inside the page button (of the objects of its name).
      const ats = await Promise.all(d.objects.filter((x) => x.active && x.name === reading.buttons[i].name).map((o) => h.where(p, o.position)));
      assert.ok(ats.some((at) => Math.abs(at.x - b.x) <= b.w / 2 && Math.abs(at.y - b.y) <= b.h / 2), b.label + ' at ' + JSON.stringify(ats) + ' vs ' + JSON.stringify(b));
    }
    assert.strictEqual(await p.evaluate(() => document.getElementById('said').textContent), s.says);
    assert.strictEqual(await p.evaluate(() => document.documentElement.lang), 'zh');
    await close(p);
  });
}

// Activating a page button is a tap on the game's: on the menu (the shop opens), on the coin
// packs (a pile is granted), in the settings (a switch flips), on the map (a level's card) and
// in a panel (Quit asks, No closes the question); the game's ring follows the page's focus.
const activate = (p, label) => p.evaluate((l) => {
  const b = [...document.querySelectorAll('#access button')].find((x) => x.textContent === l);
  if (!b) return false;
  b.focus();
  b.click();
  return true;
}, label);
test('a page button of the accessible layer acts as a tap, and the ring follows its focus', async () => {
  const p = await page('phone', '?seed=3');
  await toMenu(p);
  await layerButtons(p);
  assert.ok(await p.evaluate(() => {
    const b = [...document.querySelectorAll('#access button')].find((x) => x.textContent === '商店');
    b.focus();
    return document.activeElement === b;
  }));
  await layerButtons(p);
  const focused = (await p.evaluate(() => window.bunstack.reading())).buttons.filter((b) => b.focused).map((b) => b.label);
  assert.deepStrictEqual(focused, ['商店'], 'the ring is on the focused button');
  await p.keyboard.press('Enter');
  await h.waitFor(p, 'the shop', sceneIs('Shop-c#'));
  await p.waitForFunction(() => document.getElementById('said').textContent === '商店', { timeout: 10000 });

  assert.ok(await activate(p, '后退') || (await layerButtons(p), await activate(p, '后退')));
  await h.waitFor(p, 'the menu again', sceneIs('Menu-c#'));
  await layerButtons(p);
  assert.ok(await activate(p, '退出'));
  await h.waitFor(p, 'the question', (d) => d.objects.some((o) => o.active && o.text === '退出游戏?'));
  const asked = await layerButtons(p);
  assert.deepStrictEqual(asked.map((b) => b.label).sort(), ['否', '是'].sort(), 'only the panel\'s buttons');
  assert.ok(await activate(p, '否'));
  await h.waitFor(p, 'the question gone', (d) => !d.objects.some((o) => o.active && o.text === '退出游戏?'));
  await close(p);

  const coins = await page('phone', '?seed=3&scene=BuyCoinPack-c%23');
  await h.waitFor(coins, 'the coin packs', sceneIs('BuyCoinPack-c#'));
  await layerButtons(coins);
  assert.ok(await activate(coins, '一小堆金币'));
  await h.waitFor(coins, 'the grant', (d) => d.objects.some((o) => o.active && o.text === '金钱: 250'));
  await close(coins);

  const settings = await page('phone', '?seed=3&scene=Setting');
  await h.waitFor(settings, 'the settings', sceneIs('Setting'));
  await layerButtons(settings);
  assert.ok(await activate(settings, '音效开关'));
  await h.waitFor(settings, 'the sound off', (d) => h.object(d, 'Panel/SoundSwitch').renderer.texture === 'switch_off');
  await close(settings);

  const map = await page('phone', '?seed=3&scene=LevelSelection-c%23');
  await h.waitFor(map, 'the map', sceneIs('LevelSelection-c#'));
  const levels = await layerButtons(map);
  assert.ok(await activate(map, levels.find((b) => /1/.test(b.label)).label));
  await h.waitFor(map, 'the first level', (d) => d.scene === 'Game-c#' && d);
  await close(map);
});
