// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the applet's files, so that once opened it works offline: every
// file of this version is stored at install and served from the store.
//
// A new version is fetched from the server itself, past the browser's HTTP
// cache, which may still hold the old files. It waits while a page of the
// old version is open (the page says that it is ready) and takes over at
// the next start, so that nothing changes under a pupil's work. Its store
// is named by the worker's scope and the version: other copies of the site
// on the same server (other folders, other versions) keep theirs.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const PREFIX = 'star-angles ' + self.registration.scope + ' ';
const CACHE = PREFIX + VERSION;
// Earlier versions named their store 'star-angles-' and a hash, whatever
// their scope; such a store is this scope's if it holds this scope's page.
const UNSCOPED = /^star-angles-[0-9a-f]{16}$/;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })))));
});

function ownOlderStore(key) {
  if (key === CACHE) return Promise.resolve(false);
  if (key.startsWith(PREFIX)) return Promise.resolve(true);
  if (!UNSCOPED.test(key)) return Promise.resolve(false);
  return caches.open(key).then((cache) => cache.match(self.registration.scope)).then((hit) => !!hit);
}

// A version takes over only once no page of an older one is open: the
// pages it claims then are those of the site's very first start, opened
// with no worker, whose later requests its store now answers.
self.addEventListener('activate', (event) => {
  // A newer version being installed meanwhile is filling its own store:
  // the older ones are left for it to remove when it takes over.
  const removed = self.registration.installing ? Promise.resolve() : caches.keys()
    .then((keys) => Promise.all(keys.map((key) => ownOlderStore(key).then((old) => old && caches.delete(key)))));
  event.waitUntil(removed.then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(event.request)));
});
