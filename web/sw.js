// Keeps one build's files so that the game starts without a network after its first load.
// scripts/web-page stamps BUILD (a hash of the files) and FILES (the build's file list) into the
// copy it installs beside the build: a new build is a new service worker with a new cache, and
// the old cache is deleted once the new one has every file.
'use strict';

const BUILD = '@BUILD@';
const FILES = /*@FILES@*/['index.html'];
const CACHE = 'mowfield-' + BUILD;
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

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;

  if (request.mode === 'navigate') {
    // The page is the build's index.html whatever options its query carries.
    event.respondWith(
      caches.open(CACHE)
        .then((cache) => cache.match('index.html'))
        .then((hit) => hit || fetch(request)));
    return;
  }
  // The build's files never change under one name in one build: cache first, then network
  // (files this build does not list, e.g. a scene opened by URL, go to the network).
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(request)));
});
