// The page around the program: the canvas, the keyboard, the tone and the
// program's end. The program (vantorel.js) calls the vantorel* functions of
// Module below; the page never calls into it while it runs, only wakes it
// from a sleep. The page's other parts import page, defined here.
import { figures } from "./figures.js";
import { load } from "./house.js";
import { LOAD_KIND, LOAD_KIND_NUMBER, NARRATE, STAGE } from "vantorel-names";

const WIDTH = 640;
const HEIGHT = 480;
// Keys waiting for the program to poll; it polls every few milliseconds,
// and its own buffer holds only 15.
const KEY_QUEUE_LIMIT = 64;
const TONE_VOLUME = 0.05;

const canvas = document.getElementById("screen");
const statusText = document.getElementById("status-text");
const restartButton = document.getElementById("restart");
const context = canvas.getContext("2d", { alpha: false });

// ---- The program's module ----

// Served over HTTP the module is fetched at once, beside the scripts, and
// compiled while it streams in. A page opened from disk can fetch nothing:
// a script there holds a copy of the module (vantorel-embedded.js, its
// base64 text as a feature of its own), loaded only then.
const fromDisk = location.protocol === "file:";
const moduleBytes = fromDisk
  ? load("vantorel-embedded").then((base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)))
  : fetch("vantorel.wasm", { credentials: "same-origin" });
moduleBytes.catch(() => {}); // a failure is told where the module is made

// Module.instantiateWasm: makes the program's instance from the module.
function instantiate(imports, receive) {
  moduleBytes
    .then((source) => {
      if (source instanceof Uint8Array) return WebAssembly.instantiate(source, imports);
      if (!source.ok) throw new Error(`vantorel.wasm: ${source.status} ${source.statusText}`);
      // A server that does not say application/wasm: compiled once it is in.
      if (source.headers.get("Content-Type") !== "application/wasm" || !WebAssembly.instantiateStreaming) {
        return source.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
      }
      return WebAssembly.instantiateStreaming(source, imports);
    })
    .then(
      (made) => receive(made.instance),
      (error) => failed("the program did not load (" + (error && error.message ? error.message : error) + ")")
    );
  return {};
}

let state = "loading"; // then "running", and "ended" or "failed"
let printed = [];
let image = null; // ImageData over the program's picture in its memory
let imageAt = -1;

function setState(next) {
  state = next;
  document.body.dataset.state = next;
}

// ---- Keys ----

const PROGRAM_KEYS = new Set([
  "Backspace", "Enter", "Escape", "ArrowUp", "ArrowDown", "ArrowLeft",
  "ArrowRight", "Home", "End", "PageUp", "PageDown", "Insert", "Delete",
]);

const keyQueue = [];
let wake = null; // ends the program's current sleep early
const keyListeners = [];

// Queues a key event for the program, as the keyboard's keydown gives it
// (key, code and modifiers), and wakes the program if it sleeps. typed is
// true for a key the student pressed, false for one a link sends.
function queueKey(entry, typed) {
  if (state !== "running") return;
  if (typed) {
    unlockAudio();
    for (const listener of keyListeners) listener(entry);
  }
  if (keyQueue.length < KEY_QUEUE_LIMIT) {
    keyQueue.push({ key: entry.key, code: entry.code, ctrl: !!entry.ctrl, alt: !!entry.alt });
  }
  if (wake !== null) {
    const wakeUp = wake;
    wake = null;
    queueMicrotask(wakeUp);
  }
}

// Keys that stay the browser's: full screen (F11, Alt+Enter) and moving the
// focus to the page's controls (Tab).
function browserKey(event) {
  return event.key === "F11" || event.key === "Tab" || (event.altKey && event.key === "Enter");
}

// Keys typed into the page's own controls are theirs, not the program's.
function onControl(event) {
  const target = event.target;
  return target instanceof Element && target !== canvas && target.closest("button, input, select, textarea, a, [contenteditable], [role=slider]") !== null;
}

// Keys the program acts on must not also scroll, move the focus or go back
// a page. Ctrl combinations and function keys stay the browser's too.
function programKey(event) {
  if (event.ctrlKey && !event.altKey) return false;
  return event.key.length === 1 || PROGRAM_KEYS.has(event.key);
}

function onKeyDown(event) {
  if (state !== "running" || event.metaKey || event.isComposing) return;
  if (browserKey(event) || onControl(event)) return;
  if (programKey(event)) event.preventDefault();
  queueKey({ key: event.key, code: event.code, ctrl: event.ctrlKey, alt: event.altKey }, true);
}

// ---- Sound: a square wave while the program's tone is on ----

// The audio context runs only while something sounds: it is suspended this
// long after the last sound ends (or after it is made), and resumed for the
// next.
const SUSPEND_AFTER_MS = 500;

