// SPDX-License-Identifier: GPL-3.0-or-later
// The applet's window in a web page: one HTML element per control of Form1
// (compiled to WebAssembly, web/web_binding.cpp), made in the order the
// controls lie on each other, each following its control's changes; the
// drawing surface as three canvases (the persistent image, copied from
// WebAssembly memory one repaint run at a time; the overlay lines, drawn
// in WebAssembly as the desktop draws them; and what
// only the screen shows, the eraser cursor and the focus frame); pointer
// and key input handed to the handlers; the name dialog, printing and exit.
// Nothing of the applet's own rules is here: the page only shows and
// forwards.
'use strict';

window.StarAnglesBoot = true;

(function () {
  const DAMAGED = 'この教材のファイルが壊れているため、開くことができません。';
  const ENDED = '教材を終了しました。このページは閉じてかまいません。';
  const UPDATE_READY = 'この教材の新しい版を用意しました。次に開いたときから使われます。';

  // Change masks of the controls (window/toolkit.h).
  const CAPTION = 1, GEOMETRY = 2, VISIBLE = 4, ENABLED = 8, FONT = 16, VALUE = 32, SURFACE = 64, COLORS = 128;
  const ALL = CAPTION | GEOMETRY | VISIBLE | ENABLED | FONT | VALUE | COLORS;
  // Kinds and flags of web_kind and web_flags.
  const LABEL = 0, BUTTON = 1, CHECK = 2, OPTION = 3, GAMEN = 4;
  const F_VISIBLE = 1, F_ENABLED = 2, F_CHECKED = 4, F_RIGHT = 8, F_HAS_TEXT = 16, F_SHOWS_MODE = 32,
        F_BOLD = 64, F_FALLBACK = 128;
  // Keys (window/keys.h).
  const KEY_OTHER = 0, KEY_LEFT = 0x100, KEY_RIGHT = 0x101, KEY_UP = 0x102, KEY_DOWN = 0x103;
  const ARROWS = { ArrowLeft: KEY_LEFT, ArrowRight: KEY_RIGHT, ArrowUp: KEY_UP, ArrowDown: KEY_DOWN };

  // The layout's fonts by their Windows names: the web fonts shipped in the
  // page. A text that may hold any character (the pupil's name) falls back
  // to the device's own Japanese fonts.
  const FAMILIES = { 'ＭＳ Ｐゴシック': '"Star P Gothic"', 'ＭＳ Ｐ明朝': '"Star Mincho"' };
  const DEVICE_FONTS = '"Hiragino Kaku Gothic ProN", "Yu Gothic", Meiryo, "Noto Sans CJK JP", "Noto Sans JP", sans-serif';

  function fault(text) {
    const p = document.getElementById('fault');
    if (p) {
      p.textContent = text;
      p.hidden = false;
    }
    const stage = document.getElementById('stage');
    if (stage) stage.remove();
  }

  function cssFont(family, pixelSize, bold, fallback) {
    const face = FAMILIES[family] || DEVICE_FONTS;
    return (bold ? 'bold ' : '') + pixelSize + 'px ' + face + (fallback ? ', ' + DEVICE_FONTS : '');
  }

  function color(rgb) {
    return '#' + (rgb & 0xffffff).toString(16).padStart(6, '0');
  }

  class Page {
    constructor(Module) {
      this.M = Module;
      this.E = {};
      for (const name of Object.keys(Module)) {
        if (name.startsWith('_web_')) this.E[name.slice(5)] = Module[name];
      }
      this.events = new AbortController();
      this.measureCanvas = document.createElement('canvas').getContext('2d');
      this.measured = new Map();
      this.scratch = Module._malloc(64);
      this.flushPending = false;
      this.frameRequested = false;
      this.frame = 0;
      this.prints = 0;
      this.ended = false;
      this.els = [];
      this.cache = [];
      this.fit = { scale: 1, left: 0, top: 0, natural: true };
    }

    // ---- what the host asks of the page (Module.host) ----

    hostInterface() {
      const page = this;
      return {
        measure(family, pixelSize, bold, stretch, fallback, text, length, count, out) {
          page.measure(family, pixelSize, bold, stretch, fallback, text, length, count, out);
        },
        changed(id, what) { page.changed(id, what); },
        print(name) { page.print(name); },
        exit() { page.exit(); },
        title(t) { document.title = t; },
        valuesTold() { page.describeSurface(); },
      };
    }

    measure(familyPtr, pixelSize, bold, stretch, fallback, textPtr, length, count, out) {
      const M = this.M;
      const family = M.UTF8ToString(familyPtr);
      let text = '';
      const u16 = M.HEAPU16;
      for (let i = 0; i < length; ++i) text += String.fromCharCode(u16[(textPtr >> 1) + i]);
      const f64 = M.HEAPF64;
      const base = out >> 3;
      // The same text in the same font measures the same: the readouts come
      // back to their values again and again during a drag.
      const key = family + '\u0000' + pixelSize + ' ' + bold + ' ' + stretch + ' ' + fallback + ' ' + count + '\u0000' + text;
      const known = this.measured.get(key);
      if (known) {
        f64.set(known, base);
        return;
      }
      const ctx = this.measureCanvas;
      const font = cssFont(family, pixelSize, bold, fallback);
      // Setting a canvas's font parses it: only when it changes.
      if (font !== this.measureFont) {
        ctx.font = font;
        this.measureFont = font;
      }
      const k = stretch / 100;
      const lines = count > 0 ? text.split('\n') : [];
      const m0 = ctx.measureText('');
      f64[base] = Math.round(m0.fontBoundingBoxAscent) + Math.round(m0.fontBoundingBoxDescent);
      f64[base + 1] = 0;
      for (let i = 0; i < count; ++i) {
        const line = lines[i] || '';
        const m = ctx.measureText(line);
        const hasInk = /\S/.test(line);
        f64[base + 2 + 3 * i] = m.width * k;
        f64[base + 3 + 3 * i] = hasInk ? -m.actualBoundingBoxLeft * k : 0;
        f64[base + 4 + 3 * i] = hasInk ? m.actualBoundingBoxRight * k : 0;
      }
      if (this.measured.size > 4096) this.measured.clear();
      this.measured.set(key, f64.slice(base, base + 2 + 3 * count));
    }

    // ---- the elements ----

    build() {
      const E = this.E, app = this.app;
      const stage = document.getElementById('stage');
      this.stage = stage;
      const n = E.count(app);
      for (let id = 0; id < n; ++id) {
        const kind = E.kind(app, id);
        const parentId = E.parent(app, id);
        const parent = parentId >= 0 ? this.els[parentId].inner : stage;
        const name = this.M.UTF8ToString(E.name(app, id));
        const el = this.make(kind, id);
        el.root.dataset.name = name;
        const spoken = this.M.UTF8ToString(E.accessible_name(app, id));
        if (spoken) (el.input || el.root).setAttribute('aria-label', spoken);
        parent.appendChild(el.root);
        this.els[id] = el;
        this.cache[id] = {};
        this.sync(id);
      }
      this.fitToViewport();
    }

    make(kind, id) {
      const signal = this.events.signal;
      if (kind === BUTTON) {
        const b = document.createElement('button');
        b.type = 'button';
        b.className = 'button';
        b.addEventListener('click', () => this.click(id), { signal });
        return { kind, root: b, input: b };
      }
      if (kind === CHECK || kind === OPTION) {
        const root = document.createElement('label');
        root.className = kind === CHECK ? 'box check' : 'box option';
        const input = document.createElement('input');
        // No name: the window's one group of options is the applet's own,
        // not the browser's.
        input.type = kind === CHECK ? 'checkbox' : 'radio';
        const caption = document.createElement('span');
        root.append(input, caption);
        input.addEventListener('click', () => {
          this.click(id);
          this.sync(id);
        }, { signal });
        return { kind, root, input, caption };
      }
      if (kind === GAMEN) return this.makeSurface(id);
      const root = document.createElement('div');
      root.className = 'label';
      const text = document.createElement('span');
      root.appendChild(text);
      return { kind: LABEL, root, text };
    }

    makeSurface(id) {
      const root = document.createElement('div');
      root.className = 'gamen';
      root.tabIndex = 0;
      root.setAttribute('role', 'img');
      const layers = ['surface', 'lines', 'screen-only'].map((cls) => {
        const c = document.createElement('canvas');
        c.className = cls;
        root.appendChild(c);
        return c;
      });
      this.surfaceCanvas = layers[0];
      this.linesCanvas = layers[1];
      this.screenCanvas = layers[2];
      this.gamenId = id;
      this.listenSurface(root);
      return { kind: GAMEN, root, inner: root };
    }

    // Brings the element of control `id` up to the control's state, writing
    // only what differs from what it shows.
    sync(id, what = ALL) {
      const E = this.E, app = this.app, M = this.M, el = this.els[id], seen = this.cache[id];
      E.state(app, id, this.scratch);
      const s = M.HEAP32.subarray(this.scratch >> 2, (this.scratch >> 2) + 8);
      const flags = E.flags(app, id);
      // Strings are read only when they may have changed.
      const caption = what & CAPTION ? M.UTF8ToString(E.caption(app, id)) : seen.caption;
      if (what & FONT) seen.family = M.UTF8ToString(E.family(app, id));
      const family = seen.family;
      const root = el.root;
      const set = (key, value, apply) => {
        if (seen[key] !== value) {
          seen[key] = value;
          apply(value);
        }
      };
      set('x', s[0], (v) => { root.style.left = v + 'px'; });
      set('y', s[1], (v) => { root.style.top = v + 'px'; });
      set('w', s[2], (v) => { root.style.width = v + 'px'; });
      set('h', s[3], (v) => { root.style.height = v + 'px'; });
      set('visible', (flags & F_VISIBLE) !== 0, (v) => { root.hidden = !v; });
      const enabled = (flags & F_ENABLED) !== 0;
      set('enabled', enabled, (v) => {
        if (el.input) el.input.disabled = !v;
        root.classList.toggle('disabled', !v);
      });
      const bold = (flags & F_BOLD) !== 0;
      set('font', cssFont(family, s[6], bold, (flags & F_FALLBACK) !== 0), (v) => { root.style.font = v; });
      if (el.kind === GAMEN) {
        set('gamenSize', s[2] + 'x' + s[3], () => this.sizeSurface(s[2], s[3]));
        return;
      }
      set('background', s[4], (v) => { if (el.kind !== BUTTON) root.style.backgroundColor = color(v); });
      set('text', (flags & F_HAS_TEXT) ? s[5] : -1, (v) => { root.style.color = v < 0 ? '' : color(v); });
      if (el.kind === BUTTON) {
        set('caption', caption, (v) => { root.textContent = v; });
        if (flags & F_SHOWS_MODE) set('pressed', bold, (v) => root.setAttribute('aria-pressed', String(v)));
      } else if (el.kind === CHECK || el.kind === OPTION) {
        set('caption', caption, (v) => { el.caption.textContent = v; });
        const checked = (flags & F_CHECKED) !== 0;
        // The input may have turned itself over on a click: always set.
        el.input.checked = checked;
        seen.checked = checked;
      } else {
        set('caption', caption, (v) => { el.text.textContent = v; });
        set('right', (flags & F_RIGHT) !== 0, (v) => { root.classList.toggle('right', v); });
        // Condensed text: the label's box is the condensed width.
        set('stretch', s[7], (v) => {
          el.text.style.transform = v === 100 ? '' : 'scaleX(' + v / 100 + ')';
        });
        set('lineHeight', s[6] + family + bold, () => {
          const ctx = this.measureCanvas;
          ctx.font = cssFont(family, s[6], bold, false);
          this.measureFont = null;
          const m = ctx.measureText('');
          root.style.lineHeight = (Math.round(m.fontBoundingBoxAscent) + Math.round(m.fontBoundingBoxDescent)) + 'px';
        });
      }
    }

    sizeSurface(w, h) {
      for (const c of [this.surfaceCanvas, this.linesCanvas, this.screenCanvas]) {
        c.width = w;
        c.height = h;
      }
      this.surfaceCtx = this.surfaceCanvas.getContext('2d');
      this.linesCtx = this.linesCanvas.getContext('2d');
      this.screenCtx = this.screenCanvas.getContext('2d');
      this.image = null;
      this.linesImage = null;
      this.screenShown = null;
    }

    changed(id, what) {
      if (this.ended) return;
      if (what & SURFACE) this.scheduleFlush();
      if (what & ALL) this.sync(id, what);
    }

    // ---- the surface ----

    // One frame asked for at a time: a flush before it comes leaves it
    // nothing to do, and no frame is cancelled and asked for again.
    scheduleFlush() {
      this.flushPending = true;
      if (this.frameRequested) return;
      this.frameRequested = true;
      this.frame = requestAnimationFrame(() => {
        this.frameRequested = false;
        if (this.flushPending) this.flush();
      });
    }

    // Copies the repaint runs from WebAssembly memory onto the surface
    // canvas and redraws the overlays inside them.
    flush() {
      if (this.ended || !this.app) return 0;
      this.flushPending = false;
      const E = this.E, app = this.app, M = this.M;
      // The first paint, and the first after the canvases were sized, is whole.
      const n = E.take_runs(app, this.image ? 0 : 1);
      const rgba = E.rgba(app);
      const w = this.surfaceCanvas.width, h = this.surfaceCanvas.height;
      if (!this.image || this.image.data.buffer !== M.HEAPU8.buffer || this.imagePtr !== rgba) {
        this.image = new ImageData(new Uint8ClampedArray(M.HEAPU8.buffer, rgba, w * h * 4), w, h);
        this.imagePtr = rgba;
      }
      const runsPtr = E.runs(app) >> 2;
      const runs = M.HEAP32.slice(runsPtr, runsPtr + 4 * n);
      const ctx = this.surfaceCtx;
      // Runs of the same columns in consecutive tile rows go as one.
      for (let i = 0; i < n; ++i) {
        const x = runs[4 * i], y = runs[4 * i + 1], w = runs[4 * i + 2];
        if (w === 0) continue;  // taken into a run above it
        let h = runs[4 * i + 3];
        for (let j = i + 1; j < n && runs[4 * j + 1] <= y + h; ++j) {
          if (runs[4 * j + 1] === y + h && runs[4 * j] === x && runs[4 * j + 2] === w) {
            h += runs[4 * j + 3];
            runs[4 * j + 2] = 0;
          }
        }
        ctx.putImageData(this.image, 0, 0, x, y, w, h);
      }
      // The overlays lie on canvases of their own: each is drawn again only
      // when what it shows has changed.
      this.drawLines();
      this.drawScreenOnly();
      return n;
    }

    // Whether `d` differs from what a layer last drew, remembered in `key`.
    changedSince(key, d) {
      const last = this[key];
      if (last && last.length === d.length && last.every((v, i) => v === d[i])) return false;
      this[key] = d;
      return true;
    }

    // The overlay lines, drawn in WebAssembly as the desktop draws them:
    // only the rectangles in which they changed are copied onto their
    // canvas.
    drawLines() {
      const E = this.E, app = this.app, M = this.M;
      const n = E.draw_overlay(app, this.linesImage ? 0 : 1);
      const rgba = E.overlay_rgba(app);
      const w = this.linesCanvas.width, h = this.linesCanvas.height;
      if (!this.linesImage || this.linesImage.data.buffer !== M.HEAPU8.buffer || this.linesPtr !== rgba) {
        this.linesImage = new ImageData(new Uint8ClampedArray(M.HEAPU8.buffer, rgba, w * h * 4), w, h);
        this.linesPtr = rgba;
      }
      const box = E.overlay_boxes(app) >> 2, b = M.HEAP32;
      for (let i = box; i < box + 4 * n; i += 4) this.linesCtx.putImageData(this.linesImage, 0, 0, b[i], b[i + 1], b[i + 2], b[i + 3]);
    }

    drawScreenOnly() {
      const ctx = this.screenCtx, E = this.E, app = this.app, M = this.M;
      const focused = document.activeElement === this.els[this.gamenId].root;
      const count = E.screen_only(app, focused ? 1 : 0);
      const base = E.overlay_data(app) >> 3;
      const d = M.HEAPF64.slice(base, base + count);
      if (!this.changedSince('screenShown', d)) return;
      ctx.clearRect(0, 0, this.screenCanvas.width, this.screenCanvas.height);
      ctx.fillStyle = 'rgb(192, 192, 192)';
      for (let i = 0; i < count;) {
        if (d[i] === 4) {
          ctx.fillRect(d[i + 1], d[i + 2], d[i + 3], 1);
          i += 4;
        } else if (d[i] === 5) {
          ctx.strokeStyle = 'rgb(48, 140, 198)';
          ctx.lineWidth = 1;
          ctx.strokeRect(d[i + 1] + 0.5, d[i + 2] + 0.5, d[i + 3] - 1, d[i + 4] - 1);
          i += 5;
        } else {
          i = count;
        }
      }
    }

    describeSurface() {
      const el = this.els[this.gamenId];
      if (el) el.root.setAttribute('aria-label', this.M.UTF8ToString(this.E.description(this.app)));
    }

    // ---- input ----

    // The surface pixel under a pointer event, taken back through the fit
    // that the stage is drawn with.
    at(e) {
      const seen = this.cache[this.gamenId];
      const gx = seen.x, gy = seen.y;
      if (this.fit.natural) return [e.clientX - gx, e.clientY - gy];
      const out = this.scratch, [w, h, ratio] = this.fit.viewport;
      this.E.to_layout(w, h, ratio, e.clientX, e.clientY, out);
      const p = this.M.HEAP32;
      return [p[out >> 2] - gx, p[(out >> 2) + 1] - gy];
    }

    listenSurface(g) {
      const signal = this.events.signal;
      const E = this.E;
      // Every pointer's presses, moves and releases go to the core's one
      // press tracker, which lets one pointer at a time own a press and
      // ends a press whose release never came. Buttons: 1 left (and a
      // finger or a pen's tip), 2 right, 4 middle, 8 any further.
      const buttonNumber = (b) => (b === 0 ? 1 : b === 2 ? 2 : b === 1 ? 4 : 8);
      const held = (e) => (e.buttons & 7) | (e.buttons & ~7 ? 8 : 0);
      g.addEventListener('pointerdown', (e) => {
        if (this.ended) return;
        e.preventDefault();
        g.focus({ preventScroll: true });
        const [x, y] = this.at(e);
        if (!E.press(this.app, e.pointerId, buttonNumber(e.button), held(e), x, y)) return;
        // A pointer the browser no longer tracks cannot be captured; its
        // press still counts.
        try { g.setPointerCapture(e.pointerId); } catch (err) { /* no capture */ }
      }, { signal });
      g.addEventListener('pointermove', (e) => {
        if (this.ended) return;
        if (e.button >= 0) {
          // Another button pressed or let go while one is held.
          const b = buttonNumber(e.button);
          const [x, y] = this.at(e);
          if (held(e) & b) E.press(this.app, e.pointerId, b, held(e), x, y);
          else E.release(this.app, e.pointerId, b, x, y);
          return;
        }
        // Every move is one step: the browser's coalesced moves one by one.
        const moves = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
        for (const m of moves.length ? moves : [e]) {
          const [x, y] = this.at(m);
          if (!E.move(this.app, e.pointerId, held(m), x, y) || this.ended) return;
        }
      }, { signal });
      g.addEventListener('pointerup', (e) => {
        if (this.ended) return;
        const [x, y] = this.at(e);
        E.release(this.app, e.pointerId, buttonNumber(e.button), x, y);
      }, { signal });
      g.addEventListener('pointercancel', (e) => {
        if (!this.ended) E.cancel(this.app, e.pointerId);
      }, { signal });
      g.addEventListener('contextmenu', (e) => e.preventDefault(), { signal });
      g.addEventListener('keydown', (e) => {
        if (this.ended) return;
        const letter = e.key && e.key.length === 1 ? e.key.toUpperCase() : '';
        const key = letter >= 'A' && letter <= 'E' ? letter.charCodeAt(0) : ARROWS[e.key] || KEY_OTHER;
        if (key !== KEY_OTHER) e.preventDefault();
        const mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
        E.key(this.app, key, mods);
      }, { signal });
      for (const type of ['focus', 'blur']) {
        g.addEventListener(type, () => {
          if (this.ended) return;
          E.focus_changed(this.app);
          this.scheduleFlush();
        }, { signal });
      }
    }

    click(id) {
      if (this.ended) return;
      const asked = this.E.click(this.app, id);
      if (asked && !this.ended) this.askName(id);
    }

    // The modal name dialog; on OK with a name, the same click again with
    // the name as the dialog's answer.
    askName(id) {
      const M = this.M, E = this.E, app = this.app;
      const dialog = document.getElementById('ask');
      const field = document.getElementById('ask-name');
      document.getElementById('ask-title').textContent = M.UTF8ToString(E.asked_title(app));
      document.getElementById('ask-prompt').textContent =
        M.UTF8ToString(E.asked_prompt(app)).replace(/\r\n?/g, '\n');
      field.value = '';
      dialog.returnValue = '';
      // The close of an earlier opening may still be on its way when the
      // dialog opens again: only a close that leaves it closed is this one's.
      const closed = () => {
        if (dialog.open) return;
        dialog.removeEventListener('close', closed);
        if (!this.ended && dialog.returnValue === 'ok' && field.value !== '') {
          const name = field.value;
          const ptr = M._malloc(2 * name.length + 2);
          for (let i = 0; i < name.length; ++i) M.HEAPU16[(ptr >> 1) + i] = name.charCodeAt(i);
          E.answer(app, id, ptr, name.length);
          M._free(ptr);
        }
        document.documentElement.dataset.nameDialog = 'closed';
      };
      dialog.addEventListener('close', closed, { signal: this.events.signal });
      document.documentElement.dataset.nameDialog = 'open';
      dialog.showModal();
      field.focus();
    }

    print() {
      this.prints += 1;
      document.documentElement.dataset.prints = String(this.prints);
      // The page is printed as it shows once this click has returned.
      setTimeout(() => {
        if (this.ended) return;
        this.flush();
        window.print();
      }, 0);
    }

    // Ends the applet: the page closes where the browser lets it, and
    // otherwise says that the applet has ended, with nothing of it left.
    exit() {
      if (this.ended) return;
      this.ended = true;
      this.events.abort();
      if (this.frameRequested) cancelAnimationFrame(this.frame);
      setTimeout(() => {
        // The handler that called Exit has returned: Form1 can go.
        this.E.destroy(this.app);
        this.M._free(this.scratch);
        this.app = 0;
        this.M = null;
        this.E = {};
        if (window.starAngles) delete window.starAngles;
        const stage = document.getElementById('stage');
        if (stage) stage.remove();
        const dialog = document.getElementById('ask');
        if (dialog) dialog.remove();
        const p = document.getElementById('ended');
        p.textContent = ENDED;
        p.hidden = false;
        document.documentElement.dataset.ended = 'true';
        window.close();
      }, 0);
    }

    // The layout viewport's size: the stage is fixed to it, and pointer
    // positions are given in it. A pinch-zoom changes the visual viewport
    // only, so the fit stays and the browser zooms the page as it shows.
    fitToViewport() {
      const root = document.documentElement;
      const viewport = [root.clientWidth, root.clientHeight, devicePixelRatio];
      const out = this.scratch;
      this.E.fit(...viewport, out);
      const f = this.M.HEAPF64.subarray(out >> 3, (out >> 3) + 4);
      this.fit = { scale: f[0], left: f[1], top: f[2], natural: f[3] !== 0, viewport };
      this.stage.style.transform = this.fit.natural
        ? '' : 'translate(' + f[1] + 'px, ' + f[2] + 'px) scale(' + f[0] + ')';
    }

    start() {
      this.app = this.E.create();
      this.build();
      addEventListener('resize', () => { if (!this.ended) this.fitToViewport(); }, { signal: this.events.signal });
      this.E.start(this.app);
      document.title = this.M.UTF8ToString(this.E.title(this.app));
      this.describeSurface();
      this.flush();
      document.documentElement.dataset.started = 'true';
      // What the tests and the benchmark reach.
      window.starAngles = {
        flush: () => this.flush(),
        pixels: () => {
          const ptr = this.E.pixels(this.app) >> 2;
          const w = this.surfaceCanvas.width, h = this.surfaceCanvas.height;
          return this.M.HEAPU32.slice(ptr, ptr + w * h);
        },
      };
    }
  }

  // A new version of the site, once its service worker has stored it, waits
  // until the next start: the page says so in one line, and nothing is
  // reloaded under the pupil's work. A page that no worker controls yet is
  // the first start, with nothing older to replace.
  function watchForUpdate(registration) {
    const ready = () => {
      if (!navigator.serviceWorker.controller) return;
      const p = document.getElementById('update');
      if (!p || !p.hidden) return;
      p.textContent = UPDATE_READY;
      p.hidden = false;
      setTimeout(() => { p.hidden = true; }, 20000);
    };
    const follow = (worker) => {
      if (!worker) return;
      worker.addEventListener('statechange', () => { if (worker.state === 'installed') ready(); });
    };
    if (registration.waiting) ready();
    follow(registration.installing);
    registration.addEventListener('updatefound', () => follow(registration.installing));
  }

  async function main() {
    // The guard (guard.js) has said what this browser lacks.
    if (window.StarAnglesUnsupported) return;
    try {
      if (typeof StarAnglesModule !== 'function') throw new Error('no module');
      await Promise.all([
        document.fonts.load('12px "Star P Gothic"', '星'),
        document.fonts.load('bold 29px "Star Mincho"', 'Ａ'),
      ]);
      let page = null;
      let aborted = null;
      const host = {};
      const Module = await StarAnglesModule({
        host,
        onAbort: (what) => { aborted = what; },
        printErr: () => {},
      });
      if (aborted !== null) throw new Error(String(aborted));
      page = new Page(Module);
      Object.assign(host, page.hostInterface());
      page.start();
    } catch (e) {
      fault(DAMAGED);
      return;
    }
    const site = document.documentElement.dataset.site === 'true';
    if (site && 'serviceWorker' in navigator && location.protocol.startsWith('http')) {
      navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).then(watchForUpdate, () => {});
    }
  }

  main();
})();
