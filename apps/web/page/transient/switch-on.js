// "Switch on", beside the line in motion: the line of the result screens
// driven from t = 0 by a step, a pulse or a sine through a source
// resistance Rg, its waves echoing between the ends. Every figure comes from
// the page's figures module (transient_json and transient_frame_json, the
// code of vantorel-report --transient, --lattice and --animate): the bounce
// diagram grows down to the time shown, the line's voltage now is drawn on a
// canvas, V(t) at a point (the probe's, at first) is plotted as it comes, and
// for a sine the nine phasors, each the sum of the echoes that have arrived,
// turn into the steady-state arrows faint behind them.
//
// Play, pause and "Step one echo" (on to the next instant a wave leaves an
// end). Playing goes at one line delay a second, a frame each 0.05 T, and
// asks for one animation frame a frame shown; paused, with the page hidden
// or the view scrolled out of sight it asks for none.
//
// Link parameters: switch=step|pulse|sine opens it, with rg (ohms), width
// (line delays, a pulse's), load-c or load-l (the series element's time
// constant in line delays); "Copy link" writes them while it is open.

import { links, names, page } from "../core/index.js";
import { probe } from "../line/index.js";

const { LOAD_KIND, LOAD_KIND_NUMBER } = names;

const SVG = "http://www.w3.org/2000/svg";
const STEP_T = 0.05; // line delays a frame, the report's sample spacing
const T_MS = 1000; // one line delay a second
const SOURCES = ["step", "pulse", "sine"];
const SOURCE_CODE = { step: 0, pulse: 1, sine: 2 };
const ELEMENT_CODE = { none: 0, c: 1, l: 2 };
const TWO_PI = 2 * Math.PI;
const LIMIT = 32767;

const opener = document.getElementById("switch-on-open");
const section = document.getElementById("switch-on");
const reducedMotion = window.matchMedia("(prefers-reduced-motion: reduce)");

function element(tag, attributes = {}, text = null) {
  const node = tag.startsWith("svg:") ? document.createElementNS(SVG, tag.slice(4)) : document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, value);
  if (text !== null) node.textContent = text;
  return node;
}

function field(labelText, control) {
  const box = element("span", { class: "switch-field" });
  box.append(element("label", { for: control.id }, labelText), control);
  return box;
}

// ---- The view's parts ----

const sourceSelect = element("select", { id: "switch-source" });
for (const name of SOURCES) sourceSelect.append(element("option", { value: name }, name[0].toUpperCase() + name.slice(1)));
const widthInput = element("input", { id: "switch-width", type: "number", min: "0.05", max: "200", step: "0.05", value: "1", inputmode: "decimal" });
const rgInput = element("input", { id: "switch-rg", type: "number", min: "0", max: String(LIMIT), step: "any", inputmode: "decimal" });
const loadInput = element("input", { id: "switch-load", type: "text", size: "7", autocomplete: "off", spellcheck: "false" });
const elementSelect = element("select", { id: "switch-element" });
for (const [value, text] of [["none", "nothing"], ["c", "a capacitor"], ["l", "an inductor"]]) elementSelect.append(element("option", { value }, text));
const tauInput = element("input", { id: "switch-tau", type: "number", min: "0.001", max: "1000", step: "any", value: "1", inputmode: "decimal" });
const pointSelect = element("select", { id: "switch-point" });
for (let k = 0; k <= 8; k++) pointSelect.append(element("option", { value: String(k) }, k === 0 ? "0 (generator)" : k === 8 ? "8 (load)" : String(k)));
const playButton = element("button", { id: "switch-play", type: "button", "aria-pressed": "false" }, "Play");
const echoButton = element("button", { id: "switch-echo", type: "button" }, "Step one echo");
const startButton = element("button", { id: "switch-start", type: "button" }, "Back to t = 0");
const statusLine = element("p", { id: "switch-status", role: "status", "aria-live": "polite", "aria-atomic": "true" });
const problemLine = element("p", { id: "switch-problem", class: "quiet", role: "alert" });