let audio = null;
let gain = null;
let oscillator = null;
let toneStart = null; // the sounding tone's start: program time (ms) and audio time (s)
let waiting = null; // a tone asked for while the context wakes: { hertz, at, stopAt }
let beeping = 0; // beeps still to end
let suspendTimer = 0;

// Browsers let a page make sound only after the user did something on it:
// the context is made then, and later resumed for each sound.
function unlockAudio() {
  if (audio !== null) return;
  try {
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    audio = new AudioContext();
    gain = audio.createGain();
    gain.gain.value = TONE_VOLUME;
    gain.connect(audio.destination);
    if (audio.state === "suspended") audio.resume().catch(() => {});
    suspendSoon(SUSPEND_AFTER_MS);
  } catch (error) {
    audio = null;
  }
}

function suspendSoon(ms) {
  clearTimeout(suspendTimer);
  suspendTimer = setTimeout(() => {
    const silent = oscillator === null && waiting === null && beeping === 0;
    if (audio !== null && silent && audio.state === "running") audio.suspend().catch(() => {});
  }, ms);
}

// Runs play once the context runs, resuming it if it sleeps.
function whenRunning(play) {
  clearTimeout(suspendTimer);
  if (audio.state === "running") {
    play();
    return;
  }
  audio.resume().then(play, () => {});
}

// The earliest audio time that is surely still to come: the audio renders
// a buffer (baseLatency) at a time and its clock moves in such steps.
function soonest() {
  return audio.currentTime + 2 * (audio.baseLatency || 0.01);
}

// Tones come at times of the program's clock (ms of performance.now()),
// which runs up to a frame ahead of the page's. A tone starts on the audio
// clock at its time, or as soon after as the audio can, and stops as long
// after its start as the program let it sound, however the program's work
// was batched into frames.
function startTone(asked) {
  waiting = null;
  oscillator = audio.createOscillator();
  oscillator.type = "square";
  oscillator.frequency.value = asked.hertz;
  oscillator.connect(gain);
  // Read the clocks last, so that no work falls between them and the start.
  const when = Math.max(soonest(), audio.currentTime + (asked.at - performance.now()) / 1000);
  oscillator.start(when);
  toneStart = { at: asked.at, when };
  if (asked.stopAt !== null) stopTone(asked.stopAt);
}

function stopTone(at) {
  if (waiting !== null) {
    if (waiting.stopAt === null) waiting.stopAt = at;
    return;
  }
  if (oscillator === null) return;
  const stopAt = toneStart.when + Math.max(0, at - toneStart.at) / 1000;
  const ending = oscillator;
  ending.onended = () => ending.disconnect();
  ending.stop(stopAt);
  oscillator = null;
  suspendSoon(SUSPEND_AFTER_MS + Math.max(0, stopAt - audio.currentTime) * 1000);
}

function tone(hertz, at = performance.now()) {
  if (audio === null) return;
  try {
    stopTone(at);
    if (hertz <= 0 || page.muted) return;
    const asked = { hertz, at, stopAt: null };
    waiting = asked;
    whenRunning(() => waiting === asked && startTone(asked));
  } catch (error) {
    oscillator = null;
    waiting = null;
  }
}

// A sound beside the program's tone, on the context once it runs:
// play(audio, done) starts it and calls done when it has ended, so that the
// context can sleep again. Nothing while muted or before the first key or tap.
function sound(play) {
  if (page.muted || audio === null) return false;
  beeping++;
  const done = () => {
    beeping--;
    suspendSoon(SUSPEND_AFTER_MS);
  };
  try {
    whenRunning(() => {
      try {
        play(audio, done);
      } catch (error) {
        done();
      }
    });
  } catch (error) {
    done();
  }
  return true;
}

// A beep of its own length: the audio clock ends it, so the program never
// waits for it.
function beep(hertz, ms) {
  if (hertz <= 0) return;
  sound((context, done) => {
    const node = context.createOscillator();
    node.type = "square";
    node.frequency.value = hertz;
    node.connect(gain);
    node.onended = () => {
      node.disconnect();
      done();
    };
    const when = soonest();
    node.start(when);
    node.stop(when + ms / 1000);
  });
}

// ---- The program's end ----

function say(text) {
  statusText.textContent = text;
}

function offerRestart() {
  tone(0);
  restartButton.hidden = false;
  restartButton.focus();
}

function tellEnd() {
  for (const listener of endListeners) listener();
}

function ended(status) {
  if (state === "ended" || state === "failed") return;
  setState("ended");
  tellEnd();
  document.body.dataset.exitStatus = String(status);
  const message = printed.join(" ");
  if (status === 0) {
    say("Vantorel has ended.");
  } else {
    say("Vantorel stopped" + (message ? ": " + message : " (exit status " + status + ")."));
  }
  offerRestart();
}

