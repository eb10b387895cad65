// Keeps the site for use without a network, and answers from what it kept at
// once, whatever the network does: a school's network that accepts and never
// answers costs nothing. The build writes the site's version (a hash of its
// files) and its files into this script, so a changed site is a changed
// script: the browser fetches it in the background, installs the new version
// beside the old one and keeps it waiting. It takes over on the next visit,
// never under a page that is running: a page that finds it waiting as it
// loads asks it in (offline.js), and it comes in only if that page is the
// only one open; a page of the older version that came up as it came in
// asks to be claimed, and reloads from it.
"use strict";

const VERSION = "@SITE_VERSION@";
const SITE = [@SITE_FILES@];
const PREFIX = "vantorel-";
const CACHE = PREFIX + VERSION;
const TAKE_OVER = "take-over";
const CLAIM = "claim";

self.addEventListener("install", (event) => {
  // Past the browser's own cache, so the version kept is the server's. The
  // site's address ("./") is its index.html: fetched once, kept as both.
  const files = ["./", ...SITE.filter((file) => file !== "index.html")];
  const requests = files.map((file) => new Request(file, { cache: "no-cache" }));
  event.waitUntil(
    caches.open(CACHE).then(async (cache) => {
      await cache.addAll(requests);
      await cache.put("index.html", await cache.match("./"));
    })
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== CACHE).map((name) => caches.delete(name)))
      )
      .then(() => self.clients.claim())
  );
});

self.addEventListener("message", (event) => {
  // A page of an older version that came up as this one came in.
  if (event.data === CLAIM) {
    event.waitUntil(self.clients.claim());
    return;
  }
  if (event.data !== TAKE_OVER) return;
  event.waitUntil(
    self.clients.matchAll({ type: "window", includeUncontrolled: true }).then((open) => {
      if (open.every((client) => client.id === event.source.id)) return self.skipWaiting();
      return undefined;
    })
  );
});

// A link to a line is the page with a query: the kept page serves it.
async function answer(request) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(request, { ignoreSearch: request.mode === "navigate" });
  return kept || fetch(request);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
