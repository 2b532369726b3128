// The page's picture for the README: the counter in the page on a phone held sideways, made by
// scripts/pictures.sh --web. Usage: node scripts/web-picture.js SITE_DIR OUT.png
'use strict';
const path = require('path');
process.env.BUNSTACK_SITE = path.resolve(process.argv[2]);
const h = require('../tests/web/harness.js');

const out = process.argv[3];
const port = 8600 + (process.pid % 300);
const lastFrame = 420;
// A page that plays a script starts without the start card and the lessons, as a scripted window
// does: an empty script shows the counter as it runs on its own.
const noInput = encodeURIComponent('data:text/plain,' + encodeURIComponent('// nothing to play\n'));

(async () => {
  const server = await h.serve(port);
  const b = await h.browser();
  try {
    const page = await h.open(b, port, 'phone', '?scene=Game-c%23&seed=7&step=fixed&frames=' + lastFrame + '&input=' + noInput);
    await h.waitFor(page, 'frame ' + lastFrame, (d) => d.frame >= lastFrame);
    await h.nextFrame(page);
    await page.screenshot({ path: out });
  } finally {
    await b.close();
    server.kill();
  }
})().catch((e) => {
  console.error('web-picture.js: ' + e.message);
  process.exit(1);
});
