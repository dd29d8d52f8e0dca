// SPDX-License-Identifier: GPL-3.0-or-later
// The applet's page in real browsers, the three engines from Debian:
// Chromium (Playwright), Firefox ESR (Puppeteer over WebDriver BiDi) and
// WebKitGTK (WebKitWebDriver), each through its adapter in engines/ with
// the same Playwright-style page. Its layout and fonts, sessions of mouse,
// finger and key input whose surface pixels and controls must equal those
// of the same session run on the headless binding (web_session_dump),
// printing, offline use of the single file and of the site, exit, and the
// pages that cannot start. Sessions of tests/web/overlay-sessions run on
// the desktop's window too (web_desktop_grab), whose surface with its
// overlays the page must equal.
//   node run.mjs WEB_BUILD_DIR SESSION_DUMP_TOOL DESKTOP_GRAB_TOOL [TEST_NAME_FILTER]
// Every test runs in every engine unless it names its engines; the engines
// run side by side, each in a process of its own, and so do the tests that
// open no browser. STAR_WEB_ENGINES (say "firefox,webkit,no-browser")
// picks them, STAR_WEB_JOBS how many run at once.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

import { BROWSER_ARGS, CHROMIUM } from './engines/chromium.mjs';
import { LAYOUT } from './layout.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const [webDir, dumpTool, grabTool, filter] = process.argv.slice(2);
if (!webDir || !dumpTool || !grabTool) {
  console.error('usage: node run.mjs WEB_BUILD_DIR SESSION_DUMP_TOOL DESKTOP_GRAB_TOOL [FILTER]');
  process.exit(2);
}
const singleFile = path.resolve(webDir, 'star-angles.html');
const siteDir = path.resolve(webDir, 'site');
const singleUrl = pathToFileURL(singleFile).href;
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'star-web-'));
const SURFACE = { x: 8, y: 48, width: 846, height: 630 };
const NATURAL = { width: 1024, height: 687 };

// ---- a small runner: each test in a fresh browser context, in each engine ----

const ENGINES = ['chromium', 'firefox', 'webkit'];
// The tests that open no browser run once, in a process of their own.
const NO_BROWSER = 'no-browser';
// The engine whose process this is (none: the process that runs them all).
const ENGINE = process.env.STAR_WEB_ENGINE;

// A test runs in every engine, or in the `engines` it is tied to (an API
// or a device that only those engines have), or with `browser: false` once
// and without any.
const tests = [];
function test(name, fn, { engines = ENGINES, browser = true } = {}) {
  for (const e of engines) if (!ENGINES.includes(e)) throw new Error(`${name}: no engine ${e}`);
  tests.push({ name, fn, engines: browser ? engines : [NO_BROWSER] });
}

class Failure extends Error {}
function check(ok, message) { if (!ok) throw new Failure(message); }
function equal(actual, expected, what) {
  const a = JSON.stringify(actual), e = JSON.stringify(expected);
  check(a === e, `${what}: got ${a}, expected ${e}`);
}

// The engine this process drives (engines/*.mjs).
let engine;
// A page of its own, in a fresh browser context of the engine, with the
// script errors it throws in page.errors. Options: viewport, hasTouch,
// init (a script run before the page's own), blockNetwork with blocked (the
// array that receives the addresses of requests to the network, which
// fail); Chromium's alone: serviceWorkers ('block' unless 'allow'), and
// isMobile with deviceScaleFactor (its mobile emulation).
function openPage(options = {}) {
  return engine.openPage({ viewport: NATURAL, ...options });
}

async function started(page, url = singleUrl) {
  await page.goto(url);
  await page.waitForSelector('html[data-started="true"]', { timeout: 15000 });
}

// ---- sessions ----

// A session's steps with each drag spelt out as its press, moves and
// release, in whole surface pixels.
function expand(text) {
  const steps = [];
  for (const raw of text.split('\n')) {
    const line = raw.trim();
    if (!line || line.startsWith('#')) continue;
    const [op, ...args] = line.split(/\s+/);
    if (op === 'drag' || op === 'touch-drag') {
      const [b, x1, y1, x2, y2, n] = (op === 'drag' ? args : ['1', ...args]).map(Number);
      const prefix = op === 'drag' ? '' : 'touch-';
      const mouse = op === 'drag';
      steps.push(mouse ? `press ${b} ${x1} ${y1}` : `touch-press ${x1} ${y1}`);
      for (let i = 1; i <= n; ++i) {
        const x = x1 + Math.trunc(((x2 - x1) * i) / n), y = y1 + Math.trunc(((y2 - y1) * i) / n);
        steps.push(mouse ? `move ${b} ${x} ${y}` : `${prefix}move ${x} ${y}`);
      }
      steps.push(mouse ? `release ${b} ${x2} ${y2}` : `touch-release ${x2} ${y2}`);
    } else {
      steps.push(line);
    }
  }
  return steps;
}

const BUTTONS = { 1: 'left', 2: 'right', 4: 'middle' };

// Plays the steps in the page as a pupil's input, and returns the steps as
// the surface saw them (a pointer that comes to a press moves there first).
// `client` gives the viewport point of a surface pixel.
async function play(page, steps, client = (x, y) => [SURFACE.x + x, SURFACE.y + y]) {
  const seen = [];
  let at = null;
  const moveTo = async (x, y, held) => {
    if (at && at[0] === x && at[1] === y) return;
    await page.mouse.move(...client(x, y));
    at = [x, y];
    seen.push(`move ${held} ${x} ${y}`);
  };
  let held = 0;
  for (const step of steps) {
    const [op, ...args] = step.split(' ');
    const n = args.map(Number);
    if (op === 'press') {
      await moveTo(n[1], n[2], held);
      held |= n[0];
      await page.mouse.down({ button: BUTTONS[n[0]] });
      seen.push(step);
    } else if (op === 'move') {
      await moveTo(n[1], n[2], held);
    } else if (op === 'release') {
      await moveTo(n[1], n[2], held);
      held &= ~n[0];
      await page.mouse.up({ button: BUTTONS[n[0]] });
      seen.push(step);
    } else if (op.startsWith('touch-')) {
      const type = { 'touch-press': 'touchStart', 'touch-move': 'touchMove', 'touch-release': 'touchEnd' }[op];
      await page.touchscreen[type](...client(n[0], n[1]));
      seen.push(step);
    } else if (op === 'click') {
      // A click by the keyboard's Space on the focused control: the pointer
      // stays where it is.
      await page.focus(`[data-name="${args[0]}"] ${args[0].startsWith('Command') ? '' : 'input'}`.trim());
      await page.keyboard.press('Space');
      seen.push(step);
    } else if (op === 'key') {
      await page.focus('[data-name="gamen"]');
      await page.keyboard.press(args[0].length === 1 ? args[0].toLowerCase() : 'Arrow' + args[0]);
      seen.push(step);
    } else if (op === 'print' || op === 'print-cancel') {
      await page.focus('[data-name="Command6"]');
      await page.keyboard.press('Space');
      await page.waitForSelector('#ask[open]');
      if (op === 'print') {
        await page.fill('#ask-name', step.slice('print '.length));
        await page.click('#ask-ok');
      } else {
        await page.click('#ask-cancel');
      }
      await page.waitForSelector('html[data-name-dialog="closed"]');
      seen.push(step);
    } else {
      throw new Error('unknown step ' + step);
    }
  }
  return seen;
}

function runNative(steps, name) {
  const sessionFile = path.join(tmp, name + '.session');
  const pixelsFile = path.join(tmp, name + '.pixels');
  fs.writeFileSync(sessionFile, steps.join('\n') + '\n');
  const report = JSON.parse(execFileSync(dumpTool, [sessionFile, pixelsFile], { encoding: 'utf8' }));
  report.pixels = fs.readFileSync(pixelsFile);
  return report;
}

// The surface as the page shows it: the canvases of the classes `layers`
// laid over each other, as 0xFFRRGGBB little-endian bytes. With `blur` the
// keyboard focus leaves first, so that no focus frame shows.
async function shownCanvases(page, layers, { blur = false } = {}) {
  const b64 = await page.evaluate(({ layers, blur }) => {
    if (blur && document.activeElement) document.activeElement.blur();
    window.starAngles.flush();
    const g = document.querySelector('[data-name="gamen"]');
    const canvases = layers.map((cls) => g.querySelector('canvas.' + cls));
    const c = document.createElement('canvas');
    c.width = canvases[0].width;
    c.height = canvases[0].height;
    const ctx = c.getContext('2d');
    for (const layer of canvases) ctx.drawImage(layer, 0, 0);
    const d = ctx.getImageData(0, 0, c.width, c.height).data;
    const out = new Uint8Array(d.length);
    for (let i = 0; i < d.length; i += 4) {
      out[i] = d[i + 2];
      out[i + 1] = d[i + 1];
      out[i + 2] = d[i];
      out[i + 3] = d[i + 3];
    }
    let s = '';
    for (let i = 0; i < out.length; i += 0x8000) s += String.fromCharCode.apply(null, out.subarray(i, i + 0x8000));
    return btoa(s);
  }, { layers, blur });
  return Buffer.from(b64, 'base64');
}

// The surface canvas alone: the image with the overlay lines over it.
const shownSurface = (page) => shownCanvases(page, ['surface']);

// What each element shows of its control.
async function shownControls(page) {
  return page.evaluate(() => {
    const out = {};
    for (const el of document.querySelectorAll('[data-name]')) {
      const name = el.dataset.name;
      const input = el.querySelector('input');
      let caption = '', value = 0, enabled = true;
      if (el.tagName === 'BUTTON') {
        caption = el.textContent;
        value = Number(getComputedStyle(el).fontWeight) >= 700 ? 1 : 0;
        enabled = !el.disabled;
      } else if (input) {
        caption = el.querySelector('span').textContent;
        value = input.checked ? 1 : 0;
        enabled = !input.disabled;
      } else if (name !== 'gamen') {
        caption = el.textContent;
      }
      out[name] = { caption, visible: !el.hidden, enabled, value, x: parseInt(el.style.left), y: parseInt(el.style.top) };
    }
    return out;
  });
}

function firstDifference(a, b) {
  for (let i = 0; i < Math.max(a.length, b.length); i += 4) {
    if (a.readUInt32LE(i) !== b.readUInt32LE(i)) {
      const p = i / 4;
      return `pixel (${p % SURFACE.width}, ${Math.floor(p / SURFACE.width)}): page ${a.readUInt32LE(i).toString(16)}, native ${b.readUInt32LE(i).toString(16)}`;
    }
  }
  return null;
}

// The engines that can play the steps: WebDriver's pointer (Firefox,
// WebKitGTK) stays inside the viewport, and WebKitGTK's WebDriver gives a
// finger's actions as a mouse's.
function sessionEngines(steps) {
  let outside = false, touch = false;
  for (const step of steps) {
    const [op, ...args] = step.split(' ');
    const n = args.map(Number);
    if (op.startsWith('touch-')) touch = true;
    const at = op.startsWith('touch-') ? n : ['press', 'move', 'release'].includes(op) ? n.slice(1) : null;
    if (!at) continue;
    const [x, y] = [SURFACE.x + at[0], SURFACE.y + at[1]];
    if (x < 0 || y < 0 || x >= NATURAL.width || y >= NATURAL.height) outside = true;
  }
  if (outside) return ['chromium'];
  return touch ? ['chromium', 'firefox'] : ENGINES;
}

