// SPDX-License-Identifier: GPL-3.0-or-later
// A tip drag at a real pace, in each engine of the browser tests:
//   web-frame  the main thread's busy time per animation frame while tip A
//              is dragged by pointermoves at 240 a second on real timers
//              (synthetic PointerEvents dispatched from a timer in the page),
//              over SECONDS s  vs  a floor page in the same browser, whose
//              handler only records the same moves and whose every frame
//              puts one 40 x 40 square
// Busy time is measured in the page, not guessed from idle: each timer's
// moves from its start to its end, and each frame from its first
// animation-frame callback to the first task after it (the callbacks, the
// style, layout and paint of the frame), overlapping spans counted once.
// One page goes from the applet to the floor and back, ROUNDS times each,
// taking turns; the ratio is the median of the rounds' ratios, each side's
// time the median of its drags.
// Each line reads "web-frame ratio=X target=Y engine=E" followed by the
// two measurements behind it.
//   node bench/web_frame.mjs WEB_BUILD_DIR [ENGINES] [SECONDS] [ROUNDS]
// (ENGINES a comma-separated list; by default every engine whose driver
// tests/web/engines has.)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const engineDir = path.join(root, 'tests/web/engines');
const webDir = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const engines = (process.argv[3] || ['chromium', 'firefox', 'webkit'].filter((e) => fs.existsSync(path.join(engineDir, e + '.mjs'))).join(','))
  .split(',');
const seconds = Number(process.argv[4] || 3);
const rounds = Number(process.argv[5] || 5);
const TARGETS = { chromium: 2, firefox: 3, webkit: 3 };
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'star-web-frame-'));
const app = pathToFileURL(path.join(webDir, 'star-angles.html')).href;
// The floor: a surface-sized canvas where the applet's lies, a handler that
// keeps the moves and a frame that puts one square where the last one went.
const floorFile = path.join(tmp, 'floor.html');
fs.writeFileSync(floorFile, `<!DOCTYPE html><html lang="ja"><head><meta charset="utf-8"><style>
body { margin: 0; background: rgb(192, 255, 192); }
canvas { position: absolute; left: 8px; top: 48px; background: white; }</style></head>
<body><canvas data-name="gamen" width="846" height="630"></canvas><script>
const canvas = document.querySelector('canvas'), ctx = canvas.getContext('2d');
const square = new ImageData(40, 40);
square.data.fill(255);
const moves = [];
let asked = false;
canvas.addEventListener('pointermove', (e) => {
  moves.push(e.clientX, e.clientY);
  if (asked) return;
  asked = true;
  requestAnimationFrame(() => {
    asked = false;
    const r = canvas.getBoundingClientRect();
    ctx.putImageData(square, moves[moves.length - 2] - r.left - 20, moves[moves.length - 1] - r.top - 20);
  });
});
requestAnimationFrame(() => { document.documentElement.dataset.started = 'true'; });
</script></body></html>`);
const floor = pathToFileURL(floorFile).href;

// In the page: a drag of tip A from (400, 100) back and forth, `rate` moves
// a second, `warm` seconds first and then `seconds` measured; the busy
// milliseconds per frame.
function drag({ rate, warm, seconds }) {
  return new Promise((resolve) => {
    const g = document.querySelector('[data-name="gamen"]');
    const box = g.getBoundingClientRect();
    const fire = (type, x, y, buttons, button) => g.dispatchEvent(new PointerEvent(type, {
      bubbles: true, cancelable: true, pointerId: 1, isPrimary: true, pointerType: 'mouse',
      clientX: box.left + x, clientY: box.top + y, buttons, button,
    }));
    const at = (i) => {
      const t = (i % 200) / 200;
      return [400 + Math.round(200 * Math.sin(Math.PI * t)), 100 + Math.round(150 * t)];
    };
    const spans = [];
    let frames = 0, sent = 0, running = true, measureFrom = Infinity, measureTo = Infinity;
    // Each frame: from its first callback (this one, asked for before any
    // of the page's) to the first task after its rendering.
    const after = new MessageChannel();
    let frameStart = 0;
    after.port1.onmessage = () => spans.push([frameStart, performance.now()]);
    const frame = () => {
      frameStart = performance.now();
      if (frameStart >= measureFrom && frameStart < measureTo) ++frames;
      after.port2.postMessage(0);
      if (running) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    fire('pointerdown', 400, 100, 1, 0);
    const begin = performance.now();
    measureFrom = begin + warm * 1000;
    measureTo = measureFrom + seconds * 1000;
    const timer = setInterval(() => {
      const t0 = performance.now();
      // Every move that is due by now, each its own event.
      for (const due = Math.floor(((t0 - begin) * rate) / 1000); sent < due; ++sent) {
        const [x, y] = at(sent + 1);
        fire('pointermove', x, y, 1, -1);
      }
      spans.push([t0, performance.now()]);
      if (t0 < measureTo) return;
      clearInterval(timer);
      running = false;
      fire('pointerup', ...at(sent), 0, 0);
      // What lies inside the measured time, overlaps counted once.
      spans.sort((a, b) => a[0] - b[0]);
      let busy = 0, end = measureFrom;
      for (const [s, e] of spans) {
        const from = Math.max(s, end), to = Math.min(e, measureTo);
        if (to > from) busy += to - from;
        end = Math.max(end, Math.min(e, measureTo));
      }
      setTimeout(() => resolve({ ms: busy / frames, frames, moves: sent }), 100);
    }, 2);
  });
}

for (const name of engines) {
  const adapter = await import(pathToFileURL(path.join(engineDir, name + '.mjs')).href);
  const engine = await adapter.launch({ tmp });
  try {
    const { page } = await engine.openPage({ viewport: { width: 1024, height: 687 } });
    const run = async (url) => {
      await page.goto(url);
      await page.waitForSelector('html[data-started="true"]', { state: 'attached' });
      return page.evaluate(drag, { rate: 240, warm: 1, seconds });
    };
    // Each round's two drags side by side, in turns.
    const appMs = [], floorMs = [], ratios = [];
    let frames = 0;
    for (let i = 0; i < rounds; ++i) {
      const order = i % 2 ? [floor, app] : [app, floor];
      const ms = {};
      for (const url of order) {
        const r = await run(url);
        ms[url] = r.ms;
        if (url === app) frames += r.frames;
      }
      appMs.push(ms[app]);
      floorMs.push(ms[floor]);
      ratios.push(ms[app] / ms[floor]);
    }
    console.log(`web-frame ratio=${median(ratios).toFixed(3)} target=${TARGETS[name]} engine=${name} ` +
      `frame_ms=${median(appMs).toFixed(4)} floor_ms=${median(floorMs).toFixed(4)} frames=${frames}`);
  } finally {
    await engine.close();
  }
}
fs.rmSync(tmp, { recursive: true, force: true });
