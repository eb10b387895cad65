// The probe: one position on the line, in wavelengths from the load, shared
// by the moving line (a marker across it and on its envelope), the panel's
// Smith chart (#smith-probe, on the constant-VSWR circle) and a readout. The
// figures and every point's place come from the model's own code in the
// page's figures module (from line_probe.cpp); this file only formats and
// draws them.
//
// #probe-slider is an ARIA slider whose value is the distance from the load,
// laid out as the moving line is, the generator at the left and the load at
// the right, its ends under the line's: the right and down arrows move it
// 0.01 wavelength toward the load, left and up toward the generator, Page
// Up and Page Down by an eighth, Home and End to the load and one wavelength
// away; a pointer or a finger drags it on the moving line or on the chart. A
// link's at=D places it. When it stops, the readout is said politely.
//
// Listen to explore: each move of the probe sounds its point briefly, |V| as
// pitch (low at a minimum, high at a maximum) and the place as stereo pan
// (the generator left, the load right); a short sound of its own (an earcon)
// marks each voltage maximum (rising) and minimum (falling) the move crosses,
// and where a stub or a section stands (a click). On the slider W (or
// Listen) plays the whole line, from the load to a wavelength away in two
// seconds, and L from the probe to the load; the readout said is short (the
// distance and |V| first), S says it in full. Sound only follows a key or a
// tap, and Mute silences it all.
//
// probe: state() for tests, and the sounds scheduled.

import { figures, links, page } from "../core/index.js";
import { animation } from "./animation.js";
import { match } from "./match.js";

const SVG = "http://www.w3.org/2000/svg";
const section = document.getElementById("probe");
const slider = document.getElementById("probe-slider");
const thumb = document.getElementById("probe-thumb");
const valueText = document.getElementById("probe-value");
const readout = document.getElementById("probe-readout");
const said = document.getElementById("probe-said");
const listenButton = document.getElementById("probe-listen");

const STEP = 0.01;
const PAGE_STEP = 0.125;
const SAY_AFTER_MS = 700; // the probe has stopped
const LISTEN_S = 2; // load to one wavelength away
const LISTEN_STEPS = 200;
const TOUCH_S = 0.09; // the tone of a move
const LOW_HZ = 220; // |V| = 0; each unit of |V| an octave up, 880 Hz at 2
const VOLUME = 0.12;

let module = null; // the promise of the loaded module
let model = null; // the loaded module, once there
let lineKey = ""; // the line probed, "z0 load"
let value = 0; // wavelengths from the load, 0 to 1
let point = null; // the figures at value
let sayTimer = 0;
let extremes = { minima: [], maxima: [] }; // wavelengths from the load
let pendingAt = null; // a link's at=, until the line is there
let chartSize = 520; // the panel chart's width and height, in its units
const lineBox = document.getElementById("animation-figure");
let lineFigure = null; // the moving line's geometry, once drawn

// ---- The model's module ----

function loadModule() {
  if (module === null) {
    module = figures();
  }
  return module;
}

function at(d) {
  return JSON.parse(model.ccall("probe_at", "string", ["number"], [d]));
}

// ---- Words and numbers ----

function num(v, digits = 4) {
  return String(Number(v.toPrecision(digits))).replace("-", "−");
}

function deg(v) {
  return `${num(v, 4)}°`;
}

function ohms(z) {
  if (z === null) return "infinite";
  return `${num(z[0])} ${z[1] < 0 ? "−" : "+"} j${num(Math.abs(z[1]))} Ω`;
}

function ohmsWords(z) {
  if (z === null) return "infinite";
  return `${num(z[0])} ${z[1] < 0 ? "minus" : "plus"} j ${num(Math.abs(z[1]))} ohms`;
}

function distance(d) {
  return `${num(d, 3)} λ`;
}

function towardGenerator(p) {
  return p.toward_generator === null ? "none (the chart's centre)" : `${num(p.toward_generator)} λ`;
}

// What the slider says as it moves: the distance and |V| first.
function brief(p) {
  return `${num(p.d, 3)} λ from the load, |V| ${num(p.v[0])}`;
}

