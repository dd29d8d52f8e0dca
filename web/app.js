// SPDX-License-Identifier: GPL-3.0-or-later
// The applet's window in a web page: one HTML element per control of Form1
// (compiled to WebAssembly, web/web_binding.cpp), made in the order the
// controls lie on each other, each following its control's changes; the
// drawing surface as two canvases (the persistent image with the overlay
// lines over it, drawn in WebAssembly as the desktop draws them and copied
// from its memory only where they changed; and what only the screen shows,
// the eraser cursor and the focus frame); pointer
// and key input handed to the handlers; the name dialog, printing and exit.
// Nothing of the applet's own rules is here: the page only shows and
// forwards.
'use strict';

window.StarAnglesBoot = true;

(function () {
  const DAMAGED = 'この教材のファイルが壊れているため、開くことができません。';
  const ENDED = '教材を終了しました。このページは閉じてかまいません。';
  const UPDATE_READY = 'この教材の新しい版を用意しました。次に開いたときから使われます。';

  // The numbers of the C++ side: the change masks, the keys, and what the
  // page and web_binding.cpp exchange, written here by the build from
  // their headers (web/page_constants.py).
  /* @PAGE_CONSTANTS@ */
  const ALL = kCaptionChanged | kGeometryChanged | kVisibleChanged | kEnabledChanged | kFontChanged |
    kValueChanged | kColorsChanged;
  const ARROWS = { ArrowLeft: Key_Left, ArrowRight: Key_Right, ArrowUp: Key_Up, ArrowDown: Key_Down };

  // The layout's fonts by their Windows names: the web fonts shipped in the
  // page. A text that may hold any character (the pupil's name) falls back
  // to the device's own Japanese fonts.
  const FAMILIES = { 'ＭＳ Ｐゴシック': '"Star P Gothic"', 'ＭＳ Ｐ明朝': '"Star Mincho"' };
  const DEVICE_FONTS = '"Hiragino Kaku Gothic ProN", "Yu Gothic", Meiryo, "Noto Sans CJK JP", "Noto Sans JP", sans-serif';

  // The modifier keys of a key event as a mask (window/keys.h).
  function modifiers(e) {
    return (e.shiftKey ? kShiftModifier : 0) | (e.ctrlKey ? kControlModifier : 0) |
      (e.altKey ? kAltModifier : 0) | (e.metaKey ? kMetaModifier : 0);
  }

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
      this.scratch = Module._malloc(64);
      this.flushPending = false;
      this.frameRequested = false;
      this.frame = 0;
      this.prints = 0;
      this.ended = false;
      this.els = [];
      this.cache = [];
      this.fit = { scale: 1, left: 0, top: 0, natural: true };
      this.ids = {};
      this.groups = [];
      this.spokenLabels = [];
      this.told = null;
    }

    // ---- what the host asks of the page (Module.host) ----

    hostInterface() {
      const page = this;
      return {
        measure(family, pixelSize, bold, stretch, fallback, text, length, count, out) {
          page.measure(family, pixelSize, bold, stretch, fallback, text, length, count, out);
        },
        pending() { page.changesPending(); },
        print(name) { page.print(name); },
        exit() { page.exit(); },
        title(t) { document.title = t; },
        valuesTold(rows) {
          page.describeSurface();
          page.tell(rows);
        },
        showHelp() { page.showHelp(); },
      };
    }

    // Text that the shipped fonts' table does not hold (the pupil's name,
    // in the device's fonts): measured by the browser, each text once (the
    // binding keeps what it was told). Every number is one: an engine that
    // lacks a metric gives another in its place, never none.
    measure(familyPtr, pixelSize, bold, stretch, fallback, textPtr, length, count, out) {
      const M = this.M;
      const family = M.UTF8ToString(familyPtr);
      let text = '';
      const u16 = M.HEAPU16;
      for (let i = 0; i < length; ++i) text += String.fromCharCode(u16[(textPtr >> 1) + i]);
      const f64 = M.HEAPF64;
      const base = out >> 3;
      const ctx = this.measureCanvas;
      const font = cssFont(family, pixelSize, bold, fallback);
      // Setting a canvas's font parses it: only when it changes.
      if (font !== this.measureFont) {
        ctx.font = font;
        this.measureFont = font;
      }
      const k = stretch / 100;
      const lines = count > 0 ? text.split('\n') : [];
      const number = (v, instead) => (Number.isFinite(v) ? v : instead);
      const m0 = ctx.measureText('');
      let ascent = m0.fontBoundingBoxAscent, descent = m0.fontBoundingBoxDescent;
      if (!(ascent + descent > 0)) {
        // No font box (Firefox before 116, Chrome before 87): the ink of
        // letters that reach the top and the bottom of a line, else the em.
        const tall = ctx.measureText('国Hgjy|');
        ascent = number(tall.actualBoundingBoxAscent, 0);
        descent = number(tall.actualBoundingBoxDescent, 0);
        if (!(ascent + descent > 0)) {
          ascent = pixelSize;
          descent = pixelSize / 4;
        }
      }
      f64[base] = Math.round(ascent) + Math.round(descent);
      f64[base + 1] = 0;
      for (let i = 0; i < count; ++i) {
        const line = lines[i] || '';
        const m = ctx.measureText(line);
        const width = number(m.width, 0);
        const hasInk = /\S/.test(line);
        f64[base + 2 + 3 * i] = width * k;
        f64[base + 3 + 3 * i] = hasInk ? -number(m.actualBoundingBoxLeft, 0) * k : 0;
        f64[base + 4 + 3 * i] = hasInk ? number(m.actualBoundingBoxRight, width) * k : 0;
      }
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
        const group = E.group_of(app, id);
        const parent = parentId >= 0 ? this.els[parentId].inner : group >= 0 ? this.group(group) : stage;
        const name = this.M.UTF8ToString(E.name(app, id));
        const el = this.make(kind, id);
        el.root.dataset.name = name;
        // A label on the surface (a tip's letter) moves with its tip.
        el.onSurface = el.kind === kLabel && parentId >= 0 && this.els[parentId].kind === kSurface;
        this.ids[name] = id;
        this.speak(id, el);
        parent.appendChild(el.root);
        this.els[id] = el;
        this.cache[id] = {};
        this.sync(id);
      }
      this.placeCells();
      this.fitToViewport();
    }

    // Each check box and option button answers a touch, or any pointer,
    // anywhere in its cell (window/touch_cells.h): an empty element of its
    // own under every control, so that nothing drawn changes.
    placeCells() {
      const E = this.E, M = this.M, n = E.count(this.app);
      const out = M._malloc(5 * 4 * n);
      const count = E.touch_cells(this.app, out, n);
      const cells = M.HEAP32.slice(out >> 2, (out >> 2) + 5 * count);
      M._free(out);
      for (let i = 0; i < 5 * count; i += 5) {
        const el = this.els[cells[i]];
        const cell = document.createElement('div');
        cell.className = 'cell';
        cell.setAttribute('aria-hidden', 'true');
        cell.style.left = cells[i + 1] + 'px';
        cell.style.top = cells[i + 2] + 'px';
        cell.style.width = cells[i + 3] + 'px';
        cell.style.height = cells[i + 4] + 'px';
        cell.hidden = el.root.hidden;
        cell.addEventListener('click', () => el.input.click(), { signal: this.events.signal });
        this.stage.insertBefore(cell, this.stage.firstChild);
        el.cell = cell;
      }
    }

    make(kind, id) {
      const signal = this.events.signal;
      if (kind === kButton) {
        const b = document.createElement('button');
        b.type = 'button';
        b.className = 'button';
        b.addEventListener('click', () => this.click(id), { signal });
        return { kind, root: b, input: b };
      }
      if (kind === kCheck || kind === kOption) {
        const root = document.createElement('label');
        root.className = kind === kCheck ? 'box check' : 'box option';
        const input = document.createElement('input');
        // No name: the window's one group of options is the applet's own,
        // not the browser's.
        input.type = kind === kCheck ? 'checkbox' : 'radio';
        const caption = document.createElement('span');
        root.append(input, caption);
        input.addEventListener('click', () => {
          this.click(id);
          this.sync(id);
        }, { signal });
        return { kind, root, input, caption };
      }
      if (kind === kSurface) return this.makeSurface(id);
      const root = document.createElement('div');
      root.className = 'label';
      const text = document.createElement('span');
      root.appendChild(text);
      return { kind: kLabel, root, text };
    }

    makeSurface(id) {
      const root = document.createElement('div');
      root.className = 'gamen';
      root.tabIndex = 0;
      root.setAttribute('role', 'img');
      const layers = ['surface', 'screen-only'].map((cls) => {
        const c = document.createElement('canvas');
        c.className = cls;
        root.appendChild(c);
        return c;
      });
      this.surfaceCanvas = layers[0];
      this.screenCanvas = layers[1];
      this.gamenId = id;
      this.listenSurface(root);
      return { kind: kSurface, root, inner: root };
    }

    // Brings the element of control `id` up to the control's whole state.
    sync(id) {
      this.E.state(this.app, id, this.scratch);
      this.apply(this.M.HEAP32, this.scratch >> 2);
    }

    // The controls that changed since the record was last taken, each
    // brought up to its state; a change of the surface asks for a frame,
    // unless this is the frame's own flush.
    takeChanges(inFlush = false) {
      if (this.ended || !this.app) return;
      const n = this.E.take_changes(this.app);
      if (n === 0) return;
      const base = this.E.changes(this.app) >> 2, h = this.M.HEAP32;
      for (let i = 0; i < n; ++i) {
        const at = base + i * kEntrySize;
        if ((h[at + kEntryWhat] & kSurfaceChanged) && !inFlush) this.scheduleFlush();
        if (h[at + kEntryWhat] & ALL) this.apply(h, at);
      }
    }

    // The first change after the record was taken: the record is taken with
    // the next frame, if no click or key takes it before.
    changesPending() {
      if (!this.ended) this.scheduleFlush();
    }

    // Brings an element up to the entry at h[at] of its control, writing
    // only what differs from what it shows.
    apply(h, at) {
      const M = this.M, id = h[at + kEntryId], what = h[at + kEntryWhat], el = this.els[id], seen = this.cache[id];
      const s = h.subarray(at + kEntryX, at + kEntryX + 8);
      const flags = h[at + kEntryFlags];
      // Strings are read only when they may have changed.
      const caption = what & kCaptionChanged ? M.UTF8ToString(h[at + kEntryCaption]) : seen.caption;
      if (what & kFontChanged) seen.family = M.UTF8ToString(h[at + kEntryFamily]);
      const family = seen.family;
      const root = el.root;
      const set = (key, value, apply) => {
        if (seen[key] !== value) {
          seen[key] = value;
          apply(value);
        }
      };
      // A tip's letter is placed by a translation of its own layer, which
      // moves it with no layout and no paint of the page.
      if (el.onSurface) {
        set('place', s[0] + ',' + s[1], () => { root.style.transform = 'translate(' + s[0] + 'px, ' + s[1] + 'px)'; });
      } else {
        set('x', s[0], (v) => { root.style.left = v + 'px'; });
        set('y', s[1], (v) => { root.style.top = v + 'px'; });
      }
      set('w', s[2], (v) => { root.style.width = v + 'px'; });
      set('h', s[3], (v) => { root.style.height = v + 'px'; });
      set('visible', (flags & kVisible) !== 0, (v) => {
        root.hidden = !v;
        if (el.cell) el.cell.hidden = !v;
      });
      const enabled = (flags & kEnabled) !== 0;
      set('enabled', enabled, (v) => {
        if (el.input) el.input.disabled = !v;
        root.classList.toggle('disabled', !v);
      });
      const bold = (flags & kBold) !== 0;
      set('font', cssFont(family, s[6], bold, (flags & kFallback) !== 0), (v) => {
        root.style.font = v;
        // The shipped fonts have no bold: it is drawn as the desktop draws
        // it, the outlines thickened by a 24th of the size with the advances
        // unchanged, and not as each engine would make it (some advance a
        // bold text further, so it would outgrow its box).
        root.style.fontSynthesis = bold ? 'none' : '';
        root.style.webkitTextStroke = bold ? s[6] / 24 + 'px currentColor' : '';
      });
      if (el.kind === kSurface) {
        set('gamenSize', s[2] + 'x' + s[3], () => this.sizeSurface(s[2], s[3]));
        return;
      }
      set('background', s[4], (v) => { if (el.kind !== kButton) root.style.backgroundColor = color(v); });
      set('text', (flags & kHasText) ? s[5] : -1, (v) => { root.style.color = v < 0 ? '' : color(v); });
      if (el.kind === kButton) {
        set('caption', caption, (v) => { root.textContent = v; });
        if (flags & kShowsMode) set('pressed', bold, (v) => root.setAttribute('aria-pressed', String(v)));
      } else if (el.kind === kCheck || el.kind === kOption) {
        set('caption', caption, (v) => { el.caption.textContent = v; });
        const checked = (flags & kChecked) !== 0;
        // The input may have turned itself over on a click: always set.
        el.input.checked = checked;
        seen.checked = checked;
      } else {
        set('caption', caption, (v) => { el.text.textContent = v; });
        set('right', (flags & kRightAligned) !== 0, (v) => { root.classList.toggle('right', v); });
        // Condensed text: the label's box is the condensed width.
        set('stretch', s[7], (v) => {
          el.text.style.transform = v === 100 ? '' : 'scaleX(' + v / 100 + ')';
        });
        // A line as high as the binding measures it, as the box is.
        set('lineHeight', s[6] + family + bold, () => {
          root.style.lineHeight = this.E.line_height(this.app, id) + 'px';
        });
      }
    }

    sizeSurface(w, h) {
      for (const c of [this.surfaceCanvas, this.screenCanvas]) {
        c.width = w;
        c.height = h;
      }
      this.surfaceCtx = this.surfaceCanvas.getContext('2d');
      this.screenCtx = this.screenCanvas.getContext('2d');
      this.image = null;
      this.screenShown = null;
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

    // Copies what changed of the surface, the image with the overlay lines
    // over it as WebAssembly keeps it, onto the surface canvas, and redraws
    // what only the screen shows. One canvas changes in a frame of a drag.
    flush() {
      if (this.ended || !this.app) return 0;
      this.flushPending = false;
      this.takeChanges(true);
      const E = this.E, app = this.app, M = this.M;
      // The first paint, and the first after the canvases were sized, is whole.
      const n = E.draw_surface(app, this.image ? 0 : 1);
      const rgba = E.shown_pixels(app);
      const w = this.surfaceCanvas.width, h = this.surfaceCanvas.height;
      if (!this.image || this.image.data.buffer !== M.HEAPU8.buffer || this.imagePtr !== rgba) {
        this.image = new ImageData(new Uint8ClampedArray(M.HEAPU8.buffer, rgba, w * h * 4), w, h);
        this.imagePtr = rgba;
      }
      const box = E.surface_boxes(app) >> 2, b = M.HEAP32, ctx = this.surfaceCtx;
      for (let i = box; i < box + 4 * n; i += 4) ctx.putImageData(this.image, 0, 0, b[i], b[i + 1], b[i + 2], b[i + 3]);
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
        if (d[i] === kCursorRun) {
          ctx.fillRect(d[i + 1], d[i + 2], d[i + 3], 1);
          i += 4;
        } else if (d[i] === kFocusFrame) {
          ctx.strokeStyle = 'rgb(48, 140, 198)';
          ctx.lineWidth = 1;
          ctx.strokeRect(d[i + 1] + 0.5, d[i + 2] + 0.5, d[i + 3] - 1, d[i + 4] - 1);
          i += 5;
        } else {
          i = count;
        }
      }
    }

    // ---- what a screen reader hears ----

    // The name the applet gives where a caption does not say what the
    // control is; a readout's value is read as its row's sentence, which
    // its caption and degree sign are then left out of.
    speak(id, el) {
      const E = this.E, app = this.app;
      if (E.said_in_row(app, id)) el.root.setAttribute('aria-hidden', 'true');
      const spoken = this.M.UTF8ToString(E.accessible_name(app, id));
      if (!spoken) return;
      if (el.kind === kLabel) {
        // The sentence is the label's own text to a screen reader (drawn
        // nowhere), in place of the value it shows.
        el.text.setAttribute('aria-hidden', 'true');
        el.root.dataset.spoken = spoken;
        this.spokenLabels.push(id);
      } else {
        (el.input || el.root).setAttribute('aria-label', spoken);
      }
    }

    // The element of a named group of option buttons, made where its first
    // button comes: its buttons lie next to each other in the stacking
    // order, and it has no box of its own, so they keep their places.
    group(g) {
      if (!this.groups[g]) {
        const div = document.createElement('div');
        div.className = 'group';
        div.setAttribute('role', 'group');
        div.setAttribute('aria-label', this.M.UTF8ToString(this.E.group_name(this.app, g)));
        this.stage.appendChild(div);
        this.groups[g] = div;
      }
      return this.groups[g];
    }

    // The readouts were told: the labels read as sentences take their new
    // ones, and the polite live region says those of the rows that show.
    tell(rows) {
      for (const id of this.spokenLabels) {
        this.els[id].root.dataset.spoken = this.M.UTF8ToString(this.E.accessible_name(this.app, id));
      }
      const notice = this.M.UTF8ToString(this.E.values_notice(this.app, rows));
      if (notice && this.told) this.told.textContent = notice;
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
      const buttonNumber = (b) => (b === 0 ? kLeftButton : b === 2 ? kRightButton : b === 1 ? kMiddleButton : kOtherButton);
      const held = (e) => (e.buttons & 7) | (e.buttons & ~7 ? kOtherButton : 0);
      g.addEventListener('pointerdown', (e) => {
        if (this.ended) return;
        e.preventDefault();
        g.focus({ preventScroll: true });
        const [x, y] = this.at(e);
        const pressed = E.press(this.app, e.pointerId, buttonNumber(e.button), held(e), x, y);
        this.takeChanges();
        if (!pressed) return;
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
          this.takeChanges();
          return;
        }
        // Every move is one step: the browser's coalesced moves one by one.
        // What they change reaches the elements with the next frame.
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
        this.takeChanges();
      }, { signal });
      g.addEventListener('pointercancel', (e) => {
        if (this.ended) return;
        E.cancel(this.app, e.pointerId);
        this.takeChanges();
      }, { signal });
      g.addEventListener('contextmenu', (e) => e.preventDefault(), { signal });
      g.addEventListener('keydown', (e) => {
        if (this.ended) return;
        const letter = e.key && e.key.length === 1 ? e.key.toUpperCase() : '';
        const key = letter >= 'A' && letter <= 'E' ? letter.charCodeAt(0) : ARROWS[e.key] || Key_Other;
        if (key !== Key_Other) e.preventDefault();
        E.key(this.app, key, modifiers(e));
        this.takeChanges();
      }, { signal });
      // The window's keys (undo, redo) anywhere but in the name dialog: a
      // letter with Ctrl or Meta goes to the window, which says whether it
      // was one of them.
      document.addEventListener('keydown', (e) => {
        if (this.ended || !(e.ctrlKey || e.metaKey) || (e.target.closest && e.target.closest('dialog'))) return;
        const letter = e.key && e.key.length === 1 ? e.key.toUpperCase() : '';
        if (letter < 'A' || letter > 'Z') return;
        if (E.form_key(this.app, letter.charCodeAt(0), modifiers(e))) e.preventDefault();
        this.takeChanges();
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
      this.takeChanges();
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
          this.takeChanges();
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
        for (const id of ['ask', 'help', 'told']) {
          const dialog = document.getElementById(id);
          if (dialog) dialog.remove();
        }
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

    // ---- help and the keys of the page ----

    // The help in its dialog, in Japanese first; its pages' links to each
    // other switch between them, and a link to the web opens beside the
    // applet. Esc closes it, as it does any modal dialog, and so does 閉じる.
    listenHelp() {
      const help = document.getElementById('help');
      if (!help) return;
      const signal = this.events.signal;
      help.addEventListener('click', (e) => {
        const link = e.target.closest && e.target.closest('a[href]');
        if (!link) return;
        const pages = [...help.querySelectorAll('article')];
        const to = pages.find((a) => a.dataset.page === link.getAttribute('href'));
        if (!to) {
          link.target = '_blank';
          link.rel = 'noopener';
          return;
        }
        e.preventDefault();
        for (const a of pages) a.hidden = a !== to;
        help.scrollTop = 0;
      }, { signal });
      document.getElementById('help-close').addEventListener('click', () => help.close(), { signal });
    }

    showHelp() {
      const help = document.getElementById('help');
      if (!help || help.open || this.ended) return;
      help.showModal();
    }

    // F1 is ？ and Ctrl+P (Cmd+P) is 印刷, whatever has the focus: each
    // clicks its button, so the help opens and the name is asked as a click
    // does. While a dialog is open neither does anything.
    listenKeys() {
      addEventListener('keydown', (e) => {
        if (this.ended) return;
        const help = e.key === 'F1' && !e.ctrlKey && !e.altKey && !e.metaKey;
        const print = (e.ctrlKey || e.metaKey) && !e.altKey && !e.shiftKey && (e.key === 'p' || e.key === 'P');
        if (!help && !print) return;
        e.preventDefault();
        if (document.querySelector('dialog[open]')) return;
        this.click(this.ids[help ? 'HelpButton' : 'Command6']);
      }, { signal: this.events.signal, capture: true });
      // A print from the browser's own menu takes the surface as it is now,
      // not as the last frame drew it.
      addEventListener('beforeprint', () => { if (!this.ended) this.flush(); }, { signal: this.events.signal });
    }

    start() {
      this.app = this.E.create();
      this.told = document.createElement('div');
      this.told.id = 'told';
      this.told.className = 'spoken';
      this.told.setAttribute('role', 'status');
      this.told.setAttribute('aria-live', 'polite');
      document.body.appendChild(this.told);
      this.build();
      this.listenHelp();
      this.listenKeys();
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