const latticeBox = element("div", { id: "switch-lattice-box" });
const lattice = element("svg:svg", { id: "switch-lattice", role: "img" });
latticeBox.append(lattice);
const lineCanvas = element("canvas", { id: "switch-line", role: "img" });
const lineContext = lineCanvas.getContext("2d", { alpha: false });
const timePlot = element("canvas", { id: "switch-vt", role: "img" });
const timeContext = timePlot.getContext("2d", { alpha: false });
const phasorPlot = element("svg:svg", { id: "switch-phasors", role: "img", viewBox: "0 0 640 90", "aria-label": "The nine voltage phasors" });
// A Tab stop, so that on a narrow screen it scrolls sideways from the keyboard too.
const figures = element("div", { id: "switch-figures", role: "region", tabindex: "0", "aria-label": "The line switched on: its bounce diagram, the line now, V(t) and the phasors" });

function build() {
  const controls = element("div", { id: "switch-on-controls", role: "group", "aria-label": "The line switched on" });
  controls.append(
    field("Source", sourceSelect),
    field("Pulse width, T", widthInput),
    field("Rg, ohms", rgInput),
    field("Load R, open or short", loadInput),
    field("In series", elementSelect),
    field("Its Z0 C or L / Z0, in T", tauInput),
    field("V(t) at point", pointSelect)
  );
  const time = element("div", { id: "switch-on-time", role: "group", "aria-label": "Time" });
  time.append(playButton, echoButton, startButton);
  const right = element("div", { id: "switch-right" });
  right.append(lineCanvas, timePlot, phasorPlot);
  figures.append(latticeBox, right);
  section.append(element("h2", { id: "switch-on-heading" }, "Switch on"), controls, time, statusLine, problemLine, figures);
}

// ---- State ----

let run = null; // the figures module's transient_json answer for the settings
let module = null;
let t = 0; // line delays shown
let playing = false;
let inView = true;
let request = 0;
let timer = 0;
let last = 0;
let shownAt = -1; // the frame index drawn
let frameMarks = null;
let requested = 0; // animation frames asked for, for tests

function number(input, low, high) {
  const text = input.value.trim();
  if (!/^[+]?(\d+\.?\d*|\.\d+)(e[+-]?\d+)?$/i.test(text)) return null;
  const value = Number(text);
  return value >= low && value <= high ? value : null;
}

// The load field: a resistance, open or short, as { kind, r }.
function readLoad() {
  const text = loadInput.value.trim().toLowerCase().replace(/\s*(ohms?|Ω)$/u, "");
  if (text === LOAD_KIND.OPEN) return { kind: LOAD_KIND_NUMBER[LOAD_KIND.OPEN], r: 0 };
  if (text === LOAD_KIND.SHORT) return { kind: LOAD_KIND_NUMBER[LOAD_KIND.SHORT], r: 0 };
  const value = /^(\d+\.?\d*|\.\d+)(e[+-]?\d+)?$/.test(text) ? Number(text) : NaN;
  if (!(value >= 0 && value <= LIMIT)) return null;
  return value === 0 ? { kind: LOAD_KIND_NUMBER[LOAD_KIND.SHORT], r: 0 } : { kind: LOAD_KIND_NUMBER[LOAD_KIND.USER], r: value };
}

let z0 = 50;

// The settings as transient_json's arguments, or a problem to tell.
function settings() {
  const source = sourceSelect.value;
  const rg = number(rgInput, 0, LIMIT);
  if (rg === null) return { problem: "Rg is a resistance from 0 to 32767 ohms." };
  const load = readLoad();
  if (load === null) return { problem: "The load is a resistance from 0 to 32767 ohms, open or short." };
  const series = elementSelect.value;
  if (series !== "none" && load.kind === 1) return { problem: "Nothing can stand in series with an open load." };
  const tau = series === "none" ? 1 : number(tauInput, 0.001, 1000);
  if (tau === null) return { problem: "The time constant is from 0.001 to 1000 line delays." };
  const width = source === "pulse" ? number(widthInput, 0.001, 200) : 1;
  if (width === null || width <= 0) return { problem: "The pulse's width is more than 0 and at most 200 line delays." };
  return { args: [z0, rg, load.kind, load.r, ELEMENT_CODE[series], tau, SOURCE_CODE[source], width, 0], source, rg, load, series, tau, width };
}

// ---- Drawing ----

function svgMark(mark, font) {
  let node;
  if (mark.k === "t") {
    node = element("svg:text", { x: mark.p[0], y: mark.p[1], "text-anchor": mark.a, fill: mark.c, "font-size": font }, mark.s);
  } else if (mark.k === "l") {
    node = element("svg:line", { x1: mark.p[0], y1: mark.p[1], x2: mark.p[2], y2: mark.p[3], stroke: mark.c, "stroke-width": mark.w });
    if (mark.d) node.setAttribute("stroke-dasharray", `${mark.d} ${mark.d}`);
  } else {
    return null;
  }
  if (mark.id) node.id = mark.id;
  return node;
}

