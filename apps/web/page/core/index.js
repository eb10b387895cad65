// The core: the page's first script (core.js), everything the title needs.
// The program's canvas, keys and sound (page.js), the picture's size
// (view.js), the key pad, the text panel, links, the page's buttons and the
// offline copy, in that order; later features import what they use of them
// from here, and the page's figures module (figures.js), which each part
// loads when it first needs it. It loads the exercise mode's feature for a
// link that asks for it (?exercise=), a worksheet's short link written out in
// full first.
import "./problem_link.js";
import { figures } from "./figures.js";
import { house, load, loadScript } from "./house.js";
import * as names from "vantorel-names";
import { page } from "./page.js";
import { view } from "./view.js";
import "./keypad.js";
import { panel } from "./panel.js";
import { links } from "./links.js";
import "./controls.js";
import "./sections.js";
import "./offline.js";

// names: what the page shares with the program (stages, result screens, load
// kinds, match methods and outcomes, exercise kinds), generated from its C++
// tables at build time.
export { page, view, panel, links, figures, load, loadScript, names };

house.provide("core", { page, view, panel, links, figures, load, loadScript, names });

if (new URLSearchParams(window.location.search).has("exercise")) {
  load("exercise").catch((error) => console.warn("Part of the page did not load:", error.message));
}
