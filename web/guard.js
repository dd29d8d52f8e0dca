// SPDX-License-Identifier: GPL-3.0-or-later
// Runs first, and is written for any browser however old: a browser that
// lacks what the applet cannot work without, or a page whose script did not
// arrive whole, gets one clear sentence instead of a blank or half-working
// page. What the applet needs: WebAssembly, pointer events (the mouse, a
// finger and a pen alike), the modal <dialog> (the name asked before
// printing) and AbortController (its listeners let go at 終了). Any browser
// that has all four also reads the page's scripts (ES2017).
(function () {
  function say(text) {
    var p = document.getElementById('fault');
    if (!p) return;
    p.textContent = text;
    p.hidden = false;
    var stage = document.getElementById('stage');
    if (stage) stage.parentNode.removeChild(stage);
  }
  // What it lacks, as the sentence names it (with the spaces around a
  // name in Latin letters).
  var needs = [
    [' WebAssembly ', function () {
      return typeof WebAssembly === 'object' && typeof WebAssembly.instantiate === 'function';
    }],
    ['ポインターイベント（Pointer Events）', function () { return typeof window.PointerEvent === 'function'; }],
    ['ダイアログ（dialog 要素）', function () {
      return typeof document.createElement('dialog').showModal === 'function';
    }],
    [' AbortController ', function () { return typeof window.AbortController === 'function'; }]
  ];
  var missing = null;
  for (var i = 0; i < needs.length && missing === null; ++i) {
    if (!needs[i][1]()) missing = needs[i][0];
  }
  if (missing !== null) {
    // The page's script sees this and does not start.
    window.StarAnglesUnsupported = missing;
    document.addEventListener('DOMContentLoaded', function () {
      say('このブラウザーは' + missing + 'に対応していないため、この教材を使うには、ブラウザー' +
          '（iPad と iPhone では iPadOS と iOS）を新しい版に更新してください。');
    });
    return;
  }
  window.addEventListener('load', function () {
    if (!window.StarAnglesBoot) say('この教材のファイルが壊れているため、開くことができません。');
  });
})();
