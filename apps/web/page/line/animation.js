// The line in motion, under the canvas. When a line comes to the result
// screens, its whole period is worked out at once by the page's figures module
// (figures.js, from figures/line_animation, the code of the report's GIF too),
// loaded then; nothing moves until every frame is there. The page draws the
// still marks once on one canvas and each frame's moving marks, prepared as
// paths, on a second canvas over it, only when the frame shown changes.
//
// Play/pause, speed and step. Playing asks for an animation frame at a time;
// paused, at the closing screen, with the page hidden or the figure scrolled
// out of view it asks for none. It starts paused where the browser asks for
// reduced motion, pauses at the closing screen and goes when the program ends.
// The text grows with the figure shown narrow: at least 11 CSS px, laid out
// in rows of its own where the margin has no room for it. In the projector
// view it is as large as the panel's text (2 % of the screen's height, or
// Larger text's), and the figure has the voltage band alone, so that the
// panel keeps its room under it.
//
// Extras drawn with the figure (a stub, a marker, the matched line's waves)
// are added through animation, exported here:
// - overlay: an <svg> over the canvases in the figure's units (its viewBox is
//   the figure's), for marks that must be found in the document by id (a
//   stub, id="animation-stub") or reached by the keyboard. It is emptied
//   before each onFigure call, so its users add their marks there again.
// - onFigure(fn(figure)): after each new figure (a new line, or a new layout
//   at a new width); figure has x (the nine positions' x), phasor_y,
//   voltage_y (the voltage band's axis), current (false: no current band),
//   current_offset, width, height, font.
// - addLayer({ still(context, figure), moving(context, figure, frame) }):
//   drawn on the still canvas after its marks, and on the moving canvas after
//   each frame's marks (frame: { index, t } with t in periods), in the
//   figure's units. Moving marks belong here, not in the overlay.
// - setMatch(wave): the matched line ({ kind, distance, ratio } as the
//   figures module's line_match_json gives it, or null for none): its
//   waves, and the stub or section drawn where it stands.
// - figures(): the promise of the figures module's instance, shared with
//   the page's other users of it (match.js).
// state() and marks() tell tests what is shown.

const FRAMES = 48;
const PERIOD_MS = 2000; // one period at speed 1
const MIN_TEXT_PX = 11.5; // a little over the 11 CSS px the text must keep
const BASE_FONT = 12; // the figure's own text height, in its units
const STACK_ABOVE = 13; // larger text than this goes in rows of its own
const SVG = "http://www.w3.org/2000/svg";

import { page } from "../core/index.js";

const section = document.getElementById("animation");
const figureBox = document.getElementById("animation-figure");
const playButton = document.getElementById("animation-play");
const stepButton = document.getElementById("animation-step");
const speedSelect = document.getElementById("animation-speed");
const reducedMotion = window.matchMedia("(prefers-reduced-motion: reduce)");
// The projector view's own rules apply (page.css).
const projectorScreen = window.matchMedia("screen and (min-width: 1024px) and (min-height: 600px)");
const panel = document.getElementById("panel");

const stillCanvas = document.createElement("canvas");
const movingCanvas = document.createElement("canvas");
const overlay = document.createElementNS(SVG, "svg");
stillCanvas.id = "animation-still";
movingCanvas.id = "animation-canvas";
overlay.id = "animation-overlay";
for (const node of [stillCanvas, movingCanvas, overlay]) {
  node.setAttribute("aria-hidden", "true");
  figureBox.appendChild(node);
}
const stillContext = stillCanvas.getContext("2d");
// The moving canvas is the one shown: opaque, each frame the still marks
// copied under the moving ones, so that a frame changes one layer of the
// page. The still canvas is kept out of sight, as the copy's source.
const movingContext = movingCanvas.getContext("2d", { alpha: false });
stillCanvas.style.visibility = "hidden";