function words(p) {
  return (
    `${num(p.d, 3)} ${p.d === 1 ? "wavelength" : "wavelengths"} from the load: ` +
    `voltage ${num(p.v[0])} and current ${num(p.i[0])} times the incident wave, ` +
    `impedance ${ohmsWords(p.z)}, ` +
    `reflection coefficient ${num(p.gamma[0])} at ${num(p.gamma[1])} degrees, ` +
    (p.toward_generator === null
      ? "at the chart's centre."
      : `${num(p.toward_generator)} wavelengths toward the generator on the chart.`)
  );
}

// Each fact with its name, and a short name for the projector view.
function showReadout(p) {
  const facts = [
    ["Distance from the load", "Distance", distance(p.d)],
    ["|V| (of the incident wave)", "|V|", `${num(p.v[0])} at ${deg(p.v[1])}`],
    ["|I| (of the incident wave)", "|I|", `${num(p.i[0])} at ${deg(p.i[1])}`],
    ["Z toward the load", "Z", ohms(p.z)],
    ["Γ", "Γ", `${num(p.gamma[0])} at ${deg(p.gamma[1])}`],
    ["Wavelengths toward generator", "WTG", towardGenerator(p)],
  ];
  const rows = facts.map(([term, short, text]) => {
    const dt = document.createElement("dt");
    const long = document.createElement("span");
    long.className = "probe-long";
    long.textContent = term;
    const brief = document.createElement("span");
    brief.className = "probe-short";
    brief.textContent = short;
    dt.append(long, brief);
    const dd = document.createElement("dd");
    dd.textContent = text;
    dd.dataset.fact = term;
    return [dt, dd];
  });
  readout.replaceChildren(...rows.flat());
}

// ---- Where it shows ----

function mark(svg, id, tag, attributes) {
  let node = svg.querySelector("#" + id);
  if (node === null) {
    node = document.createElementNS(SVG, tag);
    node.id = id;
    svg.appendChild(node);
  }
  for (const [name, v] of Object.entries(attributes)) node.setAttribute(name, String(v));
  return node;
}

// The chart's overlay: an SVG over its image, in the chart's units.
function chartOverlay() {
  const frame = document.querySelector("#panel-chart .chart-frame");
  if (frame === null) return null;
  let svg = frame.querySelector(":scope > svg.probe-overlay");
  if (svg === null) {
    svg = document.createElementNS(SVG, "svg");
    svg.classList.add("probe-overlay");
    svg.setAttribute("aria-hidden", "true");
    frame.appendChild(svg);
  }
  svg.setAttribute("viewBox", `0 0 ${chartSize} ${chartSize}`);
  return svg;
}

function drawMarks(p) {
  const chart = chartOverlay();
  if (chart !== null) {
    mark(chart, "smith-probe", "circle", { cx: p.chart[0], cy: p.chart[1], r: 7, class: "probe-dot" });
  }
  // On the moving line: across both bands, and on each envelope, above and
  // below its axis.
  const figure = lineFigure;
  const line = animation.overlay;
  if (figure === null || !line) return;
  const [x, v, i] = p.line;
  const axis = figure.voltage_y;
  const currentAxis = axis + figure.current_offset;
  mark(line, "line-probe", "line", { x1: x, x2: x, y1: 0, y2: figure.height, class: "probe-line" });
  const dots = [
    ["line-probe-v-top", axis - v],
    ["line-probe-v-bottom", axis + v],
  ];
  if (figure.current !== false) dots.push(["line-probe-i-top", currentAxis - i], ["line-probe-i-bottom", currentAxis + i]);
  for (const [id, y] of dots) mark(line, id, "circle", { cx: x, cy: y, r: 4, class: "probe-dot" });
}

// ---- The probe ----