function failed(what) {
  if (state === "ended" || state === "failed") return;
  setState("failed");
  tellEnd();
  say("Vantorel stopped with an error: " + what);
  offerRestart();
}

function finished(error) {
  if (error && error.name === "ExitStatus") {
    ended(error.status);
  } else {
    failed(error && error.message ? error.message : String(error));
  }
}

const startListeners = [];

// The program starts once every part that asked to see it first is done
// (their promises settled).
function start() {
  const ready = startListeners.map((listener) => {
    try {
      return Promise.resolve(listener()).catch((error) => console.error(error));
    } catch (error) {
      console.error(error);
      return null;
    }
  });
  Promise.all(ready).then(run);
}

function run() {
  setState("running");
  say("");
  let result;
  try {
    result = Module.ccall("main", "number", [], [], { async: true });
  } catch (error) {
    finished(error);
    return;
  }
  Promise.resolve(result).then(ended, finished);
}

// ---- What the page's other parts use ----

const narrationListeners = [];
let withholder = null; // page.withhold's
const putListeners = [];
const endListeners = [];
const muteListeners = [];
let muted = false;
export const page = {
  canvas,
  // The values of a narration's stage and kind (platform/narration.h, by the names module).
  STAGE,
  NARRATE,
  // No tone starts while true; fn(muted) of onMute hears each change.
  get muted() {
    return muted;
  },
  set muted(on) {
    muted = on;
    for (const listener of muteListeners) listener(on);
  },
  onMute(fn) {
    muteListeners.push(fn);
  },
  // Another part's sound on the page's audio context, asked for by a key or
  // a tap: as sound() above. Returns whether it was asked for.
  playSound(play) {
    unlockAudio();
    return sound(play);
  },
  queueKey,
  // fn(entry) for every key the student presses, before the program gets it.
  onKey(fn) {
    keyListeners.push(fn);
  },
  // fn(narration) for what the program tells of its stage and dialogue:
  // { kind, stage, screen, text } (platform/host.h) with analysis, chart
  // and shown beside them (apps/web/panel_data.cpp).
  onNarrate(fn) {
    narrationListeners.push(fn);
  },
  stopTone() {
    tone(0);
  },
  // After a control was clicked or tapped (not worked from the keyboard),
  // the keys go back to the program.
  refocus(event) {
    if (event.detail > 0) canvas.focus({ preventScroll: true });
  },
  // Set by view.js: sizes the canvas to its room again.
  fit() {},
  // fn() once the program's module is there, just before it starts; the
  // program waits for the promise fn may return.
  beforeStart(fn) {
    startListeners.push(fn);
  },
  // The page's figures module, loaded when first asked for: a promise of
  // its instance (figures.js).
  figures,
  // A link's line: the link's z0 and exact load ({ kind, r, x } as
  // line_exact_json reads it) and the load the questions take for it ({ kind,
  // r, x }). From the first result screen of a pass on that line to the
  // questions of the next, the exact figures are the link's load's.
  setLinkLine(z0, exact, taken) {
    linkLine = { z0, exact, taken, shown: false, holds: false };
  },
  // fn(x, y, w, h) after each rectangle of the picture is put on the canvas.
  onPut(fn) {
    putListeners.push(fn);
  },
  // fn() once the program has ended or stopped.
  onEnd(fn) {
    endListeners.push(fn);
  },
  // The last narration of a stage, for parts that arrive later.
  lastStage: null,
  // fn(analysis) is true for a line whose figures an exercise asks for with
  // answers=hidden: the panel, the probe and the match show none of them
  // while it is (null: none withheld).
  withhold(fn) {
    withholder = fn;
  },
  withholds(analysis) {
    return withholder !== null && analysis != null && withholder(analysis);
  },
};

// ---- The line's figures ----

// The program hands over its own tables at a result screen. The load as the
// notation writes it, the exact figures and, at the first result screen of
// a pass, the Smith chart come from the page's figures module (figures.js
// here), loaded then: for the link's own load while a link's line holds (the
// program shows the nearest load its questions take), for the program's
// line otherwise. Narrations reach the page's parts in order, each once it
// is complete.
let linkLine = null; // { z0, exact: { kind, r, x }, taken: { kind, r, x }, shown, holds }
let chartPending = false;
let told = Promise.resolve();


// Whether the program's line is the link's z0 and the load taken for it.
function showsLinkLine(analysis) {
  const { taken } = linkLine;
  if (analysis.z0 !== linkLine.z0 || analysis.line.kind !== taken.kind) return false;
  return taken.kind !== LOAD_KIND.USER || (Math.trunc(analysis.line.r) === taken.r && Math.trunc(analysis.line.x) === taken.x);
}