// The diagram, its waves clipped to the time shown.
function drawLattice() {
  const { width, height, marks } = run.lattice;
  lattice.replaceChildren();
  lattice.setAttribute("viewBox", `0 0 ${width} ${height}`);
  latticeBox.style.aspectRatio = `${width} / ${height}`;
  const defs = element("svg:defs");
  const clip = element("svg:clipPath", { id: "switch-lattice-clip" });
  clip.append(element("svg:rect", { id: "switch-lattice-reach", x: 0, y: 0, width, height: run.lattice.top }));
  defs.append(clip);
  lattice.append(defs, element("svg:rect", { width, height, fill: "#000000" }));
  const still = element("svg:g");
  const growing = element("svg:g", { "clip-path": "url(#switch-lattice-clip)" });
  for (const mark of marks) {
    const node = svgMark(mark, 12);
    if (node === null) continue;
    (mark.id && /^lattice-(wave|label|load)-/.test(mark.id) ? growing : still).append(node);
  }
  lattice.append(still, growing);
  const waves = run.bounces.map((b) => `${b.toward === "load" ? "to the load" : "back"} ${b.label} at ${b.t} T`);
  lattice.setAttribute(
    "aria-label",
    `Bounce diagram: the generator at the left, Γ ${run.gamma_source}; the load at the right, ` +
      `${run.gamma_load === null ? "a capacitor or inductor in series" : "Γ " + run.gamma_load}; time down. ` +
      `Waves: ${waves.slice(0, 12).join("; ")}${waves.length > 12 ? "; and more" : ""}.`
  );
}

const ALIGN = { start: "left", middle: "center", end: "right" };

function drawLine() {
  frameMarks = JSON.parse(module.ccall("transient_frame_json", "string", ["number"], [t]));
  const ratio = window.devicePixelRatio || 1;
  const cssWidth = lineCanvas.clientWidth || 640;
  const width = Math.round(cssWidth * ratio);
  const height = Math.round((cssWidth * frameMarks.height * ratio) / frameMarks.width);
  if (lineCanvas.width !== width || lineCanvas.height !== height) {
    lineCanvas.width = width;
    lineCanvas.height = height;
  }
  const c = lineContext;
  c.setTransform(1, 0, 0, 1, 0, 0);
  c.fillStyle = "#000000";
  c.fillRect(0, 0, width, height);
  const scale = width / frameMarks.width;
  c.setTransform(scale, 0, 0, scale, 0, 0);
  c.font = "12px sans-serif";
  for (const mark of frameMarks.marks) {
    if (mark.k === "t") {
      c.fillStyle = mark.c;
      c.textAlign = ALIGN[mark.a];
      c.fillText(mark.s, mark.p[0], mark.p[1]);
      continue;
    }
    c.beginPath();
    if (mark.k === "d") {
      c.arc(mark.p[0], mark.p[1], mark.w, 0, TWO_PI);
      c.fillStyle = mark.c;
      c.fill();
      continue;
    }
    c.moveTo(mark.p[0], mark.p[1]);
    for (let i = 2; i < mark.p.length; i += 2) c.lineTo(mark.p[i], mark.p[i + 1]);
    c.strokeStyle = mark.c;
    c.lineWidth = mark.w;
    c.setLineDash(mark.d ? [mark.d, mark.d] : []);
    c.stroke();
  }
  lineCanvas.setAttribute("aria-label", `The voltage along the line at t = ${t.toFixed(2)} T, from the generator at the left to the load at the right.`);
}

function point() {
  return Number(pointSelect.value);
}

// V(t) at the point: the report's samples up to the time shown, drawn on
// from the last sample drawn (the whole plot again only for a new point, a
// new run or a step back).
const PLOT = { width: 640, height: 160 };
let drawnUpTo = -1; // the last sample drawn, -1 for an empty plot
let drawnPoint = -1;

function plotX(time) {
  return 60 + (570 * time) / run.until;
}

function plotY(v) {
  return 80 - (70 * v) / Math.max(run.reach, 1e-9);
}

