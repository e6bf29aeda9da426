// The page's service worker: every file of one build of the game, kept in a cache named by the
// build, so that the game starts and plays without a network once it has been loaded. Made for
// each build by web/offline.mjs from this file, which fills in BUILD (a hash of the build's files)
// and FILES (their names).
//
// The first visit installs it (the files fetched afresh, the cache complete or not made at all)
// and takes the open page at once. A later build is a new sw.js: the browser installs it in the
// background while the old build plays, and it takes over at the next start, once no page of the
// old build is open; then the old build's cache goes. A page is never served files of two builds.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'zestrel-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(keys
    .filter((k) => k.startsWith('zestrel-') && k !== CACHE)
    .map((k) => caches.delete(k)))).then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's address may carry a seed (?seed=7): it is the same page.
  const page = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(page ? new URL('index.html', self.registration.scope).href : request)
      .then((hit) => hit || fetch(request))));
});
