// Keeps the whole site for offline play. A new build is a new cache; it takes over when no page
// of the old one is open, or when a page asks at a safe point (a start, the main menu), so a game
// never changes version while it is played. The install reuses what the page has just fetched
// (the browser's cache, checked with the server's validators) instead of fetching it again.
'use strict';
const CACHE = 'bunstack-/*VERSION*/';
const FILES = /*FILES*/[];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) =>
    Promise.all(names.filter((n) => n.startsWith('bunstack-') && n !== CACHE).map((n) => caches.delete(n)))));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true, ignoreVary: true }).then((hit) => hit || fetch(event.request))));
});