function startTimePlot() {
  const ratio = window.devicePixelRatio || 1;
  const cssWidth = timePlot.clientWidth || PLOT.width;
  const width = Math.round(cssWidth * ratio);
  const height = Math.round((cssWidth * PLOT.height * ratio) / PLOT.width);
  timePlot.width = width;
  timePlot.height = height;
  const c = timeContext;
  c.setTransform(1, 0, 0, 1, 0, 0);
  c.fillStyle = "#000000";
  c.fillRect(0, 0, width, height);
  const scale = width / PLOT.width;
  c.setTransform(scale, 0, 0, scale, 0, 0);
  c.font = "12px sans-serif";
  c.strokeStyle = "#aaaaaa";
  c.lineWidth = 1;
  c.beginPath();
  c.moveTo(60, 80);
  c.lineTo(630, 80);
  c.stroke();
  c.fillStyle = "#aaaaaa";
  c.textAlign = "right";
  c.fillText("0", 52, 84);
  c.fillText(`${Math.max(run.reach, 1e-9).toPrecision(3)} V`, 52, 14);
  c.fillText(`${run.until} T`, 630, 154);
  c.textAlign = "left";
  c.fillStyle = "#ffffff";
  c.fillText(`V(t) at point ${point()}`, 60, 154);
  drawnUpTo = -1;
  drawnPoint = point();
}

function drawTimePlot() {
  const k = point();
  const upTo = Math.min(run.samples.length - 1, Math.round(t / STEP_T));
  if (k !== drawnPoint || upTo < drawnUpTo || drawnUpTo < 0) startTimePlot();
  const c = timeContext;
  c.strokeStyle = "#ffff55";
  c.lineWidth = 2;
  c.lineJoin = "round";
  c.beginPath();
  const from = Math.max(0, drawnUpTo);
  c.moveTo(plotX(from * STEP_T), plotY(run.samples[from][k]));
  for (let s = from + 1; s <= upTo; s++) c.lineTo(plotX(s * STEP_T), plotY(run.samples[s][k]));
  if (upTo === 0) c.lineTo(plotX(0) + 0.5, plotY(run.samples[0][k]));
  c.stroke();
  drawnUpTo = upTo;
  const now = run.samples[upTo][k];
  timePlot.setAttribute("aria-label", `The voltage at point ${k} from t = 0 to ${t.toFixed(2)} T; now ${now.toPrecision(4)} V.`);
}

// A sine's nine phasors: the echoes summed so far, over the steady state's arrows.
function drawPhasors() {
  if (!run.phasors) {
    phasorPlot.replaceChildren();
    phasorPlot.setAttribute("hidden", ""); // an SVG element has no hidden property
    return;
  }
  phasorPlot.removeAttribute("hidden");
  const trips = Math.min(run.phasors.length, Math.floor(t / 2 + 1e-9));
  const now = trips === 0 ? null : run.phasors[trips - 1];
  let reach = 1e-9;
  for (const list of [run.steady, run.phasors[run.phasors.length - 1]]) for (const [re, im] of list ?? []) reach = Math.max(reach, Math.hypot(re, im));
  const nodes = [element("svg:rect", { width: 640, height: 90, fill: "#000000" })];
  for (let k = 0; k <= 8; k++) {
    const cx = 110 + 60 * k;
    const arrow = (v, colour, width, id) =>
      element("svg:line", { id, x1: cx, y1: 45, x2: (cx + (28 * v[0]) / reach).toFixed(2), y2: (45 - (28 * v[1]) / reach).toFixed(2), stroke: colour, "stroke-width": width });
    if (run.steady) nodes.push(arrow(run.steady[k], "#555555", 3, `switch-steady-${k}`));
    if (now) nodes.push(arrow(now[k], "#ff5555", 2, `switch-phasor-${k}`));
    nodes.push(element("svg:text", { x: cx, y: 86, "text-anchor": "middle", fill: "#aaaaaa", "font-size": 12 }, String(k)));
  }
  nodes.push(element("svg:text", { x: 5, y: 14, fill: "#ffffff", "font-size": 12 }, `Phasors after ${trips} round trip${trips === 1 ? "" : "s"}`));
  phasorPlot.replaceChildren(...nodes);
  phasorPlot.setAttribute(
    "aria-label",
    `The nine voltage phasors after ${trips} round trips, each the sum of its echoes so far, over the steady state's arrows.`
  );
}