let gamma = null; // [re, im] of the line shown, null when none
let match = null; // { kind, distance, ratio } of the matched line shown, null when none
let figure = null; // the module's figure for gamma at the current layout
let prepared = []; // each frame's moving marks as paths
let shown = -1;
let phase = 0; // in periods, [0, 1)
let playing = false; // the student's (or reduced motion's) choice
let userPaused = false; // paused by the student: a new line stays paused
let closing = false; // the closing screen: paused until the line goes
let inView = true;
let request = 0; // the pending animation frame, 0 when none
let timer = 0; // the pending wait for the next frame's change, 0 when none
let last = 0; // time of the last animation frame
let token = 0; // the figure being made; a newer line or layout wins
let firstShown = null; // { frame, available, at } when the first frame was shown
let cssWidth = 0;
const layers = [];
const figureListeners = [];

// The layout for the width the figure is shown at: the text stays at least
// MIN_TEXT_PX CSS px, and in the projector view the panel's size.
function layoutFor(width) {
  const projector = document.body.classList.contains("projector") && projectorScreen.matches;
  const least = projector ? Math.max(MIN_TEXT_PX, parseFloat(getComputedStyle(panel).fontSize)) : MIN_TEXT_PX;
  const font = Math.max(BASE_FONT, Math.ceil(((least * 640) / Math.max(width, 1)) * 2) / 2);
  return { font, stacked: font > STACK_ABOVE, voltageOnly: projector };
}

function sameLayout(layout) {
  return figure !== null && layout.font === figure.font && layout.stacked === figure.stacked && layout.voltageOnly === !figure.current;
}

// ---- Drawing ----

const ALIGN = { start: "left", middle: "center", end: "right" };

function stroke(context, mark) {
  context.strokeStyle = mark.c;
  context.lineWidth = mark.w;
  context.setLineDash(mark.d ? [mark.d, mark.d] : []);
}

function drawText(context, mark) {
  context.fillStyle = mark.c;
  context.textAlign = ALIGN[mark.a];
  context.fillText(mark.s, mark.p[0], mark.p[1]);
}

function addPath(path, mark) {
  if (mark.k === "d") {
    path.moveTo(mark.p[0] + mark.w, mark.p[1]);
    path.arc(mark.p[0], mark.p[1], mark.w, 0, 2 * Math.PI);
    return;
  }
  path.moveTo(mark.p[0], mark.p[1]);
  for (let i = 2; i < mark.p.length; i += 2) path.lineTo(mark.p[i], mark.p[i + 1]);
}

// Marks in order, the neighbours of one style in one path: what a frame
// draws, made once.
function prepare(marks) {
  const steps = [];
  for (const mark of marks) {
    if (mark.k === "t") {
      steps.push({ text: mark });
      continue;
    }
    const style = `${mark.k === "d" ? "fill" : "stroke"} ${mark.c} ${mark.w} ${mark.d ?? 0}`;
    let step = steps[steps.length - 1];
    if (!step || step.style !== style) {
      step = { style, mark, path: new Path2D() };
      steps.push(step);
    }
    addPath(step.path, mark);
  }
  return steps;
}

function run(context, steps) {
  for (const step of steps) {
    if (step.text) {
      drawText(context, step.text);
    } else if (step.mark.k === "d") {
      context.fillStyle = step.mark.c;
      context.fill(step.path);
    } else {
      stroke(context, step.mark);
      context.stroke(step.path);
    }
  }
}

// Starts a canvas's drawing on a clear canvas, or on the still marks.
function begin(context, canvas, under = null) {
  context.setTransform(1, 0, 0, 1, 0, 0);
  if (under === null) context.clearRect(0, 0, canvas.width, canvas.height);
  else context.drawImage(under, 0, 0);
  const scale = canvas.width / figure.width;
  context.setTransform(scale, 0, 0, scale, 0, 0);
  context.font = `${figure.font}px sans-serif`;
  context.textBaseline = "alphabetic";
}

function drawStill() {
  begin(stillContext, stillCanvas);
  stillContext.fillStyle = figure.background;
  stillContext.fillRect(0, 0, figure.width, figure.height);
  run(stillContext, prepare(figure.still));
  for (const layer of layers) layer.still?.(stillContext, figure);
}

