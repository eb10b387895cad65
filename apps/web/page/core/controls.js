// The page's buttons: full screen, the projector view on a wide screen, and
// mute, which the browser remembers for the next visit.

import { page } from "./page.js";

const fullButton = document.getElementById("fullscreen");
const projectorButton = document.getElementById("projector");
const muteButton = document.getElementById("mute");
const MUTE_KEY = "vantorel.muted";

// ---- Projector view ----

// On a wide screen the canvas on the left, the line in motion and the
// figures on the right, all in one screen (page.css, body.projector).
const wide = window.matchMedia("screen and (min-width: 1024px) and (min-height: 600px)");
const projecting = () => document.body.classList.contains("projector");

const largerButton = document.getElementById("larger-text");

function setProjector(on) {
  document.body.classList.toggle("projector", on);
  projectorButton.setAttribute("aria-pressed", on ? "true" : "false");
  // "Larger text" belongs to the projector view (sections.js).
  largerButton.hidden = !on;
  page.fit();
}

// The view's styles hold only while the screen is wide (page.css).
function offerProjector() {
  projectorButton.hidden = !wide.matches;
}

offerProjector();
wide.addEventListener("change", offerProjector);
projectorButton.addEventListener("click", (event) => {
  setProjector(!projecting());
  page.refocus(event);
});

// ---- Full screen ----

// The canvas goes full screen inside its stage, which holds its enlarged
// copy; in the projector view the whole view does.
const stage = document.getElementById("stage");
const target = () => (projecting() ? document.documentElement : stage);
const canFull = document.fullscreenEnabled && typeof stage.requestFullscreen === "function";
if (!canFull) {
  fullButton.hidden = true;
}
fullButton.addEventListener("click", (event) => {
  page.refocus(event);
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else {
    target()
      .requestFullscreen({ navigationUI: "hide" })
      .then(
        () => page.canvas.focus({ preventScroll: true }),
        () => {}
      );
  }
});
document.addEventListener("fullscreenchange", () => {
  const full = document.fullscreenElement !== null;
  fullButton.textContent = full ? "Leave full screen" : "Full screen";
  document.body.classList.toggle("full", document.fullscreenElement === stage);
  page.fit();
});
// Esc leaves the projector view's full screen (where the browser has not
// already), and is not the program's there.
window.addEventListener(
  "keydown",
  (event) => {
    if (event.key !== "Escape" || document.fullscreenElement !== document.documentElement) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    document.exitFullscreen().catch(() => {});
  },
  true
);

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