const sessionDir = path.join(here, 'sessions');
for (const file of fs.readdirSync(sessionDir).filter((f) => f.endsWith('.txt')).sort()) {
  const name = path.basename(file, '.txt');
  const steps = expand(fs.readFileSync(path.join(sessionDir, file), 'utf8'));
  test(`session ${name}: surface pixels and controls equal the headless binding's`, async () => {
    const { page } = await openPage({ hasTouch: true, init: 'window.print = () => {};' });
    await started(page);
    const seen = await play(page, steps);
    const native = runNative(seen, name);
    const shown = await shownSurface(page);
    check(shown.length === native.pixels.length, `surface size ${shown.length} against ${native.pixels.length}`);
    const diff = firstDifference(shown, native.pixels);
    check(diff === null, 'surface differs: ' + diff);
    const controls = await shownControls(page);
    for (const [control, want] of Object.entries(native.controls)) {
      const got = controls[control];
      check(got, `no element for ${control}`);
      const isLabel = /^Label/.test(control);
      for (const key of ['caption', 'visible', 'enabled', 'value', ...(isLabel ? [] : ['x', 'y'])]) {
        if (control === 'gamen' && key === 'caption') continue;
        const g = key === 'enabled' || key === 'visible' ? got[key] : got[key];
        const w = key === 'value' ? Number(want[key]) : want[key];
        equal(g, w, `${control}.${key}`);
      }
    }
    const prints = await page.evaluate(() => Number(document.documentElement.dataset.prints || 0));
    equal(prints, native.prints.length, 'prints');
    equal(page.errors, [], 'script errors');
  }, { engines: sessionEngines(steps) });
}

// ---- overlays ----

// The pixel of a surface canvas at a surface point: [r, g, b, a].
function overlayPixel(page, layer, x, y) {
  return page.evaluate(([layer, x, y]) => {
    window.starAngles.flush();
    const c = document.querySelector(`[data-name="gamen"] canvas.${layer}`);
    return [...c.getContext('2d').getImageData(x, y, 1, 1).data];
  }, [layer, x, y]);
}

// The overlay lines lie over the image on the surface canvas: where a line
// goes, the image's own pixel shows again.
test('overlays: grid, straight lines with their boxes and the outline show on the surface, the eraser cursor above it', async () => {
  const { page } = await openPage({ init: 'window.print = () => {};' });
  await started(page);
  const grey = [192, 192, 192, 255], white = [255, 255, 255, 255];
  const probe = async (rows) => {
    for (const [what, layer, x, y, want] of rows) {
      const got = await overlayPixel(page, layer, x, y);
      const ok = typeof want === 'function' ? want(got) : JSON.stringify(got) === JSON.stringify(want);
      check(ok, `${what} at (${x}, ${y}) on ${layer}: ${got}`);
    }
  };
  const red = (p) => p[3] === 255 && p[0] > 200 && p[1] < 80 && p[2] < 80;
  const blue = (p) => p[3] === 255 && p[2] > 200 && p[0] < 80 && p[1] < 80;
  const black = (p) => p[3] === 255 && p[0] < 60 && p[1] < 60 && p[2] < 60;
  await play(page, expand(`click Command4
click Command5
click Option2(0)
drag 1 100 400 500 450 6
click Option2(2)
drag 1 700 100 300 600 5`));
  await probe([
    ['horizontal grid line', 'surface', 300, 25, grey],
    ['vertical grid line', 'surface', 125, 300, grey],
    ['first straight line, red', 'surface', 300, 425, red],
    ['second straight line, blue', 'surface', 500, 350, blue],
    ['star edge A-B', 'surface', 275, 300, black],
    ['the image between the lines', 'surface', 212, 337, white],
  ]);
  await play(page, expand(`click Check1(1)
click Command4`));
  await probe([
    ['second line taken back by its box', 'surface', 500, 350, white],
    ['grid hidden', 'surface', 300, 25, white],
    ['first line kept', 'surface', 300, 425, red],
  ]);
  // The eraser's ring follows the pointer; it is on the screen's layer only.
  await play(page, expand(`click Command3
click Option1(7)
move 0 400 300`));
  const ring = await page.evaluate(() => {
    window.starAngles.flush();
    const c = document.querySelector('[data-name="gamen"] canvas.screen-only');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let n = 0, left = Infinity, right = -Infinity, top = Infinity, bottom = -Infinity;
    for (let i = 0; i < d.length; i += 4) {
      if (d[i + 3] === 0) continue;
      const p = i / 4, x = p % c.width, y = Math.floor(p / c.width);
      n++; left = Math.min(left, x); right = Math.max(right, x); top = Math.min(top, y); bottom = Math.max(bottom, y);
    }
    return { n, left, right, top, bottom };
  });
  check(ring.n > 0, 'no eraser ring');
  const cx = (ring.left + ring.right) / 2, cy = (ring.top + ring.bottom) / 2;
  check(Math.abs(cx - 400) <= 1 && Math.abs(cy - 300) <= 1, `ring centred at (${cx}, ${cy}), not under the pointer`);
  equal(ring.right - ring.left, ring.bottom - ring.top, 'ring width against its height');
  equal(await page.evaluate(() => {
    const c = document.querySelector('[data-name="gamen"] canvas.screen-only');
    return getComputedStyle(c).display;
  }), 'block', 'ring layer on the screen');
  await page.emulateMedia({ media: 'print' });
  equal(await page.evaluate(() => getComputedStyle(document.querySelector('[data-name="gamen"] canvas.screen-only')).display),
    'none', 'ring layer on a printed page');
});

// The surface as the page shows it, its image with the overlay lines and
// the eraser's ring above (not the focus frame).
const shownSurfaceWithOverlays = (page) =>
  shownCanvases(page, ['surface', 'screen-only'], { blur: true });

function runDesktop(steps, name) {
  const sessionFile = path.join(tmp, name + '.desktop-session');
  const pixelsFile = path.join(tmp, name + '.desktop-pixels');
  fs.writeFileSync(sessionFile, steps.join('\n') + '\n');
  execFileSync(grabTool, [sessionFile, pixelsFile], { stdio: ['ignore', 'ignore', 'inherit'] });
  return fs.readFileSync(pixelsFile);
}

// Every control as the desktop's window lays it out after the steps: its
// box (in the client area), what it shows, whether it shows and its font's
// stretch.
function desktopControls(steps, name) {
  const sessionFile = path.join(tmp, name + '.desktop-session');
  const controlsFile = path.join(tmp, name + '.desktop-controls');
  fs.writeFileSync(sessionFile, steps.join('\n') + '\n');
  execFileSync(grabTool, [sessionFile, path.join(tmp, name + '.desktop-pixels'), controlsFile],
    { stdio: ['ignore', 'ignore', 'inherit'] });
  const controls = JSON.parse(fs.readFileSync(controlsFile, 'utf8'));
  for (const c of Object.values(controls)) {
    if (c.onSurface) c.box = [c.box[0] + SURFACE.x, c.box[1] + SURFACE.y, c.box[2], c.box[3]];
  }
  return controls;
}

