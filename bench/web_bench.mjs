// SPDX-License-Identifier: GPL-3.0-or-later
// The page in Debian's Chromium, each figure a ratio measured in one run:
//   web-pointer-move  one pointermove of a tip drag, handled and the canvas
//                     updated (mean over 1,000 moves, after 1,000 not
//                     counted)  vs one full
//                     putImageData of the 846 x 630 surface onto a canvas
//                     of the same size in the same page, in blocks that
//                     take turns (and 10 blocks of each first, not
//                     counted)
//   web-start-up      navigation to the first frame with the star drawn  vs a
//                     page with only the same fonts and an empty canvas of the
//                     same size (median of RUNS loads of each, interleaved)
//   web-file-size     the single file's bytes
// Each line reads "NAME ratio=X target=Y" (web-file-size: "bytes=X
// target=Y") followed by the measurements behind it.
//   node bench/web_bench.mjs WEB_BUILD_DIR [RUNS]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = await import(pathToFileURL(path.join(root, 'tests/web/node_modules/playwright-core/index.mjs')).href);
const webDir = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const runs = Number(process.argv[3] || 7);
const single = path.join(webDir, 'star-angles.html');
const BROWSER_ARGS = ['--disable-dev-shm-usage', ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])];
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The baseline page: the single file's own font faces, an empty canvas.
const html = fs.readFileSync(single, 'utf8');
const faces = html.match(/@font-face \{[^}]*\}/g).join('\n');
const baseline = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'star-web-bench-')), 'baseline.html');
fs.writeFileSync(baseline, `<!DOCTYPE html><html lang="ja"><head><meta charset="utf-8"><style>${faces}
body { margin: 0; background: rgb(192, 255, 192); font: 12px "Star P Gothic"; }
canvas { position: absolute; left: 8px; top: 48px; }</style></head>
<body><canvas width="846" height="630"></canvas><script>
Promise.all([document.fonts.load('12px "Star P Gothic"', '星'), document.fonts.load('bold 29px "Star Mincho"', 'Ａ')])
  .then(() => requestAnimationFrame(() => { document.documentElement.dataset.started = 'true'; }));
</script></body></html>`);

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: BROWSER_ARGS,
});
const context = await browser.newContext({ viewport: { width: 1024, height: 687 }, deviceScaleFactor: 1 });
const page = await context.newPage();

// ---- pointer move ----
await page.goto(pathToFileURL(single).href);
await page.waitForSelector('html[data-started="true"]', { state: 'attached' });
const move = await page.evaluate(() => {
  const g = document.querySelector('[data-name="gamen"]');
  const canvas = g.querySelector('canvas.surface');
  const full = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  // The full copies go to a canvas of the same size beside the page's, so
  // that the drag's canvas keeps its own pixels.
  const other = document.createElement('canvas');
  other.width = canvas.width;
  other.height = canvas.height;
  other.style.cssText = 'position: absolute; left: 0; top: 0; opacity: 0.01';
  document.body.appendChild(other);
  const ctx = other.getContext('2d');
  const fire = (type, x, y, buttons, button) => g.dispatchEvent(new PointerEvent(type, {
    bubbles: true, cancelable: true, pointerId: 1, isPrimary: true, pointerType: 'mouse',
    clientX: 8 + x, clientY: 48 + y, buttons, button,
  }));
  // Tip A, from (400, 100), back and forth across a quarter of the surface.
  const moves = 1000;
  const path = [];
  for (let i = 1; i <= moves; ++i) {
    const t = (i % 200) / 200;
    path.push([400 + Math.round(200 * Math.sin(Math.PI * t)), 100 + Math.round(150 * t)]);
  }
  fire('pointerdown', 400, 100, 1, 0);
  window.starAngles.flush();
  // Blocks of 100 moves and of 20 full puts take turns, so that the
  // machine's speed at any moment weighs on both sides alike. The first
  // `warm` blocks of each side are not counted: both sides warmed alike
  // (the WebAssembly's faster tier compiled, the canvases' buffers made)
  // before anything is measured.
  const warm = 10;
  let moveTime = 0, putTime = 0, puts = 0;
  for (let block = -warm; block < moves / 100; ++block) {
    const t0 = performance.now();
    const from = ((block + warm) % (moves / 100)) * 100;
    for (const [x, y] of path.slice(from, from + 100)) {
      fire('pointermove', x, y, 1, -1);
      window.starAngles.flush();
    }
    const t1 = performance.now();
    for (let i = 0; i < 20; ++i) ctx.putImageData(full, 0, 0);
    const t2 = performance.now();
    if (block < 0) continue;
    moveTime += t1 - t0;
    putTime += t2 - t1;
    puts += 20;
  }
  fire('pointerup', path[moves - 1][0], path[moves - 1][1], 0, 0);
  return { move: moveTime / moves, put: putTime / puts };
});
console.log(`web-pointer-move ratio=${(move.move / move.put).toFixed(3)} target=0.6 move_ms=${move.move.toFixed(4)} put_ms=${move.put.toFixed(4)}`);

// ---- start-up ----
const firstFrame = async (url) => {
  await page.goto(url);
  await page.waitForSelector('html[data-started="true"]', { state: 'attached' });
  // The next frame after start-up is the first with the star on it.
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now()))));
};
const app = [], base = [];
await firstFrame(pathToFileURL(single).href);  // the browser's own caches warm
await firstFrame(pathToFileURL(baseline).href);
for (let i = 0; i < runs; ++i) {
  app.push(await firstFrame(pathToFileURL(single).href));
  base.push(await firstFrame(pathToFileURL(baseline).href));
}
const ratios = app.map((a, i) => a / base[i]);
console.log(`web-start-up ratio=${median(ratios).toFixed(3)} target=2 app_ms=${median(app).toFixed(1)} baseline_ms=${median(base).toFixed(1)}`);

const bytes = fs.statSync(single).size;
console.log(`web-file-size bytes=${bytes} target=1500000`);
await browser.close();
fs.rmSync(path.dirname(baseline), { recursive: true, force: true });
