// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's Chromium, driven by Playwright: the tests' page is Playwright's
// own, each in a fresh browser context, with the finger's press, move and
// release of the touchscreen added through the DevTools protocol.
import { chromium } from 'playwright-core';

export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
// As root (a CI container) Chromium runs without its sandbox; a container's
// small /dev/shm is not used for its shared memory.
export const BROWSER_ARGS = ['--disable-dev-shm-usage', ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])];

// One finger on the page's touchscreen, with the names Puppeteer gives
// them: touchStart(x, y), touchMove(x, y), touchEnd().
export function addTouch(page) {
  let cdp = null;
  const send = async (type, x, y) => {
    if (!cdp) cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 1, radiusY: 1 }],
    });
  };
  page.touchscreen.touchStart = (x, y) => send('touchStart', x, y);
  page.touchscreen.touchMove = (x, y) => send('touchMove', x, y);
  page.touchscreen.touchEnd = () => send('touchEnd');
}

export async function launch() {
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: BROWSER_ARGS });
  return {
    name: 'chromium',
    browser,
    async openPage(options = {}) {
      const context = await browser.newContext({
        viewport: options.viewport || { width: 1024, height: 687 },
        deviceScaleFactor: options.deviceScaleFactor || 1,
        isMobile: options.isMobile || false,
        hasTouch: options.hasTouch || false,
        serviceWorkers: options.serviceWorkers || 'block',
      });
      if (options.blockNetwork) {
        await context.route('**/*', (route) => {
          const url = route.request().url();
          if (url.startsWith('file:') || url.startsWith('data:')) return route.continue();
          options.blocked.push(url);
          return route.abort();
        });
      }
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(e.message));
      if (options.init) await page.addInitScript(options.init);
      page.errors = errors;
      addTouch(page);
      return { context, page };
    },
    async closePages() {
      for (const c of browser.contexts()) await c.close();
    },
    close: () => browser.close(),
  };
}