test('overlay shapes: lines, bands and discs have the pixels of Qt\'s raster engine, for ends anywhere', async () => {
  // web_raster_check, built beside web_desktop_grab, compares them itself.
  const tool = path.join(path.dirname(grabTool), 'web_raster_check');
  let out = '';
  try {
    out = execFileSync(tool, ['2000'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  } catch (e) {
    check(false, 'shapes differ:\n' + (e.stdout || e.message));
  }
  check(/line: 0 of 2000 differ/.test(out) && /band: 0 of 2000 differ/.test(out) && /disc: 0 of 2000 differ/.test(out), out);
}, { browser: false });

const overlayDir = path.join(here, 'overlay-sessions');
for (const file of fs.readdirSync(overlayDir).filter((f) => f.endsWith('.txt')).sort()) {
  const name = path.basename(file, '.txt');
  const steps = expand(fs.readFileSync(path.join(overlayDir, file), 'utf8'));
  test(`desktop ${name}: the surface with its overlays equals the desktop window's, pixel for pixel`, async () => {
    const { page } = await openPage({ init: 'window.print = () => {};' });
    await started(page);
    const seen = await play(page, steps);
    const desktop = runDesktop(seen, name);
    const shown = await shownSurfaceWithOverlays(page);
    check(shown.length === desktop.length, `surface size ${shown.length} against ${desktop.length}`);
    let differing = 0;
    for (let i = 0; i < shown.length; i += 4) if (shown.readUInt32LE(i) !== desktop.readUInt32LE(i)) differing += 1;
    const diff = firstDifference(shown, desktop);
    check(diff === null, `${differing} pixels differ, the first ${diff}`.replace('native', 'desktop'));
    equal(page.errors, [], 'script errors');
  }, { engines: sessionEngines(steps) });
}

// ---- assistive technology ----

test('accessibility: mode buttons say when their mode is on, and the surface describes the star after each drag and key', async () => {
  const { page } = await openPage();
  await started(page);
  const pressed = (name) => page.getAttribute(`[data-name="${name}"]`, 'aria-pressed');
  for (const [button, others] of [['Command3', ['Command5']], ['Command5', ['Command3']], ['Command4', []]]) {
    await page.click(`[data-name="${button}"]`);
    equal(await pressed(button), 'true', `${button} pressed once its mode is on`);
    for (const other of others) equal(await pressed(other), 'false', `${other} after ${button}`);
  }
  await page.click('[data-name="Command5"]');
  equal(await pressed('Command5'), 'false', 'Command5 once its mode is off');
  const description = () => page.getAttribute('[data-name="gamen"]', 'aria-label');
  equal(await page.getAttribute('[data-name="gamen"]', 'role'), 'img', 'surface role');
  check((await description()).includes('Ａ (400, 100)'), 'start: ' + await description());
  await page.mouse.move(SURFACE.x + 400, SURFACE.y + 100);
  await page.mouse.down();
  await page.mouse.move(SURFACE.x + 430, SURFACE.y + 120);
  await page.mouse.up();
  check((await description()).includes('Ａ (430, 120)'), 'after the drag: ' + await description());
  await page.keyboard.press('c');
  await page.keyboard.press('ArrowLeft');
  const after = await description();
  check(after.includes('矢印キーで動かす頂点 Ｃ') && after.includes('Ｃ (599, 200)'), 'after the keys: ' + after);
});

// ---- undo and redo ----

test('undo: Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z anywhere in the page, and the buttons ← and →, take back and do again a drag, the grid and a preset, exactly', async () => {
  const { page } = await openPage();
  await started(page);
  // What the page shows, less the greying of ← and →.
  const shown = async () => {
    const controls = await shownControls(page);
    const greyed = { undo: !controls.UndoButton.enabled, redo: !controls.RedoButton.enabled };
    delete controls.UndoButton;
    delete controls.RedoButton;
    return { surface: await shownSurfaceWithOverlays(page), controls, greyed };
  };
  const same = (a, b, what) => {
    check(a.surface.equals(b.surface), `${what}: the surface differs at byte ${firstDifference(a.surface, b.surface)}`);
    equal(a.controls, b.controls, `${what}: the controls`);
  };
  const before = await shown();
  equal(before.greyed, { undo: true, redo: true }, 'greyed at start');
  await page.mouse.move(SURFACE.x + 400, SURFACE.y + 100);
  await page.mouse.down();
  await page.mouse.move(SURFACE.x + 430, SURFACE.y + 140);
  await page.mouse.up();
  await page.click('[data-name="Command4"]');  // 方眼
  await page.click('[data-name="Command7"]');  // 星型正五角形; the focus stays on the button
  const after = await shown();
  equal(after.greyed, { undo: false, redo: true }, 'greyed after the actions');
  for (const key of ['Control+z', 'Control+z', 'Control+z']) await page.keyboard.press(key);
  const undone = await shown();
  same(undone, before, 'after three Ctrl+Z');
  equal(undone.greyed, { undo: true, redo: false }, 'greyed after three Ctrl+Z');
  for (const key of ['Control+y', 'Control+Shift+z', 'Control+y']) await page.keyboard.press(key);
  same(await shown(), after, 'after Ctrl+Y, Ctrl+Shift+Z, Ctrl+Y');
  for (let i = 0; i < 3; ++i) await page.click('[data-name="UndoButton"]');
  same(await shown(), before, 'after three clicks on ←');
  for (let i = 0; i < 3; ++i) await page.click('[data-name="RedoButton"]');
  const redone = await shown();
  same(redone, after, 'after three clicks on →');
  equal(redone.greyed, { undo: false, redo: true }, 'greyed after three clicks on →');
});

// What a screen reader reads: each readout as its row's sentence (its
// caption and degree sign not again on their own), told in a polite live
// region when a drag lets go and after each key, of the rows that show;
// the option buttons in their named groups, the line boxes by their lines.
test('screen readers: readouts read as sentences and told in a polite live region after a drag and each key; option groups and line boxes named', async () => {
  const { page } = await openPage();
  await started(page);
  const heard = () => page.evaluate(() => {
    const rows = [0, 1, 2, 3, 4, 5].map((i) => {
      const value = document.querySelector(`[data-name="Label5(${i})"]`);
      const caption = document.querySelector(`[data-name="Label3(${i})"]`);
      const degree = document.querySelector(`[data-name="Label6(${i})"]`);
      return {
        spoken: value.dataset.spoken,
        written: `${caption.textContent} ${value.textContent.trim()} 度`,
        apart: [caption, degree, value.querySelector('span')].map((e) => e.getAttribute('aria-hidden')),
      };
    });
    const live = document.getElementById('told');
    return { rows, live: live.textContent, region: [live.getAttribute('role'), live.getAttribute('aria-live')] };
  });
  const groups = await page.evaluate(() => [...document.querySelectorAll('#stage [role="group"]')]
    .map((g) => [g.getAttribute('aria-label'), [...g.querySelectorAll('[data-name]')].map((e) => e.dataset.name)]));
  const pens = (indexes) => indexes.map((i) => `Option1(${i})`);
  equal(groups, [['直線の色', [0, 1, 2, 3, 4].map((i) => `Option2(${i})`)], ['太字', pens([4, 5, 6, 10, 11, 7])],
    ['細字', pens([0, 1, 2, 8, 9, 3])]], 'groups of option buttons');
  equal(await page.evaluate(() => [0, 1, 2, 3, 4, 5].map((i) => document.querySelector(`[data-name="Check1(${i})"] input`).getAttribute('aria-label'))),
    ['直線 1', '直線 2', '直線 3', '直線 4', '直線 5', '直線 6'], 'line boxes');
  let h = await heard();
  equal(h.region, ['status', 'polite'], 'live region');
  for (const [i, r] of h.rows.entries()) equal(r.apart, ['true', 'true', 'true'], `row ${i}: caption, degree sign and value apart`);
  // The readouts hidden: a drag tells nothing.
  await play(page, expand('drag 1 400 100 420 110 3'));
  equal((await heard()).live, '', 'told with the readouts hidden');
  await page.click('[data-name="Check2(0)"] input');
  await page.click('[data-name="Check2(1)"] input');
  // What is told is the sentences of the rows that changed since the last
  // telling, in their order; nothing new when none did.
  let before = await heard();
  const expectTold = (now, what) => {
    const changed = now.rows.filter((r, i) => r.written !== before.rows[i].written).map((r) => r.written);
    equal(now.live, changed.length ? changed.join('、') : before.live, `told ${what}`);
    for (const [i, r] of now.rows.entries()) equal(r.spoken, r.written, `row ${i} ${what}`);
    before = now;
    return changed.length;
  };
  // During a drag nothing is told; once it lets go, the rows it changed.
  await page.mouse.move(SURFACE.x + 420, SURFACE.y + 110);
  await page.mouse.down();
  for (const [x, y] of [[430, 120], [440, 130], [450, 140]]) await page.mouse.move(SURFACE.x + x, SURFACE.y + y);
  equal((await heard()).live, '', 'told during the drag');
  await page.mouse.up();
  check(expectTold(await heard(), 'after the drag') >= 2, 'the drag changed no readout');
  // Keys on the surface: tip C stepped right, told after each key.
  await page.focus('[data-name="gamen"]');
  await page.keyboard.press('c');
  let changes = 0;
  for (let k = 1; k <= 8; ++k) {
    await page.keyboard.press('Shift+ArrowRight');
    changes += expectTold(await heard(), `after step ${k}`) > 0;
  }
  check(changes >= 2, `${changes} of 8 steps changed a readout`);
  equal(page.errors, [], 'script errors');
});

// The text a screen reader gets, from Chromium's accessibility tree: each
// readout once, as its sentence, and nothing of it apart.
test('screen readers: the accessibility tree has each shown readout as one sentence', async () => {
  const { context, page } = await openPage();
  await started(page);
  await page.click('[data-name="Check2(0)"] input');
  await page.click('[data-name="Check2(1)"] input');
  const cdp = await context.newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const texts = nodes.filter((n) => !n.ignored && n.role.value === 'StaticText').map((n) => n.name.value);
  const sentences = ['∠Ａ 61 度', '∠Ｂ 24 度', '∠Ｃ 28 度', '∠Ｄ 34 度', '∠Ｅ 32 度', '合計 180 度'];
  const first = texts.indexOf(sentences[0]);
  equal(texts.slice(first, first + 6), sentences, 'the readouts read');
  for (const apart of ['∠Ａ', '合計', '°', '61', ' 61', '180']) check(!texts.includes(apart), `"${apart}" is read on its own`);
}, { engines: ['chromium'] });

// ---- readouts ----

const READOUTS_SHOWN = `click Check2(0)
click Check2(1)`;
// The initial star mirrored left to right: its total is 1620.
const MIRRORED_STAR = `drag 1 400 100 446 100 1
drag 1 150 500 696 500 1
drag 1 600 200 246 200 1
drag 1 100 250 746 250 1
drag 1 650 550 196 550 1`;

test('readouts: every value lies inside its box; a total too wide for its room is condensed there', async () => {
  const { page } = await openPage();
  await started(page);
  await play(page, expand(READOUTS_SHOWN + '\n' + MIRRORED_STAR));
  const rows = await page.evaluate(() => [0, 1, 2, 3, 4, 5].map((i) => {
    const box = document.querySelector(`[data-name="Label5(${i})"]`).getBoundingClientRect();
    const text = document.querySelector(`[data-name="Label5(${i})"] span`).getBoundingClientRect();
    const caption = document.querySelector(`[data-name="Label3(${i})"]`).getBoundingClientRect();
    const label = document.querySelector(`[data-name="Label5(${i})"]`);
    // Where the digits' ink begins: past the leading blank, at the digits'
    // own ink offset (WebKit gives none, counting from their origin, which
    // lies left of their ink), at the scale the text is drawn.
    const ctx = document.createElement('canvas').getContext('2d');
    ctx.font = getComputedStyle(label).font;
    const shown = label.textContent, digits = shown.trimStart();
    const whole = ctx.measureText(shown).width;
    const lead = whole - ctx.measureText(digits).width;
    const inkLeft = text.left + (lead - ctx.measureText(digits).actualBoundingBoxLeft) * (text.width / whole);
    return { text: label.textContent, box: [box.left, box.right], ink: [text.left, text.right], inkLeft,
      captionRight: caption.right };
  }));
  equal(rows[5].text, ' 1620', 'the total');
  for (const [i, r] of rows.entries()) {
    check(r.ink[0] >= r.box[0] - 0.5 && r.ink[1] <= r.box[1] + 0.5, `Label5(${i}) "${r.text}" drawn at ${r.ink} outside its box ${r.box}`);
    check(r.inkLeft >= r.captionRight, `Label5(${i}) "${r.text}" ink from ${r.inkLeft}, over its caption, which ends at ${r.captionRight}`);
  }
});

// ---- layout and fonts ----

test('text metrics: the page measures every text of the layout in the shipped fonts as the desktop does', async () => {
  // web_text_metrics_check, built beside web_desktop_grab, compares them itself.
  const tool = path.join(path.dirname(grabTool), 'web_text_metrics_check');
  let out = '';
  try {
    out = execFileSync(tool, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  } catch (e) {
    check(false, 'measures differ:\n' + (e.stdout || e.message));
  }
  check(/text metrics: 0 of \d+ differ/.test(out), out);
}, { browser: false });

// Each element's box in the client area (at scale 1, the viewport's), what
// it shows and the stretch its text is drawn at.
function shownLayout(page) {
  return page.evaluate(() => {
    const out = {};
    for (const el of document.querySelectorAll('[data-name]')) {
      const r = el.getBoundingClientRect();
      const span = el.querySelector(':scope > span');
      const input = el.querySelector(':scope > input');
      const scale = span && /scaleX\(([\d.]+)\)/.exec(span.style.transform);
      out[el.dataset.name] = {
        box: [r.left, r.top, r.width, r.height],
        caption: el.tagName === 'BUTTON' ? el.textContent : span ? span.textContent : '',
        visible: !el.hidden,
        stretch: scale ? Math.round(Number(scale[1]) * 100) : 100,
        kind: el.tagName === 'BUTTON' ? 'button' : input ? input.type : el.tagName === 'DIV' && el.querySelector('canvas') ? 'surface' : 'label',
        background: getComputedStyle(el).backgroundColor,
        color: getComputedStyle(el).color,
        fontSize: getComputedStyle(el).fontSize,
        textWidth: span ? span.getBoundingClientRect().width : 0,
        name: input ? (input.labels[0] && input.labels[0].textContent) : '',
        ariaLabel: (input || el).getAttribute('aria-label'),
        disabled: Boolean((input || el).disabled),
      };
    }
    out.body = { background: getComputedStyle(document.body).backgroundColor };
    return out;
  });
}

test('layout: every control at its place and size with its caption, at scale 1, as on the desktop', async () => {
  const { page } = await openPage();
  await started(page);
  // The readouts shown, with the start's total condensed into its room,
  // then a total of four digits, condensed further.
  const steps = [];
  for (const [when, session] of [['readouts shown', READOUTS_SHOWN], ['a total of four digits', MIRRORED_STAR]]) {
    steps.push(...await play(page, expand(session)));
    const desktop = desktopControls(steps, 'layout');
    const shown = await shownLayout(page);
    for (const [name, want] of Object.entries(desktop)) {
      const got = shown[name];
      check(got, `no element for ${name}`);
      equal(got.visible, want.visible, `${name} shown, ${when}`);
      if (!want.visible) continue;
      equal([got.caption, got.box, got.stretch], [want.caption, want.box, want.stretch],
        `${name} caption, box and stretch, ${when} (the desktop's second)`);
    }
    if (when !== 'readouts shown') continue;
    // The text of each label sits in its box as on the desktop: its
    // baseline as far below the top as the font's ascent, within half a
    // pixel (the desktop's ascent is fractional, the engines place a line
    // in their own units).
    const baselines = await page.evaluate(() => {
      const out = {};
      for (const el of document.querySelectorAll('.label[data-name]')) {
        const span = el.querySelector(':scope > span');
        if (el.hidden || !span) continue;
        const probe = document.createElement('span');
        probe.style.cssText = 'display: inline-block; width: 0; height: 0; vertical-align: baseline';
        span.appendChild(probe);
        out[el.dataset.name] = probe.getBoundingClientRect().top - el.getBoundingClientRect().top;
        probe.remove();
      }
      return out;
    });
    for (const [name, baseline] of Object.entries(baselines)) {
      check(Math.abs(baseline - desktop[name].ascent) <= 0.5,
        `${name} baseline ${baseline} px below its top, the desktop's ${desktop[name].ascent}`);
    }
    equal(shown.body.background, 'rgb(192, 255, 192)', 'page background');
    for (const row of LAYOUT) {
      const got = shown[row.name];
      check(got, `no element for ${row.name}`);
      equal(got.kind, row.kind, `${row.name} kind`);
      if (row.caption !== undefined) equal(got.caption, row.caption, `${row.name} caption`);
      if (row.kind === 'checkbox' || row.kind === 'radio') equal(got.name, row.caption, `${row.name} accessible label`);
      if (row.kind !== 'surface') equal(got.ariaLabel, row.accessibleName || null, `${row.name} accessible name`);
      if (row.background) equal(got.background, row.background, `${row.name} background`);
      if (row.color) equal(got.color, row.color, `${row.name} text color`);
      if (row.fontSize) equal(got.fontSize, row.fontSize, `${row.name} font size`);
      if (row.kind === 'button') equal(got.disabled, Boolean(row.disabled), `${row.name} greyed`);
      if (row.placedByReset) continue;
      const [x, y] = row.box;
      if (row.onSurface) equal(got.box, [SURFACE.x + x, SURFACE.y + y, row.box[2], row.box[3]], `${row.name} box`);
      else equal(got.box, row.box, `${row.name} box`);
      // The text drawn in a label sized to it fits its box: the desktop's
      // box is whole pixels, and a text's advance may end less than one
      // past it, in its last glyph's blank side.
      if (row.sizedToText) check(got.textWidth < got.box[2] + 1, `${row.name} text ${got.textWidth} wider than its box ${got.box[2]}`);
    }
  }
});

// An engine without the text metrics of today's canvas (Firefox before
// 116, Chrome before 87 have no font box; older ones no ink box either).
const NO_TEXT_METRICS = `for (const k of ['fontBoundingBoxAscent', 'fontBoundingBoxDescent', 'actualBoundingBoxLeft',
  'actualBoundingBoxRight', 'actualBoundingBoxAscent', 'actualBoundingBoxDescent']) delete TextMetrics.prototype[k];
window.print = () => {};`;

test('layout: where the engine lacks text metrics, every label keeps the desktop\'s box, and a name in the device\'s fonts its line', async () => {
  const { page } = await openPage({ init: NO_TEXT_METRICS });
  await started(page);
  equal(await page.evaluate(() => 'fontBoundingBoxAscent' in document.createElement('canvas').getContext('2d').measureText('')),
    false, 'the font box taken away');
  const steps = await play(page, expand(READOUTS_SHOWN));
  const desktop = desktopControls(steps, 'no-metrics');
  // A name of characters the shipped fonts lack, measured by the engine.
  await play(page, ['print 山田 花子']);
  const shown = await shownLayout(page);
  for (const [name, want] of Object.entries(desktop)) {
    if (!want.visible || name === 'Label7') continue;
    equal([shown[name].caption, shown[name].box], [want.caption, want.box], `${name} caption and box (the desktop's second)`);
  }
  const name = shown.Label7;
  equal(name.caption, '名前：山田 花子', 'the name label');
  check(name.box[2] > 0 && name.box[3] === desktop.Label7.box[3], `the name label's box ${name.box}, as high as the desktop's ${desktop.Label7.box[3]}`);
  equal(page.errors, [], 'script errors');
});

test('fonts: the web fonts are loaded and hold every glyph the page shows', async () => {
  const { page } = await openPage();
  await started(page);
  const result = await page.evaluate(async () => {
    await document.fonts.ready;
    const faces = [...document.fonts].filter((f) => f.status === 'loaded').map((f) => f.family.replace(/"/g, ''));
    // A glyph the font lacks would be drawn from the fallback: measured
    // with two fallbacks of different widths, such a text would differ.
    const missing = [];
    const ctx = document.createElement('canvas').getContext('2d');
    const texts = [...document.querySelectorAll('[data-name]')]
      .filter((el) => el.dataset.name !== 'Label7')
      .map((el) => [getComputedStyle(el).fontFamily.split(',')[0], el.textContent])
      .concat([['"Star P Gothic"', '0123456789 °'], ['"Star Mincho"', 'ＡＢＣDＥ']]);
    for (const [family, text] of texts) {
      for (const ch of text) {
        if (ch === ' ') continue;
        ctx.font = `20px ${family}, monospace`;
        const a = ctx.measureText(ch).width;
        ctx.font = `20px ${family}, serif`;
        const b = ctx.measureText(ch).width;
        if (a !== b) missing.push(family + ' ' + ch);
      }
    }
    return { faces, missing };
  });
  check(result.faces.includes('Star P Gothic'), 'Star P Gothic not loaded: ' + result.faces);
  check(result.faces.includes('Star Mincho'), 'Star Mincho not loaded: ' + result.faces);
  equal(result.missing, [], 'glyphs missing from the fonts');
});

test('fit: in other viewports the client area is scaled to fit, centred, and a drag maps back exactly', async () => {
  for (const viewport of [{ width: 2048, height: 1374 }, { width: 800, height: 700 }, { width: 1600, height: 687 }]) {
    const { context, page } = await openPage({ viewport });
    await started(page);
    const s = Math.min(viewport.width / 1024, viewport.height / 687);
    const stage = await page.evaluate(() => {
      const r = document.getElementById('stage').getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    });
    check(Math.abs(stage[2] - 1024 * s) < 1 && Math.abs(stage[3] - 687 * s) < 1, `stage ${stage} at scale ${s}`);
    check(Math.abs(stage[0] - (viewport.width - stage[2]) / 2) <= 1 && Math.abs(stage[1] - (viewport.height - stage[3]) / 2) <= 1,
      `stage ${stage} not centred in ${viewport.width}x${viewport.height}`);
    // Tip A (400, 100) dragged by about (40, 60) layout pixels. WebDriver's
    // pointer stands on whole CSS pixels, which below scale 1 miss some
    // layout pixels: each point is a whole pixel near the target that lies
    // well inside the layout pixel nearest it, and the session on the
    // headless binding goes through that layout pixel.
    const snap = (origin, target) => {
      const c0 = Math.round(origin + target * s);
      const near = (c) => { const u = (c - origin) / s; return Math.abs(u - Math.round(u)) < 0.4; };
      const c = [c0, c0 - 1, c0 + 1].find(near);
      return [c, Math.round((c - origin) / s)];
    };
    const to = (x, y) => {
      const [cx, lx] = snap(stage[0], SURFACE.x + x), [cy, ly] = snap(stage[1], SURFACE.y + y);
      return { client: [cx, cy], surface: `${lx - SURFACE.x} ${ly - SURFACE.y}` };
    };
    const a = to(400, 100), b = to(420, 130), c = to(440, 160);
    await page.mouse.move(...a.client);
    await page.mouse.down();
    await page.mouse.move(...b.client);
    await page.mouse.move(...c.client);
    await page.mouse.up();
    const native = runNative(['click Check2(0)', `press 1 ${a.surface}`, `move 1 ${b.surface}`, `move 1 ${c.surface}`,
      `release 1 ${c.surface}`], 'fit');
    await page.focus('[data-name="Check2(0)"] input');
    await page.keyboard.press('Space');
    const shown = await shownControls(page);
    for (let i = 0; i < 5; ++i) equal(shown[`Label5(${i})`].caption, native.controls[`Label5(${i})`].caption, `Label5(${i})`);
    const diff = firstDifference(await shownSurface(page), native.pixels);
    check(diff === null, `surface at ${viewport.width}x${viewport.height} differs: ${diff}`);
    await context.close();
  }
});

// The mouse and a finger at once: while one holds a tip, a stroke or a
// line, the other's hover, press, moves and release are ignored. The page
// must equal the holder's steps alone on the headless binding. (WebKitGTK's
// WebDriver gives a finger's actions as a mouse's.)
test('several pointers: while the mouse or a finger holds a tip, a stroke or a line, the other is ignored until it lets go', async () => {
  const cases = [
    ['the mouse drags B, a finger comes on D', 'mouse', `press 1 150 500
      move 1 170 520
      touch-press 100 250
      touch-move 130 280
      move 1 200 540
      touch-release 130 280
      move 1 210 560
      release 1 210 560`],
    ['a finger drags C, the mouse comes on D', 'finger', `touch-press 600 200
      touch-move 620 230
      move 0 90 240
      press 1 100 250
      move 1 130 280
      touch-move 650 260
      release 1 130 280
      touch-move 660 270
      touch-release 660 270`],
    ['the mouse writes, a finger writes across it', 'mouse', `click Command3
      press 1 300 300
      move 1 340 320
      touch-press 320 200
      touch-move 330 400
      move 1 380 330
      touch-release 330 400
      release 1 380 330`],
    ['a finger draws a line, the mouse draws another', 'finger', `click Command5
      touch-press 100 100
      touch-move 200 150
      press 1 500 500
      move 1 550 450
      touch-move 300 200
      release 1 550 450
      touch-release 300 200`],
  ];
  for (const [what, holder, text] of cases) {
    const { context, page } = await openPage({ hasTouch: true });
    await started(page);
    const seen = await play(page, expand(text));
    const mine = (step) => step.startsWith('click') || step.startsWith('touch-') === (holder === 'finger');
    const native = runNative(seen.filter(mine), 'pointers');
    const controls = await shownControls(page);
    for (let i = 0; i < 5; ++i) equal(controls[`Label5(${i})`].caption, native.controls[`Label5(${i})`].caption, `${what}: Label5(${i})`);
    for (let i = 0; i < 6; ++i) equal(controls[`Check1(${i})`].value, Number(native.controls[`Check1(${i})`].value), `${what}: Check1(${i})`);
    const diff = firstDifference(await shownSurface(page), native.pixels);
    check(diff === null, `${what}: surface differs: ${diff}`);
    equal(page.errors, [], 'script errors');
    await context.close();
  }
}, { engines: ['chromium', 'firefox'] });

// Each check box and option button answers a finger (or any pointer) in
// its cell: its box and half of the gap to each neighbour. Taps in the gaps
// beside and above the boxes, at scale 1 (client pixels are layout pixels).
test('touch cells: a tap between a caption and its neighbour selects the nearer one', async () => {
  const groups = [
    ['in line mode', 'click Command5', [
      ['right of 赤, before the middle of the gap', 'touch', [347, 16], 'Option2(0)'],
      ['left of 黄, past the middle of the gap', 'touch', [349, 16], 'Option2(4)'],
      ['above 青', 'touch', [400, 5], 'Option2(2)'],
      ['right of 黒, toward メモ', 'touch', [520, 12], 'Option2(3)'],
      ['right of 赤 by the mouse', 'mouse', [346, 20], 'Option2(0)'],
    ]],
    ['in memo mode', 'click Command3', [
      ['above 太字 黄', 'touch', [700, 5], 'Option1(5)'],
      ['between 太字 and its 赤', 'touch', [637, 16], 'Option1(4)'],
      ['below 細字 黄', 'touch', [700, 43], 'Option1(1)'],
      ['right of 太字 消しゴム, toward 初期画面', 'touch', [918, 12], 'Option1(7)'],
    ]],
    ['in tip mode', '', [
      ['left of angle', 'touch', [868, 132], 'Check2(0)'],
      ['above ANGLE', 'touch', [960, 110], 'Check2(1)'],
      ['left of nonClear', 'touch', [868, 565], 'Check3'],
      ['right of nonClear', 'touch', [986, 565], 'Check3'],
    ]],
  ];
  for (const [mode, enter, taps] of groups) {
    const { context, page } = await openPage({ hasTouch: true });
    await started(page);
    await play(page, expand(enter));
    for (const [what, pointer, [x, y], want] of taps) {
      const before = await shownControls(page);
      if (pointer === 'touch') await page.touchscreen.tap(x, y);
      else await page.mouse.click(x, y);
      const after = await shownControls(page);
      const changed = Object.keys(after).filter((k) => after[k].value !== before[k].value);
      // Each tap turns its control over: a box ticks or unticks, an option
      // not yet chosen is chosen.
      check(changed.includes(want) && (want.startsWith('Check') || after[want].value === 1),
        `${mode}, ${what} (${x}, ${y}): ${want} went from ${before[want].value} to ${after[want].value}`);
    }
    equal(page.errors, [], 'script errors');
    await context.close();
  }
}, { engines: ['chromium', 'firefox'] });

// A tablet's or phone's browser, as Chromium emulates it: the layout
// viewport is the device's width, and the page may not widen it.
const MOBILE_VIEWPORTS = [[820, 1180], [1180, 820], [390, 844], [844, 390]];

// Mobile emulation is Chromium's.
test('mobile: on tablets and phones the whole client area shows scaled to fit and centred, and a finger lands on the layout pixel under it', async () => {
  for (const [width, height] of MOBILE_VIEWPORTS) {
    for (const deviceScaleFactor of [2, 3]) {
      const where = `${width}x${height} at ${deviceScaleFactor}x`;
      const { context, page } = await openPage({ viewport: { width, height }, isMobile: true, hasTouch: true, deviceScaleFactor });
      await started(page);
      const s = Math.min(width / 1024, height / 687);
      const shown = await page.evaluate(() => {
        const r = document.getElementById('stage').getBoundingClientRect();
        return { stage: [r.left, r.top, r.width, r.height], zoom: visualViewport.scale, layout: [innerWidth, innerHeight] };
      });
      const stage = shown.stage;
      equal(shown.layout, [width, height], `layout viewport at ${where}`);
      equal(shown.zoom, 1, `page zoom at ${where}`);
      check(Math.abs(stage[2] - 1024 * s) < 0.01 && Math.abs(stage[3] - 687 * s) < 0.01, `stage ${stage} at ${where}, scale ${s}`);
      check(Math.abs(stage[0] - (width - stage[2]) / 2) <= 0.5 && Math.abs(stage[1] - (height - stage[3]) / 2) <= 0.5,
        `stage ${stage} not centred at ${where}`);
      // A stroke of the memo pen lies exactly where the finger went; the
      // finger then drags tip A (400, 100) from the tip itself.
      const steps = expand(`click Command3
        touch-drag 300 300 360 340 4
        touch-drag 520 420 470 452 3
        click Command3
        click Check2(0)
        touch-drag 400 100 440 160 2`);
      const client = (x, y) => [stage[0] + (SURFACE.x + x) * s, stage[1] + (SURFACE.y + y) * s];
      const seen = await play(page, steps, client);
      const native = runNative(seen, 'mobile');
      const controls = await shownControls(page);
      for (let i = 0; i < 5; ++i) equal(controls[`Label5(${i})`].caption, native.controls[`Label5(${i})`].caption, `Label5(${i}) at ${where}`);
      const diff = firstDifference(await shownSurface(page), native.pixels);
      check(diff === null, `surface at ${where} differs: ${diff}`);
      equal(page.errors, [], 'script errors');
      await context.close();
    }
  }
}, { engines: ['chromium'] });

// Two fingers zoom the page, over the panel or over the surface; a finger
// on the zoomed page still lands on the layout pixel under it. (Chromium's
// DevTools protocol takes a finger's place from the corner of the part of
// the page the zoom shows, in the page's CSS pixels.)
test('pinch-zoom: two fingers zoom the page, and a finger on the zoomed page lands on the layout pixel under it', async () => {
  for (const [width, height, pinchAt] of [[844, 390, 'panel'], [390, 844, 'panel'], [844, 390, 'surface']]) {
    const where = `${width}x${height}, pinched over the ${pinchAt}`;
    const { context, page } = await openPage({ viewport: { width, height }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    await started(page);
    const s = Math.min(width / 1024, height / 687);
    const stage = await page.evaluate(() => {
      const r = document.getElementById('stage').getBoundingClientRect();
      return [r.left, r.top];
    });
    const toClient = (x, y) => [stage[0] + x * s, stage[1] + y * s];
    // Apart along the screen's longer side, about a point of the panel
    // (readouts) or of the surface away from every tip.
    const [cx, cy] = pinchAt === 'panel' ? toClient(960, 300) : toClient(SURFACE.x + 300, SURFACE.y + 420);
    const along = width > height ? [1, 0] : [0, 1];
    const fingers = (d) => [{ x: cx - along[0] * d, y: cy - along[1] * d, id: 1 }, { x: cx + along[0] * d, y: cy + along[1] * d, id: 2 }];
    const cdp = await context.newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(15) });
    for (let i = 1; i <= 15; ++i) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(15 + 6 * i) });
      await page.waitForTimeout(16);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
    await page.waitForTimeout(300);
    // The pinch drew nothing. The memo pen, before the zoomed page is
    // measured: the keyboard's focus on メモ scrolls it into sight.
    await play(page, ['click Command3']);
    const vv = await page.evaluate(() => ({ scale: visualViewport.scale, left: visualViewport.offsetLeft, top: visualViewport.offsetTop, width: visualViewport.width, height: visualViewport.height }));
    check(vv.scale > 1.2, `${where}: the page zoomed to ${vv.scale}`);
    // A memo stroke in the middle of what shows of the surface.
    const shown = (c0, c1, v0, v1) => [Math.max(c0, v0), Math.min(c1, v1)];
    const [x0, x1] = shown(...toClient(SURFACE.x, 0).slice(0, 1), toClient(SURFACE.x + SURFACE.width, 0)[0], vv.left, vv.left + vv.width);
    const [y0, y1] = shown(toClient(0, SURFACE.y)[1], toClient(0, SURFACE.y + SURFACE.height)[1], vv.top, vv.top + vv.height);
    const mid = [Math.round(((x0 + x1) / 2 - stage[0]) / s) - SURFACE.x, Math.round(((y0 + y1) / 2 - stage[1]) / s) - SURFACE.y];
    const reach = [Math.floor((x1 - x0) / s / 6), Math.floor((y1 - y0) / s / 6)];
    const steps = expand(`touch-drag ${mid[0] - reach[0]} ${mid[1] - reach[1]} ${mid[0] + reach[0]} ${mid[1] + reach[1]} 4`);
    const visual = (x, y) => {
      const [u, v] = toClient(SURFACE.x + x, SURFACE.y + y);
      return [u - vv.left, v - vv.top];
    };
    const native = runNative(['click Command3', ...await play(page, steps, visual)], 'zoomed');
    const diff = firstDifference(await shownSurface(page), native.pixels);
    check(diff === null, `${where}: surface differs: ${diff}`);
    equal(page.errors, [], 'script errors');
    await context.close();
  }
}, { engines: ['chromium'] });

// A swipe of one finger from each part of the page, with a page before it
// in the history: nothing navigates, reloads or scrolls, and the applet
// keeps its work.
// Chromium's: mobile emulation, and fingers through its DevTools protocol.
test('swipes: no swipe, overscroll or pull anywhere on the page goes back, reloads or scrolls the applet away', async () => {
  const swipes = [
    ['rightward from the top button row', [200, 20], [260, 0]],
    ['leftward from the top button row', [700, 20], [-260, 0]],
    ['rightward from the left edge', [2, 428], [300, 0]],
    ['rightward over the surface', [300, 428], [300, 0]],
    ['downward from the top', [300, 5], [0, 400]],
    ['downward over the panel\'s options', [930, 200], [0, 400]],
    ['upward over the panel', [930, 600], [0, -500]],
    ['rightward over the readouts', [870, 120], [140, 0]],
  ];
  for (const mobile of [false, true]) {
    const { context, page } = await openPage({ hasTouch: true, isMobile: mobile, deviceScaleFactor: mobile ? 2 : 1 });
    await page.goto('data:text/html,<title>before</title>');
    await started(page);
    // Work to keep: a memo stroke, and a mark of this very page. The swipes
    // over the surface then grab no tip.
    await play(page, expand(`click Command3
      drag 1 200 200 300 260 4
      click Command3`));
    const before = await shownSurface(page);
    await page.evaluate(() => { window.stillHere = true; });
    const cdp = await context.newCDPSession(page);
    for (const [what, [x, y], [dx, dy]] of swipes) {
      const point = (i) => [{ x: x + (dx * i) / 12, y: y + (dy * i) / 12, id: 1, radiusX: 1, radiusY: 1 }];
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
      for (let i = 1; i <= 12; ++i) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(i) });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await page.waitForTimeout(250);
      const kind = mobile ? 'mobile' : 'desktop';
      check(page.url() === singleUrl, `${what} (${kind}): the page went to ${page.url()}`);
      const state = await page.evaluate(() => ({
        here: window.stillHere === true,
        scroll: [scrollX, scrollY, visualViewport.offsetLeft, visualViewport.offsetTop],
        stage: document.getElementById('stage').getBoundingClientRect().top,
      }));
      check(state.here, `${what} (${kind}): the page was loaded again`);
      equal(state.scroll, [0, 0, 0, 0], `${what} (${kind}): scroll`);
      equal(state.stage, 0, `${what} (${kind}): the stage's top`);
    }
    await cdp.detach();
    const after = await shownSurface(page);
    let kept = 0, drawn = 0;
    for (let i = 0; i < before.length; i += 4) {
      if (before.readUInt32LE(i) !== 0xffffffff) {
        drawn += 1;
        if (after.readUInt32LE(i) === before.readUInt32LE(i)) kept += 1;
      }
    }
    check(drawn > 0 && kept === drawn, `the work before the swipes: ${kept} of ${drawn} pixels kept`);
    equal(page.errors, [], 'script errors');
    await context.close();
  }
}, { engines: ['chromium'] });

// ---- printing ----

test('print: the name dialog; cancel and an empty name print nothing, a name is printed as plain text', async () => {
  // The browser's print dialog is counted instead of shown.
  const { page } = await openPage({ init: 'window.print = () => { window.printDialogs = (window.printDialogs || 0) + 1; };' });
  await started(page);
  const prints = () => page.evaluate(() => window.printDialogs || 0);
  const label7 = () => page.textContent('[data-name="Label7"]');
  for (const [how, name] of [['cancel', 'x'], ['ok', ''], ['escape', 'y']]) {
    await page.click('[data-name="Command6"]');
    await page.waitForSelector('#ask[open]');
    equal(await page.textContent('#ask-title'), '印刷', 'dialog title');
    // Its text with the line breaks it shows (WebKit's innerText gives a
    // shown break of white-space: pre-line as a space).
    equal(await page.evaluate(() => {
      const prompt = document.getElementById('ask-prompt');
      return ['pre', 'pre-wrap', 'pre-line', 'break-spaces'].includes(getComputedStyle(prompt).whiteSpace) && prompt.textContent;
    }), '名前を入力してください。\n\n名前を入力しないと印刷できません。', 'dialog prompt');
    await page.fill('#ask-name', name);
    if (how === 'cancel') await page.click('#ask-cancel');
    else if (how === 'ok') await page.click('#ask-ok');
    else await page.keyboard.press('Escape');
    await page.waitForSelector('html[data-name-dialog="closed"]');
    equal(await prints(), 0, `prints after ${how} with "${name}"`);
    equal(await label7(), '', `name label after ${how}`);
  }
  const hostile = '<img src=x onerror="window.hacked=1">&amp; 花子';
  await page.click('[data-name="Command6"]');
  await page.fill('#ask-name', hostile);
  await page.keyboard.press('Enter');
  await page.waitForSelector('html[data-name-dialog="closed"]');
  await page.waitForFunction(() => window.printDialogs === 1, null, { timeout: 5000 }).catch(() => {});
  equal(await prints(), 1, 'prints after OK');
  equal(await label7(), '名前：' + hostile, 'name label');
  equal(await page.evaluate(() => [window.hacked, document.querySelectorAll('#stage img').length]), [undefined, 0], 'name shown as markup');
});

// WebKitGTK's WebDriver has no print to PDF.
test('print: one landscape page with the name and the panel', async () => {
  const { page } = await openPage({ init: 'window.print = () => {};' });
  await started(page);
  await play(page, ['print 花子']);
  const pdfFile = path.join(tmp, 'print.pdf');
  await page.pdf({ path: pdfFile, preferCSSPageSize: true, printBackground: true });
  const info = execFileSync('pdfinfo', [pdfFile], { encoding: 'utf8' });
  const pages = Number(/Pages:\s+(\d+)/.exec(info)[1]);
  const [, pw, ph] = /Page size:\s+([\d.]+) x ([\d.]+)/.exec(info).map(Number);
  equal(pages, 1, 'pages');
  check(pw > ph, `page ${pw} x ${ph} is not landscape`);
  // NFKC: a font that draws 子 and the radical ⼦ with one glyph can give
  // the radical back (Firefox's PDF, through Noto CJK).
  const text = execFileSync('pdftotext', ['-layout', pdfFile, '-'], { encoding: 'utf8' }).normalize('NFKC');
  check(text.includes('花子') && text.includes('名前'), 'the page lacks the name: ' + text.slice(0, 200));
  check(text.includes('星形の先端の角') && text.includes('印刷'), 'the page lacks the panel: ' + text.slice(0, 200));
}, { engines: ['chromium', 'firefox'] });

// The first page of a printed PDF drawn at 96 dots per inch, one CSS pixel
// a dot, with the file's page count and page size in points.
function printedPage(pdfFile) {
  const info = execFileSync('pdfinfo', [pdfFile], { encoding: 'utf8' });
  const pages = Number(/Pages:\s+(\d+)/.exec(info)[1]);
  const [, pw, ph] = /Page size:\s+([\d.]+) x ([\d.]+)/.exec(info).map(Number);
  const ppm = execFileSync('pdftoppm', ['-r', '96', '-f', '1', '-singlefile', pdfFile], { maxBuffer: 64 << 20 });
  const head = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(ppm.toString('latin1', 0, 40));
  const w = Number(head[1]), h = Number(head[2]), start = head[0].length;
  const pixel = (x, y) => {
    const i = start + 3 * (Math.round(y) * w + Math.round(x));
    return [ppm[i], ppm[i + 1], ppm[i + 2]];
  };
  return { pages, points: [pw, ph], width: w, height: h, pixel };
}

const near = (rgb, expected, tolerance = 24) => rgb.every((v, i) => Math.abs(v - expected[i]) <= tolerance);
const PANEL = [192, 255, 192];

// The client area as the page shows it at that moment, on any paper: one
// landscape page, fitted to it and centred, white beyond it, and no focus
// ring though 印刷 was pressed by the keyboard, which shows one on screen.
test('print: on A4 and on Letter the client area is fitted to one landscape page and centred, with nothing beyond it and no focus ring', async () => {
  const { page } = await openPage({ init: 'window.print = () => { window.printDialogs = (window.printDialogs || 0) + 1; };' });
  await started(page);
  await page.focus('[data-name="Command6"]');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#ask[open]');
  await page.fill('#ask-name', '花子');
  await page.keyboard.press('Enter');
  await page.waitForSelector('html[data-name-dialog="closed"]');
  await page.waitForFunction(() => window.printDialogs === 1, null, { timeout: 5000 });
  equal(await page.evaluate(() => document.activeElement.dataset.name), 'Command6', 'focus on 印刷 after the dialog');
  for (const format of ['A4', 'Letter']) {
    const pdfFile = path.join(tmp, `fit-${format}.pdf`);
    await page.pdf({ path: pdfFile, format, landscape: true, printBackground: true });
    const sheet = printedPage(pdfFile);
    equal(sheet.pages, 1, `${format}: pages`);
    check(sheet.points[0] > sheet.points[1], `${format}: page ${sheet.points} is not landscape`);
    const W = sheet.points[0] * 96 / 72, H = sheet.points[1] * 96 / 72;
    const s = Math.min(W / 1024, H / 687);
    const box = [(W - 1024 * s) / 2, (H - 687 * s) / 2, 1024 * s, 687 * s];
    // Where a layout pixel lies on the page.
    const at = (x, y) => [box[0] + x * s, box[1] + y * s];
    // Nothing beyond the client area: white along every side, a dot or two
    // out; the client area's own corners are the panel's green.
    const outside = [];
    for (let t = 0.05; t < 1; t += 0.05) {
      outside.push([box[0] + t * box[2], box[1] - 2], [box[0] + t * box[2], box[1] + box[3] + 2],
        [box[0] - 2, box[1] + t * box[3]], [box[0] + box[2] + 2, box[1] + t * box[3]]);
    }
    for (const [x, y] of outside) {
      if (x < 0 || y < 0 || x >= sheet.width || y >= sheet.height) continue;
      check(near(sheet.pixel(x, y), [255, 255, 255], 8), `${format}: (${x.toFixed(0)}, ${y.toFixed(0)}) beyond the client area ${box.map((v) => v.toFixed(1))} is ${sheet.pixel(x, y)}`);
    }
    for (const [x, y] of [[2, 2], [1021, 2], [2, 684], [1021, 684]]) {
      check(near(sheet.pixel(...at(x, y)), PANEL), `${format}: layout (${x}, ${y}) is ${sheet.pixel(...at(x, y))}, not the panel`);
    }
    // The paper is filled one way: the client area touches two of its sides.
    check(Math.min(box[0], box[1]) < 1, `${format}: the client area ${box} is not fitted`);
    // Around 印刷 (936, 592, 65, 33), only the panel where a focus ring
    // would lie, just outside its border.
    for (const d of [1.5, 2]) {
      for (let x = 936 - d; x <= 1001 + d; x += 1) {
        for (const y of [592 - d, 625 + d]) check(near(sheet.pixel(...at(x, y)), PANEL), `${format}: a ring around 印刷 at (${x}, ${y}): ${sheet.pixel(...at(x, y))}`);
      }
      for (let y = 592 - d; y <= 625 + d; y += 1) {
        for (const x of [936 - d, 1001 + d]) check(near(sheet.pixel(...at(x, y)), PANEL), `${format}: a ring around 印刷 at (${x}, ${y}): ${sheet.pixel(...at(x, y))}`);
      }
    }
  }
  equal(page.errors, [], 'script errors');
}, { engines: ['chromium', 'firefox'] });

// Ctrl+P (⌘P) is 印刷, wherever the focus is: the name is asked first.
test('print keys: Ctrl+P and ⌘P ask for the name as 印刷 does, and print only with one', async () => {
  const { page } = await openPage({ init: 'window.print = () => { window.printDialogs = (window.printDialogs || 0) + 1; };' });
  await started(page);
  const prints = () => page.evaluate(() => window.printDialogs || 0);
  for (const [chord, focus] of [['Control+p', 'gamen'], ['Meta+p', 'Check3'], ['Control+P', 'Command1']]) {
    await page.focus(focus === 'gamen' ? '[data-name="gamen"]' : focus === 'Check3' ? '[data-name="Check3"] input' : `[data-name="${focus}"]`);
    await page.keyboard.press(chord);
    await page.waitForSelector('#ask[open]', { timeout: 5000 });
    equal(await page.textContent('#ask-title'), '印刷', `${chord}: dialog title`);
    await page.keyboard.press('Escape');
    await page.waitForSelector('html[data-name-dialog="closed"]');
    equal(await prints(), 0, `${chord}, cancelled: prints`);
  }
  await page.keyboard.press('Control+p');
  await page.waitForSelector('#ask[open]');
  await page.fill('#ask-name', '太郎');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.printDialogs === 1, null, { timeout: 5000 });
  equal(await page.textContent('[data-name="Label7"]'), '名前：太郎', 'name label');
  equal(page.errors, [], 'script errors');
});

