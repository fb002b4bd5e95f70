// Keeps one build's files so that the game starts without a network after its first load.
// scripts/web-page stamps BUILD (a hash of the files) and FILES (the build's file list) into the
// copy it installs beside the build: a new build is a new service worker with a new cache, and
// the old cache is deleted once the new one has every file.
'use strict';

const BUILD = '@BUILD@';
const FILES = /*@FILES@*/['index.html', 'index.js', 'index.wasm', 'index.data', 'manifest.webmanifest',
  'icons/icon-192.png', 'icons/icon-512.png'];
// A copy that was not stamped cannot tell one build from the next: it asks the network first
// and keeps what it got for the times there is none.
const STAMPED = !BUILD.startsWith('@');
const CACHE = 'mowfield-' + (STAMPED ? BUILD : 'unversioned');
const PREFIX = 'mowfield-';

self.addEventListener('install', (event) => {
  // Fetched past the HTTP cache, so that a new build never caches an old file under its name.
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

function fromCache(request, key) {
  return caches.open(CACHE).then((cache) => cache.match(key || request, { ignoreSearch: true })
    .then((hit) => hit || fetch(request)));
}

function fromNetwork(request, key) {
  return caches.open(CACHE).then((cache) => fetch(request).then((response) => {
    if (response.ok) cache.put(key || request, response.clone());
    return response;
  }).catch((err) => cache.match(key || request, { ignoreSearch: true }).then((hit) => hit || Promise.reject(err))));
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The page is the build's index.html whatever options its query carries.
  const key = request.mode === 'navigate' ? 'index.html' : undefined;
  // A stamped build's files never change under one name: cache first, then network (files
  // the build does not list, e.g. a scene opened by URL, go to the network).
  event.respondWith(STAMPED ? fromCache(request, key) : fromNetwork(request, key));
});
