// Keeps the page working offline: every file of the page is cached on the
// first visit; later visits take the network's copy when there is one and
// fall back to the cache.
"use strict";

const cacheName = "varlox-v2";
const files = ["./", "index.html", "page.js", "varlox.js", "varlox.wasm", "varlox.data",
               "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)));
    self.skipWaiting();
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys().then((names) =>
        Promise.all(names.filter((n) => n !== cacheName).map((n) => caches.delete(n)))));
    self.clients.claim();
});

self.addEventListener("fetch", (event) => {
    const url = new URL(event.request.url);
    if (event.request.method !== "GET" || url.origin !== location.origin) {
        return;
    }
    event.respondWith(fetch(event.request).then((response) => {
        if (response.ok && url.search === "") {
            const copy = response.clone();
            caches.open(cacheName).then((cache) => cache.put(event.request, copy));
        }
        return response;
    }).catch(() => caches.match(event.request, { ignoreSearch: true })));
});
