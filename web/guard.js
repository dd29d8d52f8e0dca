// SPDX-License-Identifier: GPL-3.0-or-later
// Runs first: a browser without WebAssembly, or a page whose script did not
// arrive whole, gets one clear sentence instead of a blank page.
(function () {
  function say(text) {
    var p = document.getElementById('fault');
    if (!p) return;
    p.textContent = text;
    p.hidden = false;
  }
  if (typeof WebAssembly !== 'object') {
    document.addEventListener('DOMContentLoaded', function () {
      say('このブラウザーは WebAssembly に対応していないため、この教材を開くことができません。');
    });
    return;
  }
  window.addEventListener('load', function () {
    if (!window.StarAnglesBoot) say('この教材のファイルが壊れているため、開くことができません。');
  });
})();
