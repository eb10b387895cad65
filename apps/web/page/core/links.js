// Links to a line: ?z0=75&load=20-j130&screen=3 opens the program on that
// line. The page answers the title and the questions with the keys a student
// would type, one after another as the program takes them, and pages on with
// Space to the screen asked for. The "Copy link" button gives the link of the
// line shown.
//
//   z0      whole number of ohms, 1 to 32767
//   load    the one load notation of vantorel-report (figures/load_notation.h):
//           open, short, 100-j50, 100-50j, j50, 0+j50, 30.5-j40, 1e3 ...; a
//           "+" in a link is a plus
//   screen  1 to 4
//   match, solution  the panel's "Match this line" (line/match.js), read there
//   at      the probe's place, 0 to 1 wavelength from the load (0.3, .25)
// The page's figures module reads the load (page_link_line, apps/web/
// page_figures.cpp) before the program starts. A load the questions cannot take (R
// below 1, parts that are not whole ohms) opens the nearest one they take;
// a notice says so for as long as that line is shown, and the page's exact
// figures, Smith chart and moving line are for the link's own load.
// A bad parameter is named on the page, and the program starts as usual.
//
// An exercise link (?exercise=KIND&z0=..&load=.., exercise/) opens the
// program on the problem's line the same way; a slotted-line problem's line
// is the load its measurement gives (vswr=, vmin=, found by the figures module),
// the nearest the questions take. With answers=hidden the program starts at
// its title instead, and "Copy link" gives the exercise's own link, hidden
// answers and all.

import { page } from "./page.js";
import { panel } from "./panel.js";
import { EXERCISE_KIND, LOAD_KIND, RESULT_SCREENS } from "vantorel-names";

// "1, 2, 3 or 4": the result screens a link may open at.
const SCREEN_NUMBERS = Array.from({ length: RESULT_SCREENS }, (_, i) => i + 1)
  .join(", ")
  .replace(/, (\d+)$/, " or $1");

const notice = document.getElementById("notice");
const copyButton = document.getElementById("copy-link");
const linkStatus = document.getElementById("link-status");

const { STAGE, NARRATE } = page;
const LIMIT = 32767;
const DEFAULT_OHMS = 50; // the questions' characteristic impedance

const KEYS = {
  " ": "Space",
  "\r": "Enter",
  "-": "Minus",
};
function keyEvent(c) {
  if (c === "\r") return { key: "Enter", code: "Enter" };
  if (/[0-9]/.test(c)) return { key: c, code: "Digit" + c };
  if (/[a-z]/.test(c)) return { key: c, code: "Key" + c.toUpperCase() };
  return { key: c, code: KEYS[c] };
}

function whole(text, low, high) {
  if (!/^\d{1,5}$/.test(text)) return null;
  const value = Number(text);
  return value >= low && value <= high ? value : null;
}

// The parameters, or the reason they cannot be used.
// An exercise's parameters, as its link gives them, kept by "Copy link".
const EXERCISE_PARAMS = ["exercise", "z0", "load", "distance", "vswr", "vmin", "answers"];

function parse(search) {
  // A link's "+" is a plus, not an encoded space.
  const params = new URLSearchParams(search.replace(/\+/g, "%2B"));
  const link = { z0: null, load: null, loadText: null, screen: 1, at: null, used: false };
  const problems = [];
  if (params.has("exercise")) {
    link.exercise = EXERCISE_PARAMS.filter((name) => params.has(name)).map((name) => [name, params.get(name)]);
    // The answers hidden: the program starts at its title, as it always does.
    if (params.get("answers") === "hidden") return { link, problems };
    if (params.get("exercise") === EXERCISE_KIND.SLOTTED_LINE && !params.has("load")) {
      link.measured = { vswr: Number(params.get("vswr")), vmin: Number(params.get("vmin")) };
    }
  }
  for (const [name, raw] of params) {
    const value = raw.trim();
    if (name === "z0") {
      link.z0 = whole(value, 1, LIMIT);
      if (link.z0 === null) problems.push(`z0 “${raw}” is not a whole number of ohms from 1 to ${LIMIT}`);
    } else if (name === "load") {
      link.loadText = raw; // read by the program's module, before it starts
    } else if (name === "at") {
      link.at = /^(\d+\.?\d*|\.\d+)$/.test(value) && Number(value) <= 1 ? Number(value) : null;
      if (link.at === null) problems.push(`at “${raw}” is not a distance from 0 to 1 wavelength from the load`);
    } else if (name === "screen") {
      link.screen = whole(value, 1, RESULT_SCREENS);
      if (link.screen === null) problems.push(`screen “${raw}” is not ${SCREEN_NUMBERS}`);
    } else {
      continue;
    }
    link.used = true;
  }
  return { link, problems };
}

// The link's load as the page's figures module reads it: the load the
// questions take ({ kind, r, x }) and, when that is not the link's own,
// what the notice says; or a problem.
// A slotted-line problem's load, from its measurement.
async function measuredLoad(link, problems) {
  try {
    const module = await page.figures();
    const { vswr, vmin } = link.measured;
    const found = JSON.parse(module.ccall("measured_line", "string", ["number", "number", "number"], [link.z0 ?? DEFAULT_OHMS, vswr, vmin]));
    if (!found.ok) problems.push(`its measurement gives no load (${found.error})`);
    else link.loadText = found.load;
  } catch (error) {
    problems.push(`its measurement cannot be worked out here (${error.message})`);
  }
}

