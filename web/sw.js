// Keeps the site for use without a network. Every file is fetched from the
// network when it can be, so a new version shows at once, and the copy kept
// at the last visit is used when the network is away.
"use strict";

const CACHE = "vantorel-1";
const SITE = [
  "./",
  "index.html",
  "page.css",
  "page.js",
  "view.js",
  "keypad.js",
  "panel.js",
  "links.js",
  "controls.js",
  "offline.js",
  "animation.js",
  "measured.js",
  "measured-line.js",
  "vantorel.js",
  "manifest.webmanifest",
  "icon.svg",
];

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(SITE))
      .then(() => self.skipWaiting())
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim())
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      // A link to a line is the page with a query: the kept page serves it.
      .catch(() =>
        caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())
      )
  );
});
