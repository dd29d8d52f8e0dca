// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's WebKitGTK: its MiniBrowser driven by WebKitWebDriver (classic
// WebDriver over HTTP) on an X server of its own (Xvfb), given the tests'
// Playwright-style API. Each page is a WebDriver session of its own, with
// a driver of its own (a driver holds one session at a time).
//
// What WebDriver lacks is built here or refused plainly:
// - A script before the page's own (init), the page's uncaught errors and
//   a page without the network: a page from a file is opened as a copy
//   with a first script that keeps the errors and runs init, after a
//   content policy that refuses every network address and tells which;
//   what it kept is fetched after every command.
// - The window's size is the viewport's plus the browser's toolbar,
//   measured once per session.
// - Touch input arrives as a mouse's, and there is no print to PDF: both
//   throw, so that a test that needs them names its engines.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { AdaptedPage, KEY_NAMES, splitChord } from './adapted-page.mjs';

// The MiniBrowser that libwebkit2gtk-4.1 ships (its folder names the
// machine's architecture).
function miniBrowser() {
  if (process.env.MINIBROWSER) return process.env.MINIBROWSER;
  const files = execFileSync('dpkg', ['-L', 'libwebkit2gtk-4.1-0'], { encoding: 'utf8' }).split('\n');
  const found = files.find((f) => f.endsWith('/MiniBrowser'));
  if (!found) throw new Error('libwebkit2gtk-4.1-0 ships no MiniBrowser');
  return found;
}

// WebDriver's code points of the keys that are not characters.
const WEBDRIVER_KEYS = {
  Backspace: '\uE003', Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
  Escape: '\uE00C', PageUp: '\uE00E', PageDown: '\uE00F', End: '\uE010', Home: '\uE011',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', Delete: '\uE017', Meta: '\uE03D',
  ...Object.fromEntries(Array.from({ length: 12 }, (_, i) => [`F${i + 1}`, String.fromCharCode(0xe031 + i)])),
};
const keyValue = (name) => {
  const key = KEY_NAMES[name] || name;
  return WEBDRIVER_KEYS[key] || key;
};
const BUTTONS = { left: 0, middle: 1, right: 2 };

// The first script of a page from a file: its uncaught errors kept for the
// harness (WebKit gives the message of an error in a page from a file as
// "Script error." alone), and the requests its policy refused.
const collector = `(function () {
  var kept = window.__testErrors = [], refused = window.__testRefused = [];
  addEventListener('error', function (e) { kept.push(e.error && e.error.message || e.message); });
  addEventListener('unhandledrejection', function (e) { kept.push(String(e.reason && e.reason.message || e.reason)); });
  document.addEventListener('securitypolicyviolation', function (e) { refused.push(e.blockedURI); });
})();`;
// What the collector has kept since it was last asked, as [errors, refused].
const HARVEST = 'window.__testErrors ? [window.__testErrors.splice(0), window.__testRefused.splice(0)] : [[], []]';
// Without the network: a policy that lets the page load what a file holds
// (its own file, data: and blob: addresses, its inline scripts, styles and
// WebAssembly) and refuses any other address, each refusal an event.
const OFFLINE_POLICY = '<meta http-equiv="Content-Security-Policy" content="default-src file: data: blob: \'unsafe-inline\' \'unsafe-eval\' \'wasm-unsafe-eval\'">';

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class WebDriverError extends Error {}

