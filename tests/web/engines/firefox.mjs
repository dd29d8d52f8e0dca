// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's Firefox ESR, driven by Puppeteer over WebDriver BiDi: each page
// in a fresh browser context, given the tests' Playwright-style API.
// Mouse, keyboard, touch (a real touchscreen: touch pointer events),
// uncaught errors and printing to PDF are the engine's own.
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import { AdaptedPage, KEY_NAMES, splitChord } from './adapted-page.mjs';

export const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';

const key = (name) => KEY_NAMES[name] || name;

class FirefoxPage extends AdaptedPage {
  constructor(page, context) {
    super();
    this.page = page;
    this.ownContext = context;
    page.on('pageerror', (e) => this.errors.push(e.message));
    this.mouse = {
      move: (x, y) => page.mouse.move(x, y),
      down: (o = {}) => page.mouse.down({ button: o.button || 'left' }),
      up: (o = {}) => page.mouse.up({ button: o.button || 'left' }),
      click: (x, y, o = {}) => page.mouse.click(x, y, { button: o.button || 'left' }),
    };
    this.keyboard = {
      down: (k) => page.keyboard.down(key(k)),
      up: (k) => page.keyboard.up(key(k)),
      async press(chord) {
        const { modifiers, key: k } = splitChord(chord);
        for (const m of modifiers) await page.keyboard.down(key(m));
        await page.keyboard.press(key(k));
        for (const m of modifiers.reverse()) await page.keyboard.up(key(m));
      },
      type: (text) => page.keyboard.type(text),
    };
    this.touchscreen = {
      tap: (x, y) => page.touchscreen.tap(x, y),
      touchStart: (x, y) => page.touchscreen.touchStart(x, y),
      touchMove: (x, y) => page.touchscreen.touchMove(x, y),
      touchEnd: () => page.touchscreen.touchEnd(),
    };
  }

  context() { return this.ownContext; }
  goto(url) { return this.page.goto(url); }
  reload() { return this.page.reload(); }
  url() { return this.page.url(); }
  // Playwright's evaluate: a function with one argument, or an expression.
  evaluate(fn, arg) { return typeof fn === 'string' ? this.page.evaluate(fn) : this.page.evaluate(fn, arg); }
  setViewportSize({ width, height }) { return this.page.setViewport({ width, height, deviceScaleFactor: 1 }); }
  viewportSize() { const v = this.page.viewport(); return v && { width: v.width, height: v.height }; }
  isClosed() { return this.page.isClosed(); }
  close() { return this.page.close(); }
  screenshot(options = {}) { return this.page.screenshot(options); }
  // Puppeteer gives Firefox its default paper, Letter, in inches where
  // centimetres are meant (a sheet of 11 x 8.5 cm); named, Letter is right.
  pdf(options = {}) { return this.page.pdf({ format: 'letter', ...options }); }
}

export async function launch({ tmp }) {
  const userDataDir = fs.mkdtempSync(path.join(tmp, 'firefox-'));
  const browser = await puppeteer.launch({ browser: 'firefox', executablePath: FIREFOX, headless: true, userDataDir });
  const contexts = new Set();
  return {
    name: 'firefox',
    browser,
    async openPage(options = {}) {
      const inner = await browser.createBrowserContext();
      const context = { close: async () => { contexts.delete(context); await inner.close(); } };
      contexts.add(context);
      const page = await inner.newPage();
      const { width, height } = options.viewport || { width: 1024, height: 687 };
      await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: options.hasTouch || false });
      if (options.blockNetwork) {
        await page.setRequestInterception(true);
        page.on('request', (request) => {
          const url = request.url();
          if (url.startsWith('file:') || url.startsWith('data:')) return request.continue();
          options.blocked.push(url);
          return request.abort();
        });
      }
      if (options.init) await page.evaluateOnNewDocument(options.init);
      return { context, page: new FirefoxPage(page, context) };
    },
    async closePages() {
      for (const c of [...contexts]) await c.close();
    },
    close: () => browser.close(),
  };
}
