// The panel's sections behind tabs in the projector view: the figures, the
// Smith chart and the match, one at a time, chosen with the tabs (the left
// and right arrows, Home and End among them, as tabs go) so that none of them
// has to scroll inside a box. The page elsewhere shows them all. The tab
// chosen is body's data-panel-tab, which page.css reads.
//
// "Larger text" (the projector view only) sets the room's text larger; the
// browser remembers it for the next visit.

import { page } from "./page.js";

const panel = document.getElementById("panel");
const TABS = [
  ["figures", "Figures", "panel-line"],
  ["chart", "Smith chart", "panel-chart"],
  ["match", "Match", "match"],
];

const list = document.createElement("div");
list.id = "panel-tabs";
list.setAttribute("role", "tablist");
list.setAttribute("aria-label", "The panel's sections");
const buttons = TABS.map(([name, label, controls]) => {
  const button = document.createElement("button");
  button.type = "button";
  button.id = `panel-tab-${name}`;
  button.setAttribute("role", "tab");
  button.setAttribute("aria-controls", controls);
  button.dataset.tab = name;
  button.textContent = label;
  list.appendChild(button);
  return button;
});
panel.insertBefore(list, document.getElementById("panel-now").nextSibling);

// The Match tab lays the panel across the screen under the canvas (page.css):
// the canvas then leaves it the room, as it does its other bars below.
const projectorScreen = window.matchMedia("screen and (min-width: 1024px) and (min-height: 600px)");
function placePanel() {
  const below = document.body.classList.contains("projector") && projectorScreen.matches && document.body.dataset.panelTab === "match";
  if (below === panel.hasAttribute("data-fit-below")) return;
  panel.toggleAttribute("data-fit-below", below);
  page.fit();
}
new MutationObserver(placePanel).observe(document.body, { attributes: true, attributeFilter: ["class"] });
projectorScreen.addEventListener("change", placePanel);
// Another method or solution changes the steps' height.
new ResizeObserver(() => {
  if (panel.hasAttribute("data-fit-below")) page.fit();
}).observe(panel);

function choose(name, focus = false) {
  document.body.dataset.panelTab = name;
  for (const button of buttons) {
    const chosen = button.dataset.tab === name;
    button.setAttribute("aria-selected", chosen ? "true" : "false");
    button.tabIndex = chosen ? 0 : -1;
    if (chosen && focus) button.focus();
  }
  placePanel();
}

// The match's tab only while the match is offered.
const matchBox = document.getElementById("match");
function offerMatch() {
  const tab = buttons[2];
  tab.hidden = matchBox.hidden;
  if (matchBox.hidden && document.body.dataset.panelTab === "match") choose("figures");
}
new MutationObserver(offerMatch).observe(matchBox, { attributes: true, attributeFilter: ["hidden"] });
offerMatch();

list.addEventListener("click", (event) => {
  const button = event.target.closest("[role=tab]");
  if (button) choose(button.dataset.tab);
});
list.addEventListener("keydown", (event) => {
  const shown = buttons.filter((b) => !b.hidden);
  const at = shown.indexOf(document.activeElement);
  if (at < 0) return;
  const to = { ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: shown.length - 1 }[event.key];
  if (to === undefined) return;
  event.preventDefault();
  event.stopPropagation(); // the program does not get the tabs' keys
  choose(shown[(to + shown.length) % shown.length].dataset.tab, true);
});
choose("figures");

// ---- Larger text ----

const LARGER_KEY = "vantorel.largerText";
const largerButton = document.getElementById("larger-text");

function setLarger(on, remember) {
  document.body.classList.toggle("larger-text", on);
  largerButton.setAttribute("aria-pressed", on ? "true" : "false");
  page.fit();
  if (!remember) return;
  try {
    window.localStorage.setItem(LARGER_KEY, on ? "1" : "0");
  } catch {
    // storage may be turned off; the page then forgets
  }
}

function storedLarger() {
  try {
    return window.localStorage.getItem(LARGER_KEY) === "1";
  } catch {
    return false;
  }
}

setLarger(storedLarger(), false);
largerButton.addEventListener("click", (event) => {
  setLarger(!document.body.classList.contains("larger-text"), true);
  page.refocus(event);
});

export const sections = { choose };
