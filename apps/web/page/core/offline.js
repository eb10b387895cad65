// Installable and offline: the web app manifest and the service worker that
// keeps the site for use without a network (sw.js). Neither works on a page
// opened from disk (file://), which needs neither: it has everything in its
// folder.
//
// A new version of the site that the worker fetched at an earlier visit
// waits; this page, as it loads, asks it to take over, and reloads once it
// has (within a second or so of loading, so that nothing of the old version
// runs on with the new one): a reload after an update shows the new version.
// The worker comes in only if this is the only page of the site open: never
// under a lesson.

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

  // Asked in, the new version takes over (skipWaiting), claims this page
  // and the page reloads once from it. On a reload the page being replaced
  // may still be listed as open for a moment, and then the worker stays
  // waiting: so the page asks again, every ASK_AGAIN_MS for ASK_FOR_MS. A
  // second page of the site that is really open keeps it waiting throughout.
  const TAKE_OVER = "take-over";
  const CLAIM = "claim";
  const ASK_AGAIN_MS = 100;
  const ASK_FOR_MS = 3000;
  let askedIn = false;
  let reloading = false;
  workers.addEventListener("controllerchange", () => {
    if (!askedIn || reloading) return;
    reloading = true;
    window.location.reload();
  });
  workers
    .getRegistration()
    .then((registration) => {
      if (!registration || !workers.controller) return;
      // The new version may have come in while this page was on its way (a
      // reload lets it in as the old page goes): this page is then the old
      // version's, under a worker that is no longer the active one. The
      // active one claims it, and it reloads once from it.
      if (!registration.waiting && registration.active && registration.active !== workers.controller) {
        askedIn = true;
        registration.active.postMessage(CLAIM);
        return;
      }
      if (!registration.waiting) return;
      askedIn = true;
      const until = Date.now() + ASK_FOR_MS;
      const ask = () => {
        const waiting = registration.waiting;
        if (reloading || waiting === null) return;
        waiting.postMessage(TAKE_OVER);
        if (Date.now() < until) setTimeout(ask, ASK_AGAIN_MS);
      };
      ask();
    })
    .catch(() => {});
  // Looks for a new version in the background; a network that never answers
  // leaves it pending, and nothing waits for it. That starts a second after
  // the program's title is up, so that the first load is the page alone. A
  // first visit's worker was fetched just now: nothing to look for.
  let registering = false;
  page.onNarrate((narration) => {
    if (registering || narration.kind !== page.NARRATE.STAGE) return;
    registering = true;
    // A new version already waits to come in: nothing to look for, and an
    // update running beside its coming in held it back (in Chromium).
    if (askedIn) return;
    setTimeout(() => {
      workers
        .register("sw.js")
        .then((registration) => registration.active && registration.update())
        .catch((error) => {
          console.warn("Vantorel will not work offline:", error.message);
        });
    }, REGISTER_AFTER_MS);
  });
}

offline();