async function complete(narration) {
  if (narration.kind !== page.NARRATE.STAGE) return narration;
  const { stage, analysis } = narration;
  if (linkLine !== null && stage === page.STAGE.QUESTIONS && linkLine.shown) {
    linkLine = null;
  } else if (linkLine !== null && stage === page.STAGE.RESULT && !linkLine.shown) {
    linkLine.shown = true;
    linkLine.holds = showsLinkLine(analysis);
  }
  if (stage === page.STAGE.STAND_BY) chartPending = true;
  if (!analysis) return narration;
  const module = await figures();
  const line = linkLine?.holds
    ? [linkLine.z0, linkLine.exact.kind, linkLine.exact.r, linkLine.exact.x]
    : [analysis.z0, LOAD_KIND_NUMBER[analysis.line.kind], analysis.line.r, analysis.line.x];
  const types = ["number", "number", "number", "number"];
  const made = JSON.parse(module.ccall("line_exact_json", "string", types, line));
  analysis.load = made.load;
  analysis.exact = made.exact;
  if (chartPending) {
    chartPending = false;
    narration.chart = module.ccall("smith_chart_text", "string", types, line);
  }
  return narration;
}

function tell(narration) {
  if (narration.kind === page.NARRATE.STAGE) {
    page.lastStage = narration;
    if (narration.stage === page.STAGE.RESULT) {
      load("line").catch(reportLoad);
    }
  }
  for (const listener of narrationListeners) {
    try {
      listener(narration);
    } catch (error) {
      console.error(error);
    }
  }
}

// ---- Parts loaded when first used ----

// The line and its figures (line/: the line in motion, "Match this line" and
// the probe) come with the first result screen and the "I measured..."
// form's (measured/) with the first touch of the form; each starts from page.lastStage, the stage the
// program is in. A form sent before its script is in is sent again once it
// is.
function reportLoad(error) {
  console.warn("Part of the page did not load:", error.message);
}
const measuredForm = document.getElementById("measured");
if (measuredForm) {
  let measuredIn = false;
  const loadMeasured = () => load("measured").then(() => (measuredIn = true));
  measuredForm.addEventListener("focusin", () => loadMeasured().catch(reportLoad), { once: true });
  measuredForm.addEventListener("pointerdown", () => loadMeasured().catch(reportLoad), { once: true });
  measuredForm.addEventListener("submit", function early(event) {
    measuredForm.removeEventListener("submit", early);
    if (measuredIn) return;
    event.preventDefault();
    loadMeasured().then(() => measuredForm.requestSubmit(), reportLoad);
  });
}

// ---- What the program calls ----

window.Module = {
  print(text) {
    printed.push(text);
    console.log(text);
  },
  printErr(text) {
    console.warn(text);
  },
  instantiateWasm: instantiate,
  onRuntimeInitialized: start,
  onExit: ended,
  onAbort: failed,

  vantorelOpen() {
    return context !== null;
  },
  vantorelClose() {
    tone(0);
  },
  // Copies a rectangle of the program's RGBA picture onto the canvas.
  vantorelPut(pointer, x, y, w, h) {
    const buffer = Module.HEAPU8.buffer;
    if (image === null || imageAt !== pointer || image.data.buffer !== buffer) {
      image = new ImageData(new Uint8ClampedArray(buffer, pointer, WIDTH * HEIGHT * 4), WIDTH, HEIGHT);
      imageAt = pointer;
    }
    context.putImageData(image, 0, 0, x, y, w, h);
    for (const listener of putListeners) listener(x, y, w, h);
  },
  vantorelNextKey() {
    return keyQueue.length > 0 ? keyQueue.shift() : null;
  },
  // Sleeps, waking early for a key.
  vantorelSleep(ms, wakeUp) {
    let timer = 0;
    const done = () => {
      clearTimeout(timer);
      wake = null;
      wakeUp();
    };
    wake = done;
    timer = setTimeout(done, Math.ceil(ms));
  },
  vantorelTone: tone,
  vantorelBeep: beep,
  vantorelNarrate(narration) {
    told = told
      .then(() => complete(narration))
      .catch((error) => {
        console.error("The line's figures cannot be worked out:", error);
        return narration;
      })
      .then(tell);
  },
};

if (typeof WebAssembly !== "object") {
  failed("this browser cannot run WebAssembly, which Vantorel needs; a current browser can.");
}

// Without a 2D context the program's graphics start-up fails and says so.
if (context !== null) {
  context.fillStyle = "#000";
  context.fillRect(0, 0, WIDTH, HEIGHT);
}
window.addEventListener("keydown", onKeyDown);
// A tap or click on the canvas gives it the keyboard and sends nothing.
document.addEventListener("pointerdown", (event) => {
  unlockAudio();
  if (event.target === canvas) canvas.focus();
});
restartButton.addEventListener("click", () => window.location.reload());
canvas.focus();
