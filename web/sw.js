// Keeps the whole site for offline play. A new build is a new cache; it takes over when no page
// of the old one is open, or when a page asks at a safe point (a start, the main menu), so a game
// never changes version while it is played. The install reuses what the page has just fetched
// (the browser's cache, checked with the server's validators: "not modified", no body) instead
// of fetching it again.
'use strict';
const CACHE = 'bunstack-/*VERSION*/';
const FILES = /*FILES*/[];

// The page is kept as "./", fetched at the address the window that registered was opened at
// (say "./?seed=3"), whose answer the browser holds already; any other address of the site gives
// the same page.
async function pageAddress() {
  const scope = new URL(self.registration.scope);
  const windows = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  const opened = windows.map((w) => new URL(w.url)).find((u) => u.origin === scope.origin && u.pathname === scope.pathname);
  return opened ? opened.href : './';
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const page = await fetch(await pageAddress());
    if (!page.ok) throw new Error('the page answered ' + page.status);
    await Promise.all([cache.put('./', page), cache.addAll(FILES.filter((f) => f !== './'))]);
  })());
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
  // Any address of the site opens the one page kept.
  const page = event.request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then(async (cache) =>
    (await cache.match(event.request, { ignoreSearch: true, ignoreVary: true })) ||
    (page && (await cache.match('./'))) || fetch(event.request)));
});