function place(d, { sound = false, speak = true } = {}) {
  if (model === null || !Number.isFinite(d)) return;
  const from = value;
  value = Math.min(1, Math.max(0, Math.round(d * 1e6) / 1e6));
  point = at(value);
  point.chart_size = chartSize;
  slider.setAttribute("aria-valuenow", String(value));
  slider.setAttribute("aria-valuetext", brief(point));
  const across = 1 - value; // the load at the right
  thumb.style.left = `${across * 100}%`;
  valueText.style.left = `${across * 100}%`;
  valueText.style.transform = `translateX(${-across * 100}%)`; // inside the track at its ends
  valueText.textContent = distance(value);
  showReadout(point);
  drawMarks(point);
  if (sound) {
    touchTone(point.v[0], value);
    crossed(from, value);
  }
  clearTimeout(sayTimer);
  if (speak) sayTimer = setTimeout(() => (said.textContent = brief(point)), SAY_AFTER_MS);
}

async function onLine(analysis) {
  const key = `${analysis.z0} ${analysis.load}`;
  if (key === lineKey) return;
  try {
    model = await loadModule();
  } catch {
    return; // without the module there is no probe
  }
  if (model.ccall("probe_line", "number", ["number", "string"], [analysis.z0, analysis.load]) !== 1) {
    return;
  }
  chartSize = model.ccall("probe_chart_size", "number", [], []);
  extremes = JSON.parse(model.ccall("probe_extremes", "string", [], []));
  lineKey = key;
  section.hidden = false;
  const start = pendingAt !== null ? pendingAt : value;
  pendingAt = null;
  place(start, { speak: false });
}

// Page Up and Page Down go to the next of the screens' eighths.
function keyStep(event) {
  const steps = { ArrowRight: -STEP, ArrowDown: -STEP, ArrowLeft: STEP, ArrowUp: STEP };
  const eighths = value / PAGE_STEP;
  if (event.key in steps) return value + steps[event.key];
  if (event.key === "PageUp") return (Math.floor(eighths + 1e-9) + 1) * PAGE_STEP;
  if (event.key === "PageDown") return (Math.ceil(eighths - 1e-9) - 1) * PAGE_STEP;
  if (event.key === "Home") return 0;
  if (event.key === "End") return 1;
  return null;
}

// The keys that play or say rather than move.
const HEARING = {
  w: () => listen(1),
  l: () => listen(value, "to-load"),
  s: () => {
    if (point !== null) said.textContent = words(point);
  },
};

slider.addEventListener("keydown", (event) => {
  if (event.altKey || event.ctrlKey || event.metaKey) return;
  const hear = HEARING[event.key.toLowerCase()];
  if (hear) {
    event.preventDefault();
    event.stopPropagation();
    hear();
    return;
  }
  const next = keyStep(event);
  if (next === null) return;
  event.preventDefault();
  event.stopPropagation(); // the program does not get the probe's keys
  place(next, { sound: true });
});

// Dragging: along the slider's track, the moving line, or round the chart.
function dragger(element, toDistance) {
  element.addEventListener("pointerdown", (event) => {
    if (model === null || event.button > 0) return;
    const move = (e) => {
      const d = toDistance(e);
      if (d !== null) place(d, { sound: true });
    };
    element.setPointerCapture?.(event.pointerId);
    move(event);
    const up = () => {
      element.removeEventListener("pointermove", move);
      element.removeEventListener("pointerup", up);
      element.removeEventListener("pointercancel", up);
    };
    element.addEventListener("pointermove", move);
    element.addEventListener("pointerup", up);
    element.addEventListener("pointercancel", up);
    event.preventDefault();
  });
}

// A pointer's place in an element's drawing units.
function inUnits(element, event, width, height) {
  const box = element.getBoundingClientRect();
  if (box.width <= 0 || box.height <= 0) return null;
  return [((event.clientX - box.left) / box.width) * width, ((event.clientY - box.top) / box.height) * height];
}

dragger(slider, (event) => {
  const box = slider.getBoundingClientRect();
  return box.width > 0 ? 1 - (event.clientX - box.left) / box.width : null;
});