// A print from the browser's own menu, before the next frame has drawn the
// surface: the page still shows the surface as it is.
test('print from the browser: the surface is printed as it is, though no frame has drawn it yet', async () => {
  const { page } = await openPage();
  await started(page);
  // No more frames: what the surface shows is only what a flush copies.
  await page.evaluate(() => { window.requestAnimationFrame = () => 0; });
  await play(page, expand(`click Command3
    click Option1(4)
    drag 1 100 560 300 560 8`));
  const shownBefore = await page.evaluate(() => {
    const c = document.querySelector('[data-name="gamen"] canvas.surface');
    return Array.from(c.getContext('2d').getImageData(200, 560, 1, 1).data);
  });
  equal(shownBefore, [255, 255, 255, 255], 'the stroke before the print (no frame drew it)');
  const pdfFile = path.join(tmp, 'menu.pdf');
  await page.pdf({ path: pdfFile, format: 'A4', landscape: true, printBackground: true });
  const sheet = printedPage(pdfFile);
  const W = sheet.points[0] * 96 / 72, H = sheet.points[1] * 96 / 72;
  const s = Math.min(W / 1024, H / 687);
  const [x, y] = [(W - 1024 * s) / 2 + (SURFACE.x + 200) * s, (H - 687 * s) / 2 + (SURFACE.y + 560) * s];
  check(near(sheet.pixel(x, y), [255, 0, 0], 60), `the stroke on the page is ${sheet.pixel(x, y)}`);
}, { engines: ['chromium', 'firefox'] });

