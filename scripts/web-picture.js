// The page's picture for the README: the counter in the page on a phone held sideways, made by
// scripts/pictures.sh --web. Usage: node scripts/web-picture.js SITE_DIR OUT.png
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('../tests/web/harness.js');

const out = process.argv[3];
const port = 8600 + (process.pid % 300);
const lastFrame = 420;

// A page that plays a script starts without the start card and the lessons, as a scripted window
// does, and takes its script only from its own site: a copy of the site with an empty script in
// it shows the counter as it runs on its own.
function siteWithEmptyScript(site) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bunstack-picture-'));
  fs.cpSync(site, dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'picture-input.txt'), '// nothing to play\n');
  return dir;
}

(async () => {
  const site = siteWithEmptyScript(path.resolve(process.argv[2]));
  const server = await h.serve(port, site);
  const b = await h.browser();
  try {
    const page = await h.open(b, port, 'phone',
      '?scene=Game-c%23&seed=7&step=fixed&frames=' + lastFrame + '&input=picture-input.txt');
    await h.waitFor(page, 'frame ' + lastFrame, (d) => d.frame >= lastFrame);
    await h.nextFrame(page);
    await page.screenshot({ path: out });
  } finally {
    await b.close();
    server.kill();
    fs.rmSync(site, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error('web-picture.js: ' + e.message);
  process.exit(1);
});
