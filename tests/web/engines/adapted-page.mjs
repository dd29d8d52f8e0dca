// SPDX-License-Identifier: GPL-3.0-or-later
// The part of Playwright's page API that the browser tests use, for an
// engine driven by another protocol. A subclass supplies evaluate(), the
// mouse and the keyboard (and touchscreen and pdf where its engine has
// them); the selector helpers, the waits and the print media are built here
// on those, the same for every such engine.

// Playwright's names of the keys the tests press, as key values.
export const KEY_NAMES = {
  Space: ' ', Enter: 'Enter', Escape: 'Escape', Tab: 'Tab', Backspace: 'Backspace', Delete: 'Delete',
  ArrowLeft: 'ArrowLeft', ArrowRight: 'ArrowRight', ArrowUp: 'ArrowUp', ArrowDown: 'ArrowDown',
  Home: 'Home', End: 'End', PageUp: 'PageUp', PageDown: 'PageDown',
  Control: 'Control', Shift: 'Shift', Alt: 'Alt', Meta: 'Meta', ControlOrMeta: 'Control',
  F1: 'F1', F2: 'F2', F3: 'F3', F4: 'F4', F5: 'F5', F6: 'F6', F7: 'F7', F8: 'F8', F9: 'F9', F10: 'F10', F11: 'F11', F12: 'F12',
};

// "Control+Shift+p" as the keys held and the key pressed.
export function splitChord(chord) {
  const parts = chord === '+' ? ['+'] : chord.split(/\+(?!$)/);
  return { modifiers: parts.slice(0, -1), key: parts[parts.length - 1] };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export class AdaptedPage {
  constructor() {
    // Uncaught script errors of the page, in the order they came.
    this.errors = [];
  }

  // Polls fn(arg) in the page until it is truthy; Playwright's timeout
  // error when it stays false.
  async waitForFunction(fn, arg, { timeout = 30000 } = {}) {
    const until = Date.now() + timeout;
    for (;;) {
      let value;
      try {
        value = await this.evaluate(fn, arg);
      } catch (e) {
        // A page in the middle of a navigation has no document to ask; a
        // closed one never will.
        if (Date.now() > until || (await this.isClosed())) throw e;
      }
      if (value) return value;
      if (Date.now() > until) throw new Error(`Timeout ${timeout}ms exceeded waiting for ${String(fn).slice(0, 80)}`);
      await sleep(25);
    }
  }

  // Waits, as Playwright's default does, until an element matching the
  // selector is there and shows.
  waitForSelector(selector, { timeout = 30000 } = {}) {
    return this.waitForFunction((sel) => {
      const el = document.querySelector(sel);
      if (!el) return false;
      if (el === document.documentElement) return true;
      const style = getComputedStyle(el);
      return style.visibility !== 'hidden' && el.getClientRects().length > 0;
    }, selector, { timeout });
  }

  waitForTimeout(ms) { return sleep(ms); }

  // Waits for the document's load ('load') or its parsing ('domcontentloaded').
  waitForLoadState(state = 'load', { timeout = 30000 } = {}) {
    return this.waitForFunction((st) => document.readyState === 'complete' || (st === 'domcontentloaded' && document.readyState === 'interactive'),
      state, { timeout });
  }

  // The centre of the element's box, once it shows and nothing else covers
  // it there (as Playwright waits before it clicks).
  async centreOf(selector, { timeout = 30000 } = {}) {
    await this.waitForSelector(selector, { timeout });
    return this.waitForFunction((sel) => {
      const el = document.querySelector(sel);
      const r = el.getBoundingClientRect();
      const x = r.left + r.width / 2, y = r.top + r.height / 2;
      const hit = document.elementFromPoint(x, y);
      return hit && (hit === el || el.contains(hit) || (hit.control && hit.control === el)) ? [x, y] : null;
    }, selector, { timeout });
  }

  async click(selector) {
    const [x, y] = await this.centreOf(selector);
    await this.mouse.click(x, y);
  }

  async focus(selector) {
    await this.waitForSelector(selector);
    await this.evaluate((sel) => document.querySelector(sel).focus(), selector);
  }

  // As Playwright's fill: the field focused, its whole text replaced, one
  // input event.
  async fill(selector, value) {
    await this.waitForSelector(selector);
    await this.evaluate(([sel, v]) => {
      const el = document.querySelector(sel);
      el.focus();
      el.value = v;
      el.dispatchEvent(new Event('input', { bubbles: true }));
    }, [selector, value]);
  }

  textContent(selector) {
    return this.evaluate((sel) => {
      const el = document.querySelector(sel);
      if (!el) throw new Error('no element ' + sel);
      return el.textContent;
    }, selector);
  }

  getAttribute(selector, name) {
    return this.evaluate(([sel, n]) => {
      const el = document.querySelector(sel);
      if (!el) throw new Error('no element ' + sel);
      return el.getAttribute(n);
    }, [selector, name]);
  }

  // Neither engine's protocol switches the media type, so the page's style
  // rules are switched instead: the print rules apply, the screen rules do
  // not. A page that computes its style from matchMedia would not see it.
  async emulateMedia({ media }) {
    if (media !== 'print' && media !== 'screen') throw new Error('emulateMedia: only print and screen');
    await this.evaluate((to) => {
      const other = to === 'print' ? 'screen' : 'print';
      const walk = (rules) => {
        for (const rule of rules) {
          if (!rule.media) continue;
          // The original query is kept beside the rule, to switch back.
          if (rule.originalMedia === undefined) rule.originalMedia = rule.media.mediaText;
          const original = rule.originalMedia;
          if (original.includes(to)) rule.media.mediaText = 'all';
          else if (original.includes(other)) rule.media.mediaText = 'not all';
          if (rule.cssRules) walk(rule.cssRules);
        }
      };
      for (const sheet of document.styleSheets) walk(sheet.cssRules);
    }, media);
  }
}