// ---- help ----

// F1 and ？ open the desktop's help inside the page, which Esc and 閉じる
// close; its link switches between Japanese and English in place.
test('help: F1 and ？ open the help in the page, in Japanese and English, and Esc closes it', async () => {
  const { page } = await openPage();
  await started(page);
  const open = () => page.evaluate(() => document.getElementById('help').open);
  const shown = () => page.evaluate(() => [...document.querySelectorAll('#help article')].filter((a) => !a.hidden).map((a) => a.lang));
  const help = fs.readFileSync(path.join(here, '..', '..', 'packaging', 'help', 'ja.html'), 'utf8');
  for (const [how, focus] of [['F1', 'gamen'], ['F1', 'Command5'], ['？', null]]) {
    if (focus) await page.focus(`[data-name="${focus}"]`);
    if (how === 'F1') await page.keyboard.press('F1');
    else await page.click('[data-name="HelpButton"]');
    await page.waitForSelector('#help[open]', { timeout: 5000 });
    equal(await shown(), ['ja'], `${how}: the page shown`);
    const text = await page.evaluate(() => document.querySelector('#help article[lang="ja"]').textContent);
    // Every caption the help explains, as the desktop's help page has it.
    for (const [, caption] of help.matchAll(/<tr><td>([^<]+)<\/td>/g)) check(text.includes(caption), `${how}: the help lacks "${caption}"`);
    check(text.includes('多角形と角 の使い方'), `${how}: the help's title`);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.getElementById('help').open, null, { timeout: 5000 });
  }
  await page.keyboard.press('F1');
  await page.waitForSelector('#help[open]');
  await page.click('#help article[lang="ja"] a[href="en.html"]');
  equal(await shown(), ['en'], 'after "English"');
  check((await page.evaluate(() => document.querySelector('#help article[lang="en"]').textContent)).includes('F1'), 'the English help');
  await page.click('#help article[lang="en"] a[href="ja.html"]');
  equal(await shown(), ['ja'], 'after "日本語"');
  await page.click('#help-close');
  equal(await open(), false, 'after 閉じる');
  // The applet is as it was: no surface key was taken, no mode changed.
  equal(await page.evaluate(() => document.querySelectorAll('dialog[open]').length), 0, 'dialogs left open');
  equal(page.errors, [], 'script errors');
});

