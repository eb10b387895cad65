// Installable and offline: the web app manifest and the service worker that
// keeps the site for use without a network. Neither works on a page opened
// from disk (file://), which needs neither: it has everything in its folder.
"use strict";

(function () {
  if (location.protocol !== "http:" && location.protocol !== "https:") return;
  const manifest = document.createElement("link");
  manifest.rel = "manifest";
  manifest.href = "manifest.webmanifest";
  document.head.appendChild(manifest);
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch((error) => {
      console.warn("Vantorel will not work offline:", error.message);
    });
  }
})();