async function readLoad(link, problems) {
  let read;
  try {
    const figures = await page.figures();
    read = JSON.parse(figures.ccall("page_link_line", "string", ["number", "string"], [link.z0 ?? 0, link.loadText]));
  } catch (error) {
    problems.push(`its load cannot be read here (${error.message})`);
    return;
  }
  if (!read.ok) {
    problems.push(`load “${link.loadText}” ${read.error}`);
    return;
  }
  link.load = { kind: read.kind, r: read.r, x: read.x };
  link.exact = read.load;
  if (read.rounded) {
    page.setLinkLine(link.z0 ?? DEFAULT_OHMS, read.exact, link.load);
    const shown = read.kind === LOAD_KIND.OPEN ? "an open circuit" : read.kind === LOAD_KIND.SHORT ? "a short circuit" : `${read.taken} ohms`;
    link.note =
      `This link's load is ${read.load} ohms: the program's screens show ${shown}, the nearest load its questions take. ` +
      `The exact figures, the Smith chart and the moving line on this page are for ${read.load} ohms.`;
  }
}

// The keys of the questions for a link's line.
function questionKeys(link) {
  let keys = link.z0 === null ? "n" : `y${link.z0}\r`;
  const load = link.load;
  if (load === null) keys += "n";
  else if (load.kind === LOAD_KIND.OPEN) keys += "yo";
  else if (load.kind === LOAD_KIND.SHORT) keys += "ys";
  else keys += `yu${load.r}\r${load.x === 0 ? "" : load.x}\r`;
  return keys;
}

// Sends the link's keys: one for the title, then the questions' keys, one
// more each time the program tells the page something (each key it takes
// makes it say something), so the few keys ahead never fill the program's
// keyboard buffer; then a Space at each result screen before the one asked.
// A key the student presses ends the link's part.
function follow(link) {
  let pending = [];
  let active = true;
  let atQuestions = false;
  const send = (c) => page.queueKey(keyEvent(c), false);
  page.onKey(() => (active = false));
  page.onNarrate((told) => {
    if (!active) return;
    if (told.kind === NARRATE.STAGE) {
      atQuestions = told.stage === STAGE.QUESTIONS;
      if (told.stage === STAGE.TITLE) {
        send(" ");
      } else if (atQuestions) {
        pending = [...questionKeys(link)];
      } else if (told.stage === STAGE.RESULT) {
        if (told.screen < link.screen) send(" ");
        else active = false;
        return;
      } else {
        return;
      }
    }
    if (atQuestions && pending.length > 0) send(pending.shift());
  });
}

const parts = []; // links.addParams's
let probeAt = () => 0; // links.setProbe's

// at: the probe's place, written when it is off the load.
function linkFor(analysis, screen, at = 0) {
  const url = new URL(window.location.href);
  url.search = "";
  url.hash = "";
  const params = new URLSearchParams({ z0: String(analysis.z0), load: analysis.load });
  if (screen > 1) params.set("screen", String(screen));
  for (const part of parts) for (const [name, value] of part()) params.set(name, value);
  if (at > 0) params.set("at", String(at));
  url.search = params.toString();
  return url.href;
}

// An exercise's own link, its answers hidden if they were: what "Copy link"
// gives on an exercise's page, whatever line the program shows.
function exerciseLink() {
  const url = new URL(window.location.href);
  url.hash = "";
  url.search = new URLSearchParams(link.exercise).toString();
  return url.href;
}

async function copyLink(event) {
  page.refocus(event);
  const { analysis, screen } = panel.current();
  if (analysis === null && !link.exercise) return;
  const href = link.exercise ? exerciseLink() : linkFor(analysis, screen || 1, probeAt());
  try {
    await navigator.clipboard.writeText(href);
    linkStatus.textContent = "Link copied: " + href;
  } catch {
    // Without clipboard access (a page from disk, say) the link is shown to copy by hand.
    linkStatus.textContent = "Link: " + href;
  }
}

function showNotice(text) {
  notice.textContent = text;
  notice.hidden = text === "";
  page.fit();
}

async function begin(link, problems) {
  if (link.measured && problems.length === 0) await measuredLoad(link, problems);
  if (link.loadText !== null && problems.length === 0) await readLoad(link, problems);
  if (problems.length > 0) {
    showNotice(`This link cannot be followed: ${problems.join("; ")}. Vantorel starts as usual.`);
    return;
  }
  if (!link.used) return;
  follow(link);
  if (!link.note) return;
  showNotice(link.note);
  // The questions of the next pass end the link's line, and its notice;
  // so does a line of the student's own typed over the link's.
  let shown = false;
  page.onNarrate((told) => {
    if (told.kind !== NARRATE.STAGE) return;
    if (told.stage === STAGE.RESULT && !shown) {
      shown = true;
      if (told.analysis.load !== link.exact) showNotice("");
    } else if (told.stage === STAGE.QUESTIONS && shown && !notice.hidden) {
      showNotice("");
    }
  });
}

const { link, problems } = parse(window.location.search);
if (link.loadText === null && !link.measured) begin(link, problems);
else page.beforeStart(() => begin(link, problems));

copyButton.addEventListener("click", copyLink);
page.onNarrate((told) => {
  if (told.kind !== NARRATE.STAGE) return;
  copyButton.disabled = panel.current().analysis === null && !link.exercise;
});
copyButton.disabled = !link.exercise;

export const links = {
  linkFor,
  // A link's at=, the probe's place, or null.
  at: problems.length > 0 ? null : link.at,
  // fn() gives more [name, value] parameters of every link made (the match's).
  addParams(fn) {
    parts.push(fn);
  },
  // fn() gives the probe's place, which "Copy link" writes.
  setProbe(fn) {
    probeAt = fn;
  },
};
