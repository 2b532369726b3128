#!/usr/bin/env node
// Pictures of every screen of the page, at a phone's, two tablets' and a wide phone's shape, in
// headless Chromium, for looking at (not a test): the menu, the career map, the shop, the coin
// packs, the settings, a game, the pause, the end panel, the Quit question, the privacy page, the
// log-out answer and the thanks screen. Needs the web build (./scripts/test.sh --web, or the web
// preset); writes build/page-screens/SHAPE-SCREEN.png.
//   node scripts/page-screens.js [SHAPE...]   (shapes: 844x390 1280x800 1024x768 2400x1080)
'use strict';
const fs = require('fs');
const path = require('path');
const h = require('../tests/web/harness');

const shapes = {
  '844x390': { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
  '1280x800': { width: 1280, height: 800, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true },
  '1024x768': { width: 1024, height: 768, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true },
  '2400x1080': { width: 2400, height: 1080, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true },
};
const out = path.join(h.root, 'build/page-screens');
const port = 9700 + (process.pid % 200);
const shipped = (name) => fs.readFileSync(path.join(h.root, 'docs/screenshots', name), 'utf8');
const showing = (text) => (d) => d.objects.some((o) => o.active && o.text === text) && d;
const atFrame = (n) => (d) => d.frame >= n && d;

// Each screen: the link it opens, and what is done there before the picture.
function screens(server) {
  const played = (script, seed, scene, frames) => '?nosw&seed=' + seed + '&step=fixed&frames=' + frames +
    (scene ? '&scene=' + encodeURIComponent(scene) : '') + '&input=' + encodeURIComponent(h.script(server, script));
  const still = (scene) => played('// no input\n', 7, scene, 60);
  const tapOn = (objectPath) => async (p) => {
    const d = await h.dump(p);
    await h.tap(p, h.object(d, objectPath).position, 'phone');
  };
  return [
    { name: 'menu', link: still('Menu-c#'), wait: atFrame(60) },
    { name: 'map', link: still('LevelSelection-c#'), wait: atFrame(60) },
    { name: 'shop', link: still('Shop-c#'), wait: atFrame(60) },
    { name: 'coins', link: still('BuyCoinPack-c#'), wait: atFrame(60) },
    { name: 'settings', link: still('Setting'), wait: atFrame(60) },
    { name: 'game', link: played(shipped('serving.txt'), 6, 'Game-c#', 420), wait: atFrame(420) },
    { name: 'pause', link: played(shipped('pause.txt'), 7, 'Game-c#', 310), wait: atFrame(310) },
    { name: 'end', link: played(shipped('bot-level1.txt'), 6, null, 1720), wait: atFrame(1720) },
    // The host's own panels show on the player's page, not on one that plays a script.
    { name: 'quit', link: '?nosw&seed=2', wait: (d) => d.scene === 'Menu-c#' && d, act: (p) => p.keyboard.press('Escape'), then: showing('退出游戏?') },
    { name: 'privacy', link: '?nosw&seed=3&scene=Setting', wait: (d) => d.scene === 'Setting' && d, act: tapOn('PrivacyButton'), then: showing('隐私政策') },
    { name: 'logout', link: '?nosw&seed=3&scene=Setting', wait: (d) => d.scene === 'Setting' && d, act: tapOn('LogoutButton'), then: showing('退出登录') },
    {
      name: 'thanks', link: '?nosw&seed=2', wait: (d) => d.scene === 'Menu-c#' && d,
      // Where the page cannot be left (a tab opened on the game), the thanks screen stays.
      act: async (p) => {
        await p.evaluate(() => { window.history.go = () => {}; });
        await p.keyboard.press('Escape');
        const d = await h.waitFor(p, 'the question', showing('退出游戏?'));
        const yes = d.objects.find((o) => o.active && o.text === '是' && o.path.endsWith('/Label'));
        await h.tap(p, h.object(d, yes.path.slice(0, yes.path.lastIndexOf('/'))).position, 'phone');
      },
      then: showing('谢谢游玩!'),
    },
  ];
}

(async () => {
  const wanted = process.argv.slice(2);
  for (const s of wanted) if (!shapes[s]) throw new Error('no shape ' + s + ' (' + Object.keys(shapes).join(' ') + ')');
  fs.mkdirSync(out, { recursive: true });
  const server = await h.serve(port);
  const browser = await h.browser();
  try {
    for (const shape of wanted.length ? wanted : Object.keys(shapes)) {
      for (const screen of screens(server)) {
        const context = await browser.createBrowserContext();
        const p = await context.newPage();
        await p.setViewport(shapes[shape]);
        await p.goto('http://127.0.0.1:' + port + '/' + screen.link);
        await p.evaluate(() => window.bunstack.ready);
        await h.waitFor(p, screen.name, screen.wait, 120000);
        if (screen.act) {
          await screen.act(p);
          await h.waitFor(p, screen.name + ' shown', screen.then, 20000);
        }
        // Two frames more, so what was stepped last is drawn.
        await h.nextFrame(p);
        const file = path.join(out, shape + '-' + screen.name + '.png');
        await p.screenshot({ path: file });
        console.log(file);
        await context.close();
      }
    }
  } finally {
    await browser.close();
    server.kill();
  }
})().catch((e) => { console.error('page-screens: ' + (e.message || e)); process.exit(1); });