// One WebKitWebDriver with one session, the driver and its browser in a
// process group of their own, ended together.
class Session {
  // A driver on a free port with a session of the MiniBrowser. A driver
  // that finds its port taken since it was picked ends at once; a browser
  // that does not answer its driver in time (rarely, on a busy machine) is
  // ended: either is tried again.
  static async start(display, binary) {
    let failure = '';
    for (let attempt = 1; attempt <= 3; ++attempt) {
      const port = await freePort();
      const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
        env: { ...process.env, DISPLAY: display }, stdio: ['ignore', 'ignore', 'pipe'], detached: true,
      });
      let log = '';
      driver.stderr.on('data', (d) => { log += d; });
      const s = new Session(driver, `http://127.0.0.1:${port}`);
      try {
        await s.listening();
        const created = await s.send('POST', '/session', {
          capabilities: {
            alwaysMatch: {
              browserName: 'MiniBrowser',
              // Without --automation the MiniBrowser never answers the driver.
              'webkitgtk:browserOptions': { binary, args: ['--automation'] },
            },
          },
        }, 30000);
        s.id = created.sessionId;
        await s.send('POST', s.at('/timeouts'), { script: 60000, pageLoad: 30000 });
        return s;
      } catch (e) {
        failure = `${e.message} ${log}`;
        await s.end();
      }
    }
    throw new Error('WebKitGTK: no session: ' + failure);
  }

  constructor(driver, base) {
    this.driver = driver;
    this.base = base;
    this.id = null;
  }

  async listening() {
    for (const until = Date.now() + 10000; ;) {
      if (this.driver.exitCode !== null || this.driver.signalCode !== null) throw new Error('WebKitWebDriver ended');
      if (Date.now() > until) throw new Error('WebKitWebDriver does not listen');
      try {
        if ((await this.send('GET', '/status', undefined, 2000)).ready !== undefined) return;
      } catch { /* not listening yet */ }
      await sleep(20);
    }
  }

  at(p) { return `/session/${this.id}${p}`; }

  // A command, bounded in time: a browser that stops answering fails the
  // test instead of holding up the run.
  async send(method, p, body, ms = 90000) {
    let response;
    try {
      response = await fetch(this.base + p, {
        method, headers: { 'content-type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
        signal: AbortSignal.timeout(ms),
      });
    } catch (e) {
      throw new WebDriverError(`${method} ${p}: ${e.name === 'TimeoutError' ? `no answer in ${ms} ms` : e.message}`);
    }
    const json = await response.json();
    if (!response.ok) throw new WebDriverError(`${json.value.error}: ${json.value.message}`);
    return json.value;
  }

  async end() {
    try {
      if (this.id) await this.send('DELETE', this.at(''), undefined, 10000);
    } catch { /* the browser is gone already, or hangs */ }
    try { process.kill(-this.driver.pid, 'SIGKILL'); } catch { /* ended already */ }
  }
}

