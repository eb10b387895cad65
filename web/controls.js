// The page's buttons: full screen for the canvas, and mute, which the
// browser remembers for the next visit.
"use strict";

(function () {
  const page = window.vantorelPage;
  const fullButton = document.getElementById("fullscreen");
  const muteButton = document.getElementById("mute");
  const MUTE_KEY = "vantorel.muted";

  // ---- Full screen ----

  // The canvas goes full screen inside its stage, which holds its enlarged copy.
  const target = document.getElementById("stage");
  const canFull = document.fullscreenEnabled && typeof target.requestFullscreen === "function";
  if (!canFull) {
    fullButton.hidden = true;
  }
  fullButton.addEventListener("click", (event) => {
    page.refocus(event);
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else {
      target.requestFullscreen({ navigationUI: "hide" }).then(
        () => page.canvas.focus({ preventScroll: true }),
        () => {}
      );
    }
  });
  document.addEventListener("fullscreenchange", () => {
    const full = document.fullscreenElement === target;
    fullButton.textContent = full ? "Leave full screen" : "Full screen";
    document.body.classList.toggle("full", full);
    page.fit();
  });

  // ---- Mute ----

  function stored() {
    try {
      return window.localStorage.getItem(MUTE_KEY) === "1";
    } catch {
      return false; // storage may be turned off; the page then forgets
    }
  }

  function setMuted(muted, remember) {
    page.muted = muted;
    if (muted) page.stopTone();
    muteButton.setAttribute("aria-pressed", muted ? "true" : "false");
    if (!remember) return;
    try {
      window.localStorage.setItem(MUTE_KEY, muted ? "1" : "0");
    } catch {
      // not remembered
    }
  }

  setMuted(stored(), false);
  muteButton.addEventListener("click", (event) => {
    setMuted(!page.muted, true);
    page.refocus(event);
  });
})();