// The slider's ends under the moving line's ends: position 0 (the
// generator, one wavelength from the load) and 8 (the load).
const track = document.getElementById("probe-track");
function alignSlider() {
  const figure = lineFigure;
  if (figure === null || !figure.x) return;
  const shown = lineBox.getBoundingClientRect();
  const under = track.getBoundingClientRect();
  if (shown.width <= 0 || under.width <= 0) return;
  const scale = shown.width / figure.width;
  track.style.setProperty("--slider-left", `${shown.left + figure.x[0] * scale - under.left}px`);
  track.style.setProperty("--slider-width", `${(figure.x[8] - figure.x[0]) * scale}px`);
}
new ResizeObserver(alignSlider).observe(lineBox);
new ResizeObserver(alignSlider).observe(track);
dragger(lineBox, (event) => {
  const where = lineFigure && inUnits(lineBox, event, lineFigure.width, lineFigure.height);
  return where ? model.ccall("probe_from_line", "number", ["number"], [where[0]]) : null;
});
dragger(document.getElementById("panel-chart"), (event) => {
  const frame = document.querySelector("#panel-chart .chart-frame");
  if (frame === null || !frame.contains(event.target)) return null;
  const where = inUnits(frame, event, chartSize, chartSize);
  return where ? model.ccall("probe_from_chart", "number", ["number", "number", "number"], [...where, value]) : null;
});

// ---- Sound ----

const scheduled = []; // every frequency put on the audio graph: { hertz, at, kind }
let sounding = []; // oscillators not yet ended

function pitch(size) {
  return LOW_HZ * Math.pow(2, size);
}

// The stereo place of a distance from the load: -1 (left) one wavelength
// away, at the generator's end, to 1 (right) at the load.
function pan(d) {
  return 1 - 2 * d;
}

function silence() {
  for (const node of sounding) {
    try {
      node.stop();
    } catch {
      // not started yet or already stopped
    }
  }
  listenButton.setAttribute("aria-pressed", "false");
}

// A tone with a short rise and fall, its pitch set at each [time, hertz]
// and its place at each [time, pan], on the page's audio context (which
// sleeps again once it has ended).
function voice(steps, length, kind, places = [[0, 0]], type = "sine", delay = 0) {
  return page.playSound((ctx, done) => {
    const start = ctx.currentTime + 0.03 + delay;
    const oscillator = ctx.createOscillator();
    const gain = ctx.createGain();
    oscillator.type = type;
    oscillator.kind = kind;
    for (const [t, hertz] of steps) {
      oscillator.frequency.setValueAtTime(hertz, start + t);
      scheduled.push({ hertz, at: t, kind });
    }
    let last = gain;
    if (typeof ctx.createStereoPanner === "function") {
      const panner = ctx.createStereoPanner();
      for (const [t, where] of places) panner.pan.setValueAtTime(where, start + t);
      gain.connect(panner);
      last = panner;
    }
    gain.gain.setValueAtTime(0, start);
    gain.gain.linearRampToValueAtTime(VOLUME, start + 0.01);
    gain.gain.setValueAtTime(VOLUME, start + length - 0.02);
    gain.gain.linearRampToValueAtTime(0, start + length);
    oscillator.connect(gain);
    last.connect(ctx.destination);
    oscillator.onended = () => {
      oscillator.disconnect();
      gain.disconnect();
      if (last !== gain) last.disconnect();
      sounding = sounding.filter((node) => node !== oscillator);
      if (!sounding.some((node) => node.kind === "listen")) listenButton.setAttribute("aria-pressed", "false");
      done();
    };
    oscillator.start(start);
    oscillator.stop(start + length);
    sounding.push(oscillator);
  });
}

function touchTone(size, d) {
  if (page.muted) return;
  for (const node of sounding.filter((n) => n.kind === "touch")) node.stop();
  voice([[0, pitch(size)]], TOUCH_S, "touch", [[0, pan(d)]]);
}

// The earcons: a maximum rises, a minimum falls (triangle waves), a stub or
// a section's end clicks (a square wave); each after the move's own tone.
const EARCONS = {
  maximum: { type: "triangle", notes: [988, 1319] },
  minimum: { type: "triangle", notes: [330, 220] },
  match: { type: "square", notes: [1760, 1760] },
};
const EARCON_NOTE_S = 0.05;

function earcon(name, d) {
  const { type, notes } = EARCONS[name];
  const steps = notes.map((hertz, k) => [k * EARCON_NOTE_S, hertz]);
  voice(steps, notes.length * EARCON_NOTE_S, `earcon-${name}`, [[0, pan(d)]], type, TOUCH_S);
}

