// Installable and offline: the web app manifest and the service worker that
// keeps the site for use without a network (sw.js). Neither works on a page
// opened from disk (file://), which needs neither: it has everything in its
// folder.
//
// A new version of the site that the worker fetched at an earlier visit
// waits; this page, as it loads, asks it to take over, and reloads once it
// has (within a second or so of loading, so that nothing of the old version
// runs on with the new one). The worker comes in only if this is the only
// page of the site open: never under a lesson.

import { page } from "./page.js";

function offline() {
  if (location.protocol !== "http:" && location.protocol !== "https:") return;
  const manifest = document.createElement("link");
  manifest.rel = "manifest";
  manifest.href = "manifest.webmanifest";
  document.head.appendChild(manifest);
  if (!("serviceWorker" in navigator)) return;
  const REGISTER_AFTER_MS = 1000;
  const workers = navigator.serviceWorker;

  let askedIn = false;
  workers.addEventListener("controllerchange", () => {
    if (askedIn) window.location.reload();
  });
  workers
    .getRegistration()
    .then((registration) => {
      if (registration && registration.waiting && workers.controller) {
        askedIn = true;
        registration.waiting.postMessage("take-over");
      }
    })
    .catch(() => {});
  // Looks for a new version in the background; a network that never answers
  // leaves it pending, and nothing waits for it. That starts a second after
  // the program's title is up, so that the first load is the page alone.
  let registering = false;
  page.onNarrate((narration) => {
    if (registering || narration.kind !== page.NARRATE.STAGE) return;
    registering = true;
    setTimeout(() => {
      workers
        .register("sw.js")
        .then((registration) => registration.update())
        .catch((error) => {
          console.warn("Vantorel will not work offline:", error.message);
        });
    }, REGISTER_AFTER_MS);
  });
}

offline();