function drawFrame(index) {
  begin(movingContext, movingCanvas, stillCanvas);
  run(movingContext, prepared[index]);
  for (const layer of layers) layer.moving?.(movingContext, figure, { index, t: index / FRAMES });
  shown = index;
  if (firstShown === null) firstShown = { frame: index, available: prepared.length, at: performance.now() };
}

function show(index) {
  if (figure !== null && index !== shown) drawFrame(index);
}

// The canvases' pixels follow the size shown, at the screen's density.
function sizeCanvases() {
  const ratio = window.devicePixelRatio || 1;
  const width = Math.round(cssWidth * ratio);
  const height = Math.round(((cssWidth * figure.height) / figure.width) * ratio);
  for (const canvas of [stillCanvas, movingCanvas]) {
    canvas.width = width;
    canvas.height = height;
  }
  figureBox.style.aspectRatio = `${figure.width} / ${figure.height}`;
  overlay.setAttribute("viewBox", `0 0 ${figure.width} ${figure.height}`);
}

function redraw() {
  if (figure === null) return;
  sizeCanvases();
  drawStill();
  const index = shown < 0 ? frameAt(phase) : shown;
  shown = -1;
  show(index);
}

// ---- Making the figure ----

async function make() {
  const mine = ++token;
  const layout = layoutFor(cssWidth);
  let made;
  try {
    const instance = await page.figures();
    if (mine !== token || gamma === null) return;
    made = JSON.parse(
      instance.ccall(
        "line_animation_json",
        "string",
        ["number", "number", "number", "number", "number", "number", "number", "number"],
        [
          gamma[0],
          gamma[1],
          FRAMES,
          layout.font,
          (layout.stacked ? 1 : 0) | (layout.voltageOnly ? 2 : 0),
          match?.kind ?? 0,
          match?.distance ?? 0,
          match?.ratio ?? 1,
        ]
      )
    );
  } catch (error) {
    console.error("The line in motion cannot be drawn:", error);
    return;
  }
  if (mine !== token || gamma === null) return;
  figure = made;
  figure.stacked = layout.stacked;
  prepared = figure.frames.map(prepare);
  redraw();
  overlay.replaceChildren();
  for (const listener of figureListeners) listener(figure);
  update();
}

// A new width asks for a new layout only where the text size changes.
const resizer = new ResizeObserver(() => {
  const width = figureBox.clientWidth;
  if (width === 0 || width === cssWidth) return;
  cssWidth = width;
  if (gamma === null) return;
  if (sameLayout(layoutFor(width))) redraw();
  else make();
});
resizer.observe(figureBox);

// The projector view, Larger text or a new screen height may ask for other
// text at the same width.
function relayout() {
  if (gamma === null || figure === null || cssWidth === 0) return;
  if (!sameLayout(layoutFor(cssWidth))) make();
}
new MutationObserver(relayout).observe(document.body, { attributes: true, attributeFilter: ["class"] });
window.addEventListener("resize", relayout);

const viewer = new IntersectionObserver((entries) => {
  inView = entries[entries.length - 1].isIntersecting;
  update();
});
viewer.observe(figureBox);

// ---- Playing ----

function frameAt(p) {
  return Math.floor(p * FRAMES) % FRAMES;
}

function moving() {
  return playing && !closing && inView && !document.hidden && figure !== null;
}

// A frame lasts longer than a display refresh: between two changes the
// page sleeps on a timer, and asks for one animation frame half a refresh
// before the change is due. Each refresh shows the frame due within half a
// refresh of it (EARLY_MS: the animation frame's time may run a little
// behind the timer's clock), so that one animation frame shows each change.
const REFRESH_MS = 1000 / 60;
const EARLY_MS = REFRESH_MS / 2 + 4;
let woke = 0; // when the last wait ended, on the timer's clock