class WebKitPage extends AdaptedPage {
  constructor(session, context, { init, copies, blocked }) {
    super();
    this.session = session;
    this.ownContext = context;
    this.init = init;
    this.blocked = blocked;
    this.copies = copies;
    this.closed = false;
    this.asked = 'about:blank';
    const act = (actions) => this.perform([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }]);
    // Whole CSS pixels: WebKit drops a fraction.
    const move = (x, y) => ({ type: 'pointerMove', x: Math.round(x), y: Math.round(y), duration: 0, origin: 'viewport' });
    this.mouse = {
      move: (x, y) => act([move(x, y)]),
      down: (o = {}) => act([{ type: 'pointerDown', button: BUTTONS[o.button || 'left'] }]),
      up: (o = {}) => act([{ type: 'pointerUp', button: BUTTONS[o.button || 'left'] }]),
      click: (x, y, o = {}) => {
        const button = BUTTONS[o.button || 'left'];
        return act([move(x, y), { type: 'pointerDown', button }, { type: 'pointerUp', button }]);
      },
    };
    const keys = (actions) => this.perform([{ type: 'key', id: 'keyboard', actions }]);
    this.keyboard = {
      down: (k) => keys([{ type: 'keyDown', value: keyValue(k) }]),
      up: (k) => keys([{ type: 'keyUp', value: keyValue(k) }]),
      press: (chord) => {
        const { modifiers, key } = splitChord(chord);
        const held = modifiers.map(keyValue), value = keyValue(key);
        return keys([...held.map((v) => ({ type: 'keyDown', value: v })), { type: 'keyDown', value }, { type: 'keyUp', value },
          ...held.reverse().map((v) => ({ type: 'keyUp', value: v }))]);
      },
      type: (text) => keys([...text].flatMap((c) => [{ type: 'keyDown', value: c }, { type: 'keyUp', value: c }])),
    };
    const noTouch = () => {
      throw new Error("WebKitGTK's WebDriver gives touch actions as a mouse's: tie this test to chromium and firefox");
    };
    this.touchscreen = { tap: noTouch, touchStart: noTouch, touchMove: noTouch, touchEnd: noTouch };
  }

  context() { return this.ownContext; }

  // Input actions, then the errors they caused.
  async perform(actions) {
    await this.session.send('POST', this.session.at('/actions'), { actions });
    await this.collectErrors();
  }

  async collectErrors() {
    try {
      this.keep(await this.session.send('POST', this.session.at('/execute/sync'), { script: `return ${HARVEST};`, args: [] }));
    } catch { /* no document to ask (closed, or between two) */ }
  }

  keep([errors, refused]) {
    this.errors.push(...errors);
    if (this.blocked) this.blocked.push(...refused);
  }

  // Playwright's evaluate: a function with one argument, or an expression;
  // a promise is awaited in the page.
  async evaluate(fn, arg) {
    const run = typeof fn === 'string' ? '(0, eval)(arguments[0])' : `(${fn})(arguments[0])`;
    const script = `return Promise.resolve(${run}).then(function (v) { return [v, ${HARVEST}]; });`;
    const args = typeof fn === 'string' ? [fn] : arg === undefined ? [] : [arg];
    let value, kept;
    try {
      [value, kept] = await this.session.send('POST', this.session.at('/execute/sync'), { script, args });
    } catch (e) {
      await this.collectErrors();
      throw e;
    }
    this.keep(kept);
    return value === null ? undefined : value;
  }

  // A page from a file opens as a copy beside none of its own files, with
  // the collector and the init script first (and the offline policy before
  // them); any other address as it is, the collector added once it has
  // loaded.
  async goto(url) {
    this.asked = url;
    let target = url;
    if (url.startsWith('file:')) {
      const html = fs.readFileSync(fileURLToPath(url), 'utf8');
      const first = `${this.blocked ? OFFLINE_POLICY : ''}<script>${collector}\n${this.init || ''}</script>`;
      const head = /<meta charset[^>]*>|<head[^>]*>/i.exec(html);
      const at = head ? head.index + head[0].length : 0;
      const dir = fs.mkdtempSync(path.join(this.copies, 'page-'));
      const copy = path.join(dir, path.basename(fileURLToPath(url)));
      fs.writeFileSync(copy, html.slice(0, at) + first + html.slice(at));
      target = pathToFileURL(copy).href;
    } else if (this.init || this.blocked) {
      throw new Error('WebKitGTK: a script before the page\'s own, or no network, needs a page from a file');
    }
    await this.session.send('POST', this.session.at('/url'), { url: target });
    if (!url.startsWith('file:')) await this.session.send('POST', this.session.at('/execute/sync'), { script: collector, args: [] });
  }

  async reload() {
    await this.session.send('POST', this.session.at('/refresh'), {});
  }

  // The address the test asked for (a file's copy stands for the file).
  url() { return this.asked; }

  // The window is the viewport and the browser's toolbar (38 px) with any
  // border, measured as they are. The window takes its size a moment later,
  // the more so on a busy machine: once the viewport has settled at another
  // size, the toolbar is measured again and the size asked again.
  async setViewportSize({ width, height }) {
    const inner = () => this.evaluate(() => [innerWidth, innerHeight]);
    const rect = () => this.session.send('GET', this.session.at('/window/rect'));
    const until = Date.now() + 15000;
    let chrome = this.chrome;
    if (!chrome) {
      const [r, [w, h]] = [await rect(), await inner()];
      chrome = [r.width - w, r.height - h];
    }
    for (;;) {
      await this.session.send('POST', this.session.at('/window/rect'), { width: width + chrome[0], height: height + chrome[1] });
      let last = null;
      for (let same = 0; same < 10; await sleep(30)) {
        const now = await inner();
        if (now[0] === width && now[1] === height) {
          this.chrome = chrome;
          this.viewport = { width, height };
          return;
        }
        if (Date.now() > until) throw new Error(`WebKitGTK: viewport ${now.join('x')} for ${width}x${height}`);
        same = last && now[0] === last[0] && now[1] === last[1] ? same + 1 : 0;
        last = now;
      }
      const r = await rect();
      chrome = [r.width - last[0], r.height - last[1]];
    }
  }

  viewportSize() { return this.viewport; }

  async isClosed() {
    if (this.closed) return true;
    try {
      await this.session.send('GET', this.session.at('/window'));
      return false;
    } catch {
      return true;
    }
  }

  async screenshot({ path: file } = {}) {
    const png = Buffer.from(await this.session.send('GET', this.session.at('/screenshot')), 'base64');
    if (file) fs.writeFileSync(file, png);
    return png;
  }

  pdf() {
    throw new Error("WebKitGTK's WebDriver cannot print: tie this test to chromium and firefox");
  }

  async close() {
    this.closed = true;
    await this.session.end();
  }
}

// An X server of its own, on a display it picks itself.
async function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '2600x1800x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  let log = '';
  xvfb.stderr.on('data', (d) => { log += d; });
  const display = await new Promise((resolve, reject) => {
    let s = '';
    xvfb.stdio[3].on('data', (d) => {
      s += d;
      if (s.includes('\n')) resolve(':' + s.trim());
    });
    xvfb.on('exit', () => reject(new Error('Xvfb did not start: ' + log)));
  });
  return { xvfb, display };
}

export async function launch({ tmp }) {
  const binary = miniBrowser();
  const { xvfb, display } = await startXvfb();
  const copies = fs.mkdtempSync(path.join(tmp, 'webkit-'));
  const pages = new Set();
  return {
    name: 'webkit',
    async openPage(options = {}) {
      const session = await Session.start(display, binary);
      const context = {
        close: async () => {
          pages.delete(context);
          await page.close();
        },
      };
      const page = new WebKitPage(session, context,
        { init: options.init, copies, blocked: options.blockNetwork ? options.blocked : null });
      pages.add(context);
      await page.setViewportSize(options.viewport || { width: 1024, height: 687 });
      return { context, page };
    },
    async closePages() {
      for (const c of [...pages]) await c.close();
    },
    async close() {
      await this.closePages();
      xvfb.kill();
    },
  };
}