function growLattice() {
  lattice.querySelector("#switch-lattice-reach")?.setAttribute("height", run.lattice.top + t * run.lattice.step + 1);
}

function drawAt() {
  const frame = Math.round(t / STEP_T);
  if (frame === shownAt) return;
  shownAt = frame;
  // The diagram grows every fourth frame while it plays (a fifth of a line
  // delay): each growth repaints its part of the page.
  if (!playing || frame % 4 === 0) growLattice();
  drawLine();
  drawTimePlot();
  drawPhasors();
}

function say() {
  const arrived = run.bounces.filter((b) => b.t <= t + 1e-9).length;
  const v = run.samples[Math.min(run.samples.length - 1, Math.round(t / STEP_T))][point()];
  statusLine.textContent = `t = ${t.toFixed(2)} T: ${arrived} wave${arrived === 1 ? "" : "s"} launched; V at point ${point()} is ${v.toPrecision(4)} V.`;
}

// ---- Time ----

function moving() {
  return playing && inView && !document.hidden && run !== null && t < run.until;
}

// Each frame shown moves on 0.05 T. Between frames the page sleeps on a
// timer and asks for one animation frame a little before the next is due.
const REFRESH_MS = 1000 / 60;
function tick(frameTime) {
  request = 0;
  if (!moving()) return;
  const start = performance.now();
  if (last !== 0) t = Math.min(run.until, (Math.round(t / STEP_T) + 1) * STEP_T);
  last = frameTime;
  drawAt();
  if (Math.abs(t - Math.round(t)) < 1e-9) say(); // each line delay, on the screen only while playing
  if (t >= run.until - 1e-9) {
    t = run.until;
    setPlaying(false);
    growLattice();
    say();
    return;
  }
  timer = window.setTimeout(() => {
    timer = 0;
    if (moving()) ask();
  }, Math.max(0, STEP_T * T_MS - REFRESH_MS / 2 - (performance.now() - start)));
}

function ask() {
  requested++;
  request = window.requestAnimationFrame(tick);
}

function update() {
  if (moving()) {
    if (request === 0 && timer === 0) {
      last = 0;
      ask();
    }
  } else {
    if (request !== 0) window.cancelAnimationFrame(request);
    if (timer !== 0) window.clearTimeout(timer);
    request = 0;
    timer = 0;
  }
}

function setPlaying(on) {
  playing = on;
  playButton.setAttribute("aria-pressed", on ? "true" : "false");
  playButton.textContent = on ? "Pause" : "Play";
  // Spoken when it stops, not at each line delay while it plays.
  statusLine.setAttribute("aria-live", on ? "off" : "polite");
  update();
}

// ---- Making the run ----

async function make() {
  const made = settings();
  widthInput.closest(".switch-field").hidden = sourceSelect.value !== "pulse";
  tauInput.closest(".switch-field").hidden = elementSelect.value === "none";
  if (made.problem) {
    problemLine.textContent = made.problem;
    return;
  }
  // An exercise's own line with its answers hidden: its echoes are the
  // answers, so none are drawn or said until every step is checked right.
  figures.hidden = page.withholds(page.lastStage?.analysis);
  if (figures.hidden) {
    setPlaying(false);
    run = null;
    current = null;
    statusLine.textContent = "";
    problemLine.textContent = "This is the exercise's line: its echoes are withheld until every step is checked right.";
    return;
  }
  problemLine.textContent = "";
  module = await page.figures();
  const answer = JSON.parse(
    module.ccall("transient_json", "string", ["number", "number", "number", "number", "number", "number", "number", "number", "number"], made.args)
  );
  if (!answer.ok) {
    problemLine.textContent = `This line cannot be switched on: ${answer.error}.`;
    return;
  }
  run = answer;
  current = made;
  t = 0;
  shownAt = -1;
  drawnUpTo = -1;
  drawLattice();
  drawAt();
  say();
  update();
}

let current = null;