function tick(frameTime) {
  request = 0;
  if (!moving()) return;
  // An animation frame asked for after a wait may carry the time of the
  // refresh before it; it is shown no sooner than the wait ended.
  const now = Math.max(frameTime, woke);
  const speed = Number(speedSelect.value);
  if (last !== 0) phase = (phase + (Math.max(0, now - last) * speed) / PERIOD_MS) % 1;
  last = now;
  const ahead = Math.floor((phase + (EARLY_MS * speed) / PERIOD_MS) * FRAMES); // may be FRAMES at the period's end
  show(ahead % FRAMES);
  const due = (((ahead + 1) / FRAMES - phase) * PERIOD_MS) / speed;
  const wait = due - REFRESH_MS / 2 - (performance.now() - now);
  if (wait > REFRESH_MS / 2) {
    timer = window.setTimeout(() => {
      timer = 0;
      woke = performance.now();
      if (moving()) request = window.requestAnimationFrame(tick);
    }, wait);
  } else {
    request = window.requestAnimationFrame(tick);
  }
}

// Asks for animation frames while the figure moves, and for none otherwise.
function update() {
  if (moving()) {
    if (request === 0 && timer === 0) {
      last = 0;
      request = window.requestAnimationFrame(tick);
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
  update();
}

function clear() {
  token++;
  gamma = null;
  figure = null;
  prepared = [];
  shown = -1;
  phase = 0;
  closing = false;
  firstShown = null;
  overlay.replaceChildren();
  section.hidden = true;
  update();
}

// The exact reflection coefficient of the line on the result screens.
function gammaOf(analysis) {
  const [magnitude, degrees] = analysis.exact.gamma;
  const angle = (degrees * Math.PI) / 180;
  return [magnitude * Math.cos(angle), magnitude * Math.sin(angle)];
}

function onNarrate(narration) {
  if (narration.kind !== page.NARRATE.STAGE) return;
  if (narration.stage === page.STAGE.QUESTIONS) {
    clear();
  } else if (narration.stage === page.STAGE.CLOSING) {
    closing = true;
    update();
  } else if (narration.stage === page.STAGE.RESULT && narration.analysis) {
    const next = gammaOf(narration.analysis);
    if (gamma !== null && next[0] === gamma[0] && next[1] === gamma[1]) return;
    clear();
    gamma = next;
    section.hidden = false;
    cssWidth = figureBox.clientWidth;
    setPlaying(playing || (!reducedMotion.matches && !userPaused));
    make();
  }
}

playButton.addEventListener("click", (event) => {
  userPaused = playing;
  setPlaying(!playing);
  page.refocus(event);
});
stepButton.addEventListener("click", (event) => {
  userPaused = true;
  setPlaying(false);
  if (figure !== null) {
    phase = (((shown < 0 ? frameAt(phase) : shown) + 1) / FRAMES) % 1;
    show(frameAt(phase));
  }
  page.refocus(event);
});
speedSelect.addEventListener("change", () => {
  last = 0;
  // A wait timed at the old speed ends now, and the next frame is timed anew.
  if (timer !== 0) {
    window.clearTimeout(timer);
    timer = 0;
    update();
  }
});
document.addEventListener("visibilitychange", update);
reducedMotion.addEventListener?.("change", () => {
  if (reducedMotion.matches) setPlaying(false);
});
page.onNarrate(onNarrate);
page.onEnd(clear);
// Loaded with the first result screen: it starts from there.
if (page.lastStage !== null) onNarrate(page.lastStage);

export const animation = {
  overlay,
  onFigure(fn) {
    figureListeners.push(fn);
  },
  addLayer(layer) {
    layers.push(layer);
    redraw();
  },
  figures: page.figures,
  setMatch(wave) {
    const next = wave && wave.kind ? wave : null;
    if (JSON.stringify(next) === JSON.stringify(match)) return;
    match = next;
    if (gamma !== null) make();
  },
  // What is shown, for tests: frame counts from the prepared frames, the
  // first frame shown and how many frames were there then, the layout.
  state() {
    return {
      playing,
      moving: moving(),
      requested: request !== 0 || timer !== 0,
      frame: shown,
      count: figure === null ? 0 : FRAMES,
      received: prepared.length,
      firstShown,
      closing,
      inView,
      font: figure?.font ?? 0,
      stacked: figure?.stacked ?? false,
      cssWidth,
      match,
    };
  },
  // The figure's still marks and the shown frame's, with its geometry.
  marks() {
    if (figure === null) return null;
    const { frames, ...rest } = figure;
    return { ...rest, frame: shown < 0 ? [] : frames[shown] };
  },
};
