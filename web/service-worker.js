// Keeps the page's files of one build, so that the page opens offline. The
// build puts its own key below: a new build is a new service worker with a
// cache of its own, installed whole before it serves anything, so that a page
// never mixes the files of two builds. Until every tab of the old build is
// closed, the old one keeps serving them its own files.
'use strict';

const build = '@BUILD@';
const cacheName = 'slo-page-' + build;
const files = ['./', 'index.html', 'page.css', 'page.js', 'worker.js', 'slo.js', 'slo.wasm', 'favicon.ico'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) =>
    Promise.all(names.filter((name) => name.startsWith('slo-page-') && name !== cacheName).map((name) => caches.delete(name)))));
});

// This build's own files from its cache; anything else from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(cacheName).then(async (cache) => {
    const kept = await cache.match(event.request, { ignoreSearch: true });
    return kept || fetch(event.request);
  }));
});