// The line on the result screens, or the link's: its load as a resistance
// with, for a reactance, the capacitor or inductor that has it at the
// sine's frequency.
function fromLine(analysis) {
  if (!analysis) return;
  z0 = analysis.z0;
  const exact = analysis.exact ?? {};
  const kind = exact.kind ?? analysis.line.kind;
  if (kind === LOAD_KIND_NUMBER[LOAD_KIND.OPEN] || kind === LOAD_KIND.OPEN) {
    loadInput.value = LOAD_KIND.OPEN;
    elementSelect.value = "none";
    return;
  }
  const r = exact.r ?? analysis.line.r ?? 0;
  const x = exact.x ?? analysis.line.x ?? 0;
  loadInput.value = kind === LOAD_KIND_NUMBER[LOAD_KIND.SHORT] || kind === LOAD_KIND.SHORT ? LOAD_KIND.SHORT : String(r);
  if (x < 0) {
    elementSelect.value = "c";
    tauInput.value = String(Math.min(1000, Math.max(0.001, Number((-z0 / (TWO_PI * x)).toPrecision(6)))));
  } else if (x > 0) {
    elementSelect.value = "l";
    tauInput.value = String(Math.min(1000, Math.max(0.001, Number((x / (TWO_PI * z0)).toPrecision(6)))));
  } else {
    elementSelect.value = "none";
  }
}

// A link's settings over the line's.
function fromLink() {
  const params = new URLSearchParams(window.location.search.replace(/\+/g, "%2B"));
  const source = params.get("switch");
  if (source !== null && SOURCES.includes(source.trim())) sourceSelect.value = source.trim();
  if (params.get("rg") !== null) rgInput.value = params.get("rg").trim();
  if (params.get("width") !== null) widthInput.value = params.get("width").trim();
  for (const [name, value] of [["load-c", "c"], ["load-l", "l"]]) {
    if (params.get(name) !== null) {
      elementSelect.value = value;
      tauInput.value = params.get(name).trim();
    }
  }
}

let opened = false;

function open() {
  if (!opened) {
    opened = true;
    build();
    fromLine(page.lastStage?.analysis);
    rgInput.value = String(z0);
    const at = probe.value?.() ?? 0;
    pointSelect.value = String(Math.max(0, Math.min(8, 8 - Math.round(8 * at))));
    fromLink();
    for (const control of [sourceSelect, widthInput, rgInput, loadInput, elementSelect, tauInput]) control.addEventListener("change", make);
    pointSelect.addEventListener("change", () => {
      shownAt = -1;
      if (run) {
        drawAt();
        say();
      }
    });
    playButton.addEventListener("click", (event) => {
      if (run && !playing && t >= run.until) {
        t = 0;
        shownAt = -1;
      }
      setPlaying(!playing);
      if (!playing && run) {
        growLattice();
        say();
      }
      page.refocus(event);
    });
    echoButton.addEventListener("click", (event) => {
      setPlaying(false);
      if (run) {
        t = Math.min(run.until, Math.floor(t + 1e-9) + 1);
        drawAt();
        say();
      }
      page.refocus(event);
    });
    startButton.addEventListener("click", (event) => {
      setPlaying(false);
      t = 0;
      shownAt = -1;
      if (run) {
        drawAt();
        say();
      }
      page.refocus(event);
    });
    new IntersectionObserver((entries) => {
      inView = entries[entries.length - 1].isIntersecting;
      update();
    }).observe(section);
    document.addEventListener("visibilitychange", update);
    links.addParams(() => (section.hidden || current === null ? [] : linkParams()));
  }
  section.hidden = false;
  opener.setAttribute("aria-expanded", "true");
  const made = make();
  if (!reducedMotion.matches) made.then(() => setPlaying(true));
  return made;
}

function close() {
  setPlaying(false);
  section.hidden = true;
  opener.setAttribute("aria-expanded", "false");
}

function linkParams() {
  const params = [["switch", current.source], ["rg", String(current.rg)]];
  if (current.source === "pulse") params.push(["width", String(current.width)]);
  if (current.series !== "none") params.push([`load-${current.series}`, String(current.tau)]);
  return params;
}

export const switchOn = {
  open,
  close,
  toggle: () => (section.hidden ? open() : close()),
  // What is shown, for tests.
  state() {
    return {
      shown: !section.hidden,
      t,
      playing,
      requested,
      waiting: request !== 0 || timer !== 0,
      point: point(),
      until: run?.until ?? null,
      plotted: run ? run.samples.slice(0, drawnUpTo + 1).map((v, s) => [s * STEP_T, v[drawnPoint]]) : [],
      labels: [...lattice.querySelectorAll("[id^=lattice-label-]")].map((n) => [n.id, n.textContent]),
      run,
    };
  },
};