// F1 opens the help, whole: its title and its table of the buttons.
async function helpOpens(page, where) {
  await page.keyboard.press('F1');
  await page.waitForSelector('#help[open]', { timeout: 5000 });
  const text = await page.evaluate(() => document.querySelector('#help article[lang="ja"]').textContent);
  check(text.includes('多角形と角 の使い方') && text.includes('星型正五角形'), `${where}: the help is ${text.slice(0, 80)}`);
  await page.keyboard.press('Escape');
}

// The help is longer than a tablet's screen: a finger scrolls it, though
// one finger pans nothing else on the page.
test('help: a finger scrolls the help on a tablet', async () => {
  const { context, page } = await openPage({ viewport: { width: 820, height: 1180 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
  await started(page);
  await page.click('[data-name="HelpButton"]');
  await page.waitForSelector('#help[open]');
  const box = await page.evaluate(() => {
    const r = document.getElementById('help').getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height * 0.8];
  });
  const cdp = await context.newCDPSession(page);
  const point = (i) => [{ x: box[0], y: box[1] - i * 30, id: 1, radiusX: 1, radiusY: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
  for (let i = 1; i <= 12; ++i) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(i) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
  await page.waitForTimeout(250);
  const scrolled = await page.evaluate(() => [document.getElementById('help').scrollTop, scrollY]);
  check(scrolled[0] > 100, `the help scrolled by ${scrolled[0]}`);
  equal(scrolled[1], 0, 'the page scrolled');
}, { engines: ['chromium'] });

// ---- offline ----

test('offline: the single file opened from a file path works with every network request blocked', async () => {
  const blocked = [];
  const { page } = await openPage({ blockNetwork: true, blocked });
  await started(page);
  await page.mouse.move(SURFACE.x + 400, SURFACE.y + 100);
  await page.mouse.down();
  await page.mouse.move(SURFACE.x + 380, SURFACE.y + 90);
  await page.mouse.up();
  const native = runNative(['press 1 400 100', 'move 1 380 90', 'release 1 380 90'], 'offline');
  check(firstDifference(await shownSurface(page), native.pixels) === null, 'surface differs');
  await helpOpens(page, 'offline');
  equal(blocked, [], 'requests to the network');
  equal(page.errors, [], 'script errors');
});

// A static server on the loopback of the folder `root` (or of the folder
// that root() names at each request: a site updated in place). With
// `cacheSeconds`, every answer may be kept that long in the browser's HTTP
// cache, as many school servers allow.
function serve(root, { cacheSeconds = 0 } = {}) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
    '.woff': 'font/woff', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json', '.txt': 'text/plain' };
  const server = http.createServer((req, res) => {
    const dir = typeof root === 'function' ? root() : root;
    let file = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (file.endsWith('/')) file += 'index.html';
    const full = path.join(dir, file);
    if (!full.startsWith(dir) || !fs.existsSync(full) || !fs.statSync(full).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const headers = { 'Content-Type': types[path.extname(full)] || 'application/octet-stream' };
    if (cacheSeconds) headers['Cache-Control'] = `max-age=${cacheSeconds}`;
    res.writeHead(200, headers);
    res.end(fs.readFileSync(full));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Chromium with a profile of its own: an incognito one installs nothing,
// and keeps neither service workers nor their stores from page to page.
function chromiumProfile() {
  const profile = fs.mkdtempSync(path.join(tmp, 'profile-'));
  return chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    args: BROWSER_ARGS,
    viewport: NATURAL,
  });
}

// Runs `fn` with a server of `root` (as serve takes it) and a Chromium
// profile of its own; offline() takes the network and the server away.
async function onServer(root, options, fn) {
  const server = await serve(root, options);
  const context = await chromiumProfile();
  const offline = async () => {
    await context.setOffline(true);
    await new Promise((r) => server.close(r));
  };
  try {
    await fn({ context, origin: `http://127.0.0.1:${server.address().port}`, offline });
  } finally {
    server.close();
    await context.close();
  }
}

// A page of the profile, with the script errors it throws in page.errors.
async function profilePage(context) {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  return page;
}

// The site as a later release of it: its service worker of version
// `version`, and a script that marks the page it runs in with it.
function siteRelease(to, version) {
  fs.cpSync(siteDir, to, { recursive: true });
  const sw = path.join(to, 'sw.js');
  const text = fs.readFileSync(sw, 'utf8');
  check(/const VERSION = '[0-9a-f]{16}';/.test(text), 'no version in sw.js');
  fs.writeFileSync(sw, text.replace(/const VERSION = '[0-9a-f]{16}';/, `const VERSION = '${version}';`));
  fs.appendFileSync(path.join(to, 'app.js'), `\ndocument.documentElement.dataset.release = '${version}';\n`);
  return to;
}

// Waits until `probe` (async) answers true, or `ms` have passed.
async function until(probe, ms) {
  for (const end = Date.now() + ms; !(await probe()) && Date.now() < end;) await new Promise((r) => setTimeout(r, 100));
}

// Waits, from a blank page of the profile (no page of the site), until the
// site's worker that waited has taken over, as the browser lets it a moment
// after the last page of the older one has closed, later on a busy machine.
// The versions' states as Chromium's DevTools protocol tells them.
async function untilWaitingTakesOver(context, ms) {
  const blank = await context.newPage();
  const cdp = await context.newCDPSession(blank);
  const states = new Map();
  cdp.on('ServiceWorker.workerVersionUpdated', ({ versions }) => {
    for (const v of versions) states.set(v.versionId, v.status);
  });
  await cdp.send('ServiceWorker.enable');
  await until(async () => {
    const all = [...states.values()];
    return all.includes('activated') && !all.includes('installed') && !all.includes('activating');
  }, ms);
  const all = [...states.values()];
  await cdp.detach();
  await blank.close();
  return all;
}

// The names of the origin's service worker stores, and whether the store
// of a version holds the given text in app.js.
function stores(page) {
  return page.evaluate(() => caches.keys());
}
function storeHolds(page, version, text) {
  return page.evaluate(async ([version, text]) => {
    const key = (await caches.keys()).find((k) => k.endsWith(version));
    if (!key) return 'no store of ' + version;
    const hit = await (await caches.open(key)).match('app.js');
    return hit ? (await hit.text()).includes(text) : 'no app.js in ' + key;
  }, [version, text]);
}

test('site: installable as an app, and it works offline after its first load, through its service worker', async () => {
  await onServer(siteDir, {}, async ({ context, origin, offline }) => {
    const page = await profilePage(context);
    await started(page, origin + '/');
    await page.evaluate(() => navigator.serviceWorker.ready);
    // The first start is the worker's own, and has nothing older to replace.
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 5000 });
    equal(await page.evaluate(() => document.getElementById('update').hidden), true, 'update notice on the first start');
    const cdp = await context.newCDPSession(page);
    equal((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, [], 'installability errors');
    const manifest = JSON.parse((await cdp.send('Page.getAppManifest')).data);
    equal([manifest.name, manifest.display, manifest.icons.length > 0], ['多角形と角', 'standalone', true], 'manifest');
    await cdp.detach();
    await offline();
    await page.reload();
    await page.waitForSelector('html[data-started="true"]', { timeout: 15000 });
    equal(await page.textContent('[data-name="Command2"]'), '終了', 'Command2 offline');
    await helpOpens(page, 'the site offline');
    equal(page.errors, [], 'script errors');
  });
}, { engines: ['chromium'] });

test('site update: the new version is stored from the server, not from the HTTP cache, said in one line, and taken at the next start', async () => {
  const v1 = siteRelease(path.join(tmp, 'release-1'), 'aaaaaaaaaaaaaaa1');
  const v2 = siteRelease(path.join(tmp, 'release-2'), 'bbbbbbbbbbbbbbb2');
  let current = v1;
  await onServer(() => current, { cacheSeconds: 86400 }, async ({ context, origin, offline }) => {
    const url = origin + '/';
    let page = await profilePage(context);
    await started(page, url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    equal(await storeHolds(page, 'aaaaaaaaaaaaaaa1', 'aaaaaaaaaaaaaaa1'), true, 'first version stored');
    await page.close();

    // The school puts the new version on the server; a pupil starts the
    // applet (still the old version) and drags tip A while the new one is
    // fetched.
    current = v2;
    page = await profilePage(context);
    let navigations = 0;
    page.on('framenavigated', (frame) => { if (frame === page.mainFrame()) navigations += 1; });
    await started(page, url);
    equal(await page.evaluate(() => document.documentElement.dataset.release), 'aaaaaaaaaaaaaaa1', 'version at this start');
    await page.mouse.move(SURFACE.x + 400, SURFACE.y + 100);
    await page.mouse.down();
    await page.mouse.move(SURFACE.x + 380, SURFACE.y + 90);
    await page.mouse.up();
    const work = await shownSurface(page);
    await until(() => page.evaluate(async (version) => {
      const r = await navigator.serviceWorker.getRegistration();
      return !r.installing && (await caches.keys()).some((k) => k.endsWith(version));
    }, 'bbbbbbbbbbbbbbb2'), 15000);
    equal(await storeHolds(page, 'bbbbbbbbbbbbbbb2', 'bbbbbbbbbbbbbbb2'), true, 'the new store holds the new app.js');
    await page.waitForSelector('#update:not([hidden])', { timeout: 5000 });
    equal(await page.textContent('#update'), 'この教材の新しい版を用意しました。次に開いたときから使われます。', 'notice');
    const state = await page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return { waiting: !!r.waiting, controlled: !!navigator.serviceWorker.controller, release: document.documentElement.dataset.release };
    });
    equal(state, { waiting: true, controlled: true, release: 'aaaaaaaaaaaaaaa1' }, 'the new version waits');
    await page.waitForTimeout(500);
    equal(navigations, 1, 'navigations of the page');
    check((await shownSurface(page)).equals(work), 'the pupil\'s work changed');
    equal(page.errors, [], 'script errors');
    // Another window opened meanwhile is still the old version, and says so
    // at once.
    const other = await profilePage(context);
    await started(other, url);
    await other.waitForSelector('#update:not([hidden])', { timeout: 5000 });
    equal(await other.evaluate(() => document.documentElement.dataset.release), 'aaaaaaaaaaaaaaa1', 'version in another window');
    await other.close();
    await page.close();
    const states = await untilWaitingTakesOver(context, 10000);

    // The next start, with no network at all: the new version from its store.
    await offline();
    page = await profilePage(context);
    await started(page, url);
    equal(await page.evaluate(() => document.documentElement.dataset.release), 'bbbbbbbbbbbbbbb2',
      `version at the next start (the worker's versions then: ${states.join(', ')})`);
    equal((await stores(page)).filter((k) => k.endsWith('aaaaaaaaaaaaaaa1')), [], 'stores of the old version');
    equal(page.errors, [], 'script errors at the next start');
  });
}, { engines: ['chromium'] });

test('site update: two copies of the site in two folders of one server keep each other\'s offline stores', async () => {
  const root = path.join(tmp, 'two-sites');
  siteRelease(path.join(root, 'a'), 'aaaaaaaaaaaaaaaa');
  siteRelease(path.join(root, 'b'), 'bbbbbbbbbbbbbbbb');
  await onServer(root, {}, async ({ context, origin, offline }) => {
    let page = await profilePage(context);
    await started(page, origin + '/a/');
    await page.evaluate(() => navigator.serviceWorker.ready);
    // Stores as the earlier versions named them, whatever their folder:
    // one of each copy, told apart by the page each holds.
    await page.evaluate(async (origin) => {
      for (const [key, folder] of [['star-angles-0000000000000a00', '/a/'], ['star-angles-0000000000000b00', '/b/']]) {
        await (await caches.open(key)).put(origin + folder, new Response('an earlier version'));
      }
    }, origin);
    await page.close();
    page = await profilePage(context);
    await started(page, origin + '/b/');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await until(() => page.evaluate(() => caches.keys().then((k) => !k.includes('star-angles-0000000000000b00'))), 5000);
    const keys = (await stores(page)).sort();
    equal(keys.map((k) => [k.endsWith('aaaaaaaaaaaaaaaa'), k.endsWith('bbbbbbbbbbbbbbbb')]).filter(([a, b]) => a || b).length, 2,
      'stores of both copies: ' + keys);
    check(keys.includes('star-angles-0000000000000a00'), 'the earlier store of /a/ was removed by /b/: ' + keys);
    check(!keys.includes('star-angles-0000000000000b00'), 'the earlier store of /b/ is left: ' + keys);
    await page.close();
    await offline();
    for (const [folder, release] of [['/a/', 'aaaaaaaaaaaaaaaa'], ['/b/', 'bbbbbbbbbbbbbbbb']]) {
      page = await profilePage(context);
      await started(page, origin + folder);
      equal(await page.evaluate(() => document.documentElement.dataset.release), release, `${folder} offline`);
      equal(page.errors, [], `script errors of ${folder} offline`);
      await page.close();
    }
  });
}, { engines: ['chromium'] });

// ---- exit ----

test('exit: 終了 ends the applet at once, even in a mode, with nothing of it left running', async () => {
  const { context, page } = await openPage();
  await started(page);
  await page.click('[data-name="Command3"]');
  await page.click('[data-name="Command2"]');
  await page.waitForFunction(() => document.documentElement.dataset.ended === 'true', null, { timeout: 5000 })
    .catch(() => {});
  if (page.isClosed()) return;
  const state = await page.evaluate(() => ({
    text: document.getElementById('ended').textContent,
    stage: !!document.getElementById('stage'),
    hook: typeof window.starAngles,
  }));
  check(state.text.includes('終了'), 'the page does not say the applet ended: ' + state.text);
  equal([state.stage, state.hook], [false, 'undefined'], 'what is left of the applet');
  await page.mouse.click(300, 300);
  await page.keyboard.press('a');
  equal(page.errors, [], 'script errors after exit');
  await context.close();
});

// ---- pages that cannot start ----

test('faults: a browser without what the applet needs, or a damaged file, is told in one Japanese sentence', async () => {
  const damaged = path.join(tmp, 'damaged.html');
  const whole = fs.readFileSync(singleFile, 'utf8');
  // A browser too old for the applet: the sentence names what it lacks and
  // what to update, and nothing of the applet starts.
  const old = (name, init, lacks) => ({ name, url: singleUrl, init, want: [lacks, 'に対応していない', 'ブラウザー', '更新してください'], old: true });
  const cases = [
    old('no WebAssembly', 'delete window.WebAssembly;', 'WebAssembly'),
    old('no pointer events', 'delete window.PointerEvent;', 'Pointer Events'),
    old('no <dialog>', 'delete HTMLDialogElement.prototype.showModal;', 'dialog 要素'),
    old('no AbortController', 'delete window.AbortController;', 'AbortController'),
    { name: 'cut short', file: whole.slice(0, Math.floor(whole.length * 0.6)), want: ['壊れている'] },
    { name: 'WebAssembly damaged', file: whole.replace(/AGFzbQ[A-Za-z0-9+/]{4000}/, (m) => m.slice(0, 2000) + 'A'.repeat(2000)), want: ['壊れている'] },
  ];
  for (const c of cases) {
    if (c.file !== undefined) fs.writeFileSync(damaged, c.file);
    const { context, page } = await openPage({ init: c.init });
    await page.goto(c.file !== undefined ? pathToFileURL(damaged).href : c.url);
    await page.waitForSelector('#fault:not([hidden])', { timeout: 15000 });
    const text = await page.textContent('#fault');
    check(c.want.every((w) => text.includes(w)) && text.endsWith('。') && text.indexOf('。') === text.length - 1,
      `${c.name}: ${text}`);
    if (c.old) {
      await page.waitForFunction(() => document.readyState === 'complete');
      equal(await page.evaluate(() => [document.querySelectorAll('[data-name]').length, document.documentElement.dataset.started]),
        [0, undefined], `${c.name}: what started of the applet`);
      equal(page.errors, [], `${c.name}: script errors`);
    }
    await context.close();
  }
});

test('faults: the guard reads as ES5, so that any browser runs it, and the scripts after it as ES2017, which every browser with what the guard asks for reads', async () => {
  const acorn = await import('/usr/share/nodejs/acorn/dist/acorn.mjs');
  for (const [file, ecmaVersion] of [['guard.js', 5], ['app.js', 2017], ['star-angles.js', 2017], ['sw.js', 2017]]) {
    try {
      acorn.parse(fs.readFileSync(path.join(siteDir, file), 'utf8'), { ecmaVersion, sourceType: 'script' });
    } catch (e) {
      throw new Failure(`${file} is not ES${ecmaVersion === 5 ? 5 : ecmaVersion}: ${e.message}`);
    }
  }
}, { browser: false });

// ---- the build ----

test('build: the same sources, built again from another folder into another, give the same bytes: the single file, every file of the site, and so the name of the site\'s store', async () => {
  const root = path.resolve(here, '..', '..');
  const copy = path.join(tmp, 'source');
  const listed = execFileSync('git', ['-C', root, 'ls-files', '-z', '--cached', '--others', '--exclude-standard'], { encoding: 'utf8' });
  for (const file of listed.split('\0').filter(Boolean)) {
    const from = path.join(root, file);
    if (!fs.existsSync(from)) continue;
    fs.mkdirSync(path.dirname(path.join(copy, file)), { recursive: true });
    fs.copyFileSync(from, path.join(copy, file));
  }
  const out = path.join(tmp, 'rebuilt');
  try {
    execFileSync('bash', [path.join(copy, 'scripts', 'build-web'), out], { encoding: 'utf8', stdio: 'pipe' });
  } catch (e) {
    throw new Failure(`the second build failed: ${e.stderr || e.message}`);
  }
  const outputs = (dir) => ['star-angles.html', 'IPA_Font_License_Agreement_v1.0.txt',
    ...fs.readdirSync(path.join(dir, 'site'), { recursive: true }).map((f) => path.join('site', f))
      .filter((f) => fs.statSync(path.join(dir, f)).isFile())].sort();
  equal(outputs(out), outputs(webDir), 'files written');
  const differ = outputs(webDir).filter((f) => !fs.readFileSync(path.join(webDir, f)).equals(fs.readFileSync(path.join(out, f))));
  equal(differ, [], 'files whose bytes differ');
  const version = (dir) => /const VERSION = '([0-9a-f]{16})';/.exec(fs.readFileSync(path.join(dir, 'site', 'sw.js'), 'utf8'))[1];
  equal(version(out), version(webDir), 'version of the store');
}, { browser: false });

// ---- known faults ----

// Tests that fail in one engine because of a fault of the page there (not
// of the harness), while its fix is under way. A listed test still runs;
// its failure is reported as a known fault, and its passing fails the run,
// so that a fixed fault leaves this list.
const KNOWN_FAULTS = {
  chromium: {},
  firefox: {},
  webkit: {},
};

// ---- run ----

// One engine's tests, in this process: each line a result, the last the
// engine's counts and time.
async function runEngine(name) {
  const begun = Date.now();
  engine = name === NO_BROWSER ? { closePages() {}, close() {} } : await (await import(`./engines/${name}.mjs`)).launch({ tmp });
  const counts = { passed: 0, failed: 0, known: 0 };
  // A known fault of a test this engine no longer runs (renamed, or tied
  // elsewhere) would stay on the list unseen.
  for (const listed of Object.keys(KNOWN_FAULTS[name] || {})) {
    if (tests.some((t) => t.name === listed && t.engines.includes(name))) continue;
    counts.failed += 1;
    console.log(`FAIL ${listed}\n     listed as a known fault of ${name}, but no such test runs in ${name}`);
  }
  for (const t of tests) {
    if (!t.engines.includes(name) || (filter && !t.name.includes(filter))) continue;
    const known = (KNOWN_FAULTS[name] || {})[t.name];
    const t0 = Date.now();
    let error = null, timer = null;
    // Bounded too: a test that hangs fails, and the engine goes on with
    // the next once its pages are closed.
    const run = t.fn();
    run.catch(() => {});
    try {
      await Promise.race([run, new Promise((resolve, reject) => {
        timer = setTimeout(() => reject(new Failure(`no end after ${TEST_LIMIT_MS / 1000} s`)), TEST_LIMIT_MS);
      })]);
    } catch (e) {
      error = e instanceof Failure ? e.message : e.stack;
    }
    clearTimeout(timer);
    const ms = Date.now() - t0;
    if (known && error) {
      counts.known += 1;
      console.log(`known fault  ${t.name} (${ms} ms)\n     ${known}\n     ${error}`);
    } else if (known) {
      counts.failed += 1;
      console.log(`FAIL ${t.name} (${ms} ms)\n     passes, but is listed as a known fault of ${name}: take it off the list`);
    } else if (error) {
      counts.failed += 1;
      console.log(`FAIL ${t.name} (${ms} ms)\n     ${error}`);
    } else {
      counts.passed += 1;
      console.log(`ok   ${t.name} (${ms} ms)`);
    }
    await engine.closePages();
  }
  await engine.close();
  const seconds = ((Date.now() - begun) / 1000).toFixed(1);
  console.log(`${name}: ${counts.passed} passed, ${counts.failed} failed, ${counts.known} known faults, ${seconds} s`);
  return counts;
}

// Every engine, each in a process of its own (a browser that hangs or
// crashes takes only its own engine down), up to `jobs` at once, with
// each engine's lines printed together once it ends.
async function runAll() {
  // Chromium first: it has the most tests.
  const chosen = (process.env.STAR_WEB_ENGINES || [...ENGINES, NO_BROWSER].join(',')).split(',').filter(Boolean);
  for (const e of chosen) if (!ENGINES.includes(e) && e !== NO_BROWSER) throw new Error('no engine ' + e);
  // An engine none of whose tests the filter takes is not started.
  const queue = chosen.filter((e) => tests.some((t) => t.engines.includes(e) && (!filter || t.name.includes(filter))));
  if (!queue.length) {
    console.log(`browser tests: no test${filter ? ` named with "${filter}"` : ''}`);
    return 1;
  }
  const jobs = Math.max(1, Number(process.env.STAR_WEB_JOBS) || Math.min(queue.length, os.availableParallelism()));
  const totals = { passed: 0, failed: 0, known: 0 };
  const running = new Set();
  const report = (name, out, code) => {
    process.stdout.write(`---- ${name} ----\n${out}`);
    const m = new RegExp(`^${name}: (\\d+) passed, (\\d+) failed, (\\d+) known faults`, 'm').exec(out);
    if (m) {
      totals.passed += Number(m[1]);
      totals.failed += Number(m[2]);
      totals.known += Number(m[3]);
    }
    if (!m || (code !== 0 && m[2] === '0')) {
      totals.failed += 1;
      console.log(`${name}: ended with ${code === null ? 'a signal' : 'status ' + code}${m ? '' : ' before its counts'}`);
    }
  };
  const runOne = (name) => new Promise((resolve) => {
    // Its own process group: on a time-out the whole group, its browser
    // and drivers with it, is ended.
    const child = spawn(process.execPath, [fileURLToPath(import.meta.url), ...process.argv.slice(2)], {
      env: { ...process.env, STAR_WEB_ENGINE: name }, stdio: ['ignore', 'pipe', 'pipe'], detached: true,
    });
    let out = '';
    child.stdout.on('data', (d) => { out += d; });
    child.stderr.on('data', (d) => { out += d; });
    const entry = { name, child, output: () => out };
    running.add(entry);
    child.on('close', (code) => {
      running.delete(entry);
      report(name, out, code);
      resolve();
    });
  });
  // Every engine still running ended, with what it said so far, and the
  // run failed.
  const stopAll = (why, status) => {
    for (const { name, child, output } of running) {
      process.stdout.write(`---- ${name} ----\n${output()}${name}: ${why}\n`);
      child.removeAllListeners('close');
      // Its browser first (Puppeteer ends Firefox on SIGTERM), then the rest.
      try { process.kill(child.pid, 'SIGTERM'); } catch { /* gone */ }
      setTimeout(() => { try { process.kill(-child.pid, 'SIGKILL'); } catch { /* gone */ } }, 3000).unref();
    }
    console.log(`browser tests: ${why}`);
    setTimeout(() => process.exit(status), 3500);
  };
  // Bounded: an engine that hangs is ended, and the run fails.
  const deadline = setTimeout(() => stopAll('out of time', 1), TIME_LIMIT_MS);
  // Each engine has a process group of its own, which a Ctrl+C or a
  // SIGTERM to this one does not reach.
  for (const signal of ['SIGINT', 'SIGTERM']) process.once(signal, () => stopAll('stopped by ' + signal, 128 + os.constants.signals[signal]));
  await Promise.all(Array.from({ length: Math.min(jobs, queue.length) }, async () => {
    while (queue.length) await runOne(queue.shift());
  }));
  clearTimeout(deadline);
  if (totals.known) console.log(`browser tests: ${totals.known} known faults`);
  console.log(`browser: ${totals.passed} passed, ${totals.failed} failed`);
  return totals.failed;
}

// The whole browser stage, every engine, on two cores or more; and one test.
const TIME_LIMIT_MS = 360000;
const TEST_LIMIT_MS = 120000;
let failed;
if (ENGINE) {
  if (!ENGINES.includes(ENGINE) && ENGINE !== NO_BROWSER) throw new Error('no engine ' + ENGINE);
  failed = (await runEngine(ENGINE)).failed;
} else {
  failed = await runAll();
}
fs.rmSync(tmp, { recursive: true, force: true });
process.exit(failed ? 1 : 0);