// The places a move from a to b crosses or reaches (leaving one is not
// reaching it again).
function between(a, b, d) {
  return a === b ? false : a < b ? d > a + 1e-9 && d <= b + 1e-9 : d < a - 1e-9 && d >= b - 1e-9;
}

function matchPlaces() {
  const wave = match.current()?.wave;
  if (!wave || wave.kind === 0) return [];
  return wave.kind === 3 ? [wave.distance, wave.distance + 0.25] : [wave.distance];
}

function crossed(a, b) {
  if (page.muted) return;
  const heard = [];
  for (const d of extremes.maxima) if (between(a, b, d)) heard.push(["maximum", d]);
  for (const d of extremes.minima) if (between(a, b, d)) heard.push(["minimum", d]);
  for (const d of matchPlaces()) if (between(a, b, d)) heard.push(["match", d]);
  for (const [name, d] of heard) earcon(name, d);
}

// |V| as pitch and the place as pan, from `from` (wavelengths from the
// load) to the load, or from the load to a wavelength away.
function listen(from = 1, way = "from-load") {
  if (model === null || page.muted) return;
  silence();
  const sizes = JSON.parse(model.ccall("probe_voltage", "string", ["number"], [LISTEN_STEPS]));
  const last = Math.round(from * LISTEN_STEPS);
  const order = way === "to-load" ? sizes.map((_, k) => last - k).filter((k) => k >= 0) : sizes.map((_, k) => k).filter((k) => k <= last);
  if (order.length < 2) return;
  const length = (LISTEN_S * (order.length - 1)) / LISTEN_STEPS;
  const steps = order.map((k, i) => [(i / LISTEN_STEPS) * LISTEN_S, pitch(sizes[k])]);
  const places = order.map((k, i) => [(i / LISTEN_STEPS) * LISTEN_S, pan(k / LISTEN_STEPS)]);
  if (voice(steps, length, "listen", places)) listenButton.setAttribute("aria-pressed", "true");
}

listenButton.addEventListener("click", (event) => {
  if (listenButton.getAttribute("aria-pressed") === "true") silence();
  else listen(1);
  page.refocus(event);
});
page.onMute((muted) => muted && silence());

// ---- The line, the chart and links ----

function onNarrate(told) {
  if (told.kind !== page.NARRATE.STAGE) return;
  if (told.stage === page.STAGE.RESULT && page.withholds(told.analysis)) {
    silence(); // an exercise's answers (answers=hidden): no readout
    section.hidden = true;
    readout.replaceChildren();
    lineKey = "";
  } else if (told.stage === page.STAGE.RESULT && told.analysis) {
    onLine(told.analysis);
    if (point !== null) drawMarks(point); // a new chart or figure
  } else if (told.stage === page.STAGE.QUESTIONS) {
    silence();
    section.hidden = true;
    lineKey = "";
    lineFigure = null;
  }
}
page.onNarrate(onNarrate);
page.onEnd(() => {
  silence();
  section.hidden = true;
});
// The figures come after the stage that brings them: mark them when they do.
new MutationObserver(() => point !== null && drawMarks(point)).observe(document.getElementById("panel-chart"), {
  childList: true,
});
animation.onFigure((figure) => {
  lineFigure = figure;
  alignSlider();
  if (point !== null) drawMarks(point);
});
lineFigure = animation.marks(); // a figure drawn before the probe came
alignSlider();

pendingAt = links.at; // a link's at=
// This script comes with the first result screen: it starts from there.
if (page.lastStage !== null) onNarrate(page.lastStage);

links.setProbe(() => value);

export const probe = {
  state() {
    const dot = document.getElementById("smith-probe");
    return {
      shown: !section.hidden,
      value: slider.getAttribute("aria-valuenow"),
      text: slider.getAttribute("aria-valuetext"),
      readout: readout.textContent,
      chart: dot && [Number(dot.getAttribute("cx")), Number(dot.getAttribute("cy"))],
      sounding: sounding.length,
    };
  },
  scheduled: () => scheduled.slice(),
  clearScheduled: () => (scheduled.length = 0),
  value: () => value,
};
