// The "Switch on" button beside the line in motion: it loads the view (the
// transient feature) when first pressed, or at the first result screen for
// a link that asks for it (switch=), and shows or hides it after that.
import { load, page } from "../core/index.js";

const button = document.getElementById("switch-on-open");
const asked = new URLSearchParams(window.location.search).has("switch");
let linked = false;

function view() {
  return load("transient").then((feature) => feature.switchOn);
}

button.addEventListener("click", (event) => {
  view()
    .then((switchOn) => switchOn.toggle())
    .catch((error) => console.warn("Part of the page did not load:", error.message));
  page.refocus(event);
});

function onNarrate(narration) {
  if (!asked || linked || narration.kind !== page.NARRATE.STAGE || narration.stage !== page.STAGE.RESULT) return;
  linked = true;
  view()
    .then((switchOn) => switchOn.open())
    .catch((error) => console.warn("Part of the page did not load:", error.message));
}

page.onNarrate(onNarrate);
if (page.lastStage !== null) onNarrate(page.lastStage);
