// The page in a real headless Chromium, served from 127.0.0.1: the title, a
// whole pass over the default line and one over a typed load, each picture
// equal pixel for pixel to the headless host's at the same point of the same
// key script (the moment the program begins to wait for each key, and the
// end of Stand By), the keys that must stay on the page, the lost key's
// beep, the program's end, the first load's size and what Asyncify
// instruments.
//
// Needs the built site (VANTOREL_WEB_SITE, default build-web/site) with the
// key echo page beside it (key-echo/), the headless host's vantorel-frames
// (VANTOREL_FRAMES, default build-web-native/apps/frames/vantorel-frames) and
// chromium on the PATH.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";

import { decodePng } from "./png.mjs";
import {
  HEIGHT,
  KEY_ECHO,
  launchBrowser,
  SITE,
  STAGE,
  STAGE_WAIT_MS,
  startServer,
  WIDTH,
} from "./support.mjs";

const HERE = path.dirname(fileURLToPath(import.meta.url));
const ROOT = path.resolve(HERE, "../../../..");
const FRAMES = path.resolve(
  process.env.VANTOREL_FRAMES ?? path.join(ROOT, "build-web-native/apps/frames/vantorel-frames")
);

// The first load up to the title frame, gzip-compressed.
const FIRST_LOAD_BUDGET_BYTES = 60 * 1000;
// The title may take this many times what a page that only loads the
// program's module takes to paint its canvas, each the least of TITLE_LOADS.
const TITLE_RATIO = 5;
const TITLE_LOADS = 5;

// The headless host's frames for a key script: each time the program begins
// to wait for a key, and the end of each Stand By screen, in order.
function headlessFrames(script) {
  const dir = mkdtempSync(path.join(os.tmpdir(), "vantorel-frames-"));
  try {
    const listing = execFileSync(FRAMES, ["--out", dir, script], { encoding: "utf8" });
    return listing
      .split("\n")
      .filter((line) => line.endsWith(" s"))
      .map((line) => {
        const file = line.split(" ")[0];
        const png = decodePng(readFileSync(path.join(dir, file)));
        assert.equal(png.width, WIDTH);
        assert.equal(png.height, HEIGHT);
        return { name: file.replace(/\.png$/, ""), rgba: png.rgba };
      });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Test helpers inside the page: the pictures the program handed over at its
// waits, pixel counts of the canvas at 1:1, and a record of the key events as
// the page left them.
function installProbe() {
  window.__probe = {
    // One entry a wait for a key: the picture then, and the picture at the
    // end of the flush before it (Stand By's last, before screen 1).
    waits: [],
    lastFlush: null,
    keys: [],
    pixels() {
      const canvas = document.getElementById("screen");
      return canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    },
    // A picture the program handed over, as base64 RGBA.
    frame(index, standBy) {
      const entry = this.waits[index];
      const rgba = entry && (standBy ? entry.standBy : entry.frame);
      if (!rgba) return null;
      let text = "";
      for (let i = 0; i < rgba.length; i += 0x8000) text += String.fromCharCode(...rgba.subarray(i, i + 0x8000));
      return btoa(text);
    },
    // The colours inside rows y0 to y1, with their pixel counts.
    colours(y0, y1) {
      const data = this.pixels();
      const found = {};
      for (let i = y0 * 640 * 4; i < (y1 + 1) * 640 * 4; i += 4) {
        const key = `${data[i]},${data[i + 1]},${data[i + 2]}`;
        found[key] = (found[key] ?? 0) + 1;
      }
      return found;
    },
    // Pixels of one RGB colour inside rows y0 to y1.
    count(rgb, y0 = 0, y1 = 479) {
      const data = this.pixels();
      let n = 0;
      for (let i = y0 * 640 * 4; i < (y1 + 1) * 640 * 4; i += 4) {
        if (data[i] === rgb[0] && data[i + 1] === rgb[1] && data[i + 2] === rgb[2]) n++;
      }
      return n;
    },
  };
  // The browser host's test hook (hosts/web/host_web.cpp): moment 1 is a
  // wait for a key beginning, moment 3 the end of a flush.
  window.vantorelTestFrame = (moment, rgba) => {
    if (moment === 3) {
      window.__probe.lastFlush = rgba;
    } else if (moment === 1) {
      window.__probe.waits.push({ frame: rgba, standBy: window.__probe.lastFlush });
      window.__probe.lastFlush = null;
    }
  };
  // Every rectangle put on the canvas, to see that only what changed is shown.
  const put = CanvasRenderingContext2D.prototype.putImageData;
  window.__probe.puts = [];
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    const [image, , , , , w = image.width, h = image.height] = args;
    window.__probe.puts.push(w * h);
    return put.apply(this, args);
  };
  // Every tone: its wave, frequency, and when it started and stopped.
  window.__probe.tones = [];
  if (window.AudioContext) {
    const create = AudioContext.prototype.createOscillator;
    AudioContext.prototype.createOscillator = function () {
      const node = create.call(this);
      // start and stop: when they were called; startAt and stopAt: the
      // audio clock's times they asked for (0 for now).
      const tone = { type: "", hertz: 0, start: 0, stop: 0, startAt: 0, stopAt: 0 };
      const start = node.start;
      const stop = node.stop;
      node.start = function (...args) {
        Object.assign(tone, {
          type: node.type,
          hertz: node.frequency.value,
          start: performance.now(),
          startAt: args[0] || this.context.currentTime,
        });
        window.__probe.tones.push(tone);
        return start.apply(node, args);
      };
      node.stop = function (...args) {
        tone.stop = performance.now();
        tone.stopAt = args[0] || this.context.currentTime;
        return stop.apply(node, args);
      };
      return node;
    };
  }
  // Registered after the page's own listener, so it sees what the page did.
  window.addEventListener("load", () => {
    window.addEventListener("keydown", (event) => {
      window.__probe.keys.push({ key: event.key, prevented: event.defaultPrevented });
    });
  });
}

const GREY = [0xaa, 0xaa, 0xaa];
const WHITE = [0xff, 0xff, 0xff];

let browser;
let server;
let echoServer;

// The passes below: the key script for the headless host, and the same keys
// as the page's keyboard names them.
const DEFAULT_PASS = {
  script: "knn\\b{down}{pgdn}{end}\\b    x",
  keys: ["k", "n", "n", "Backspace", "ArrowDown", "PageDown", "End", "Backspace", " ", " ", " ", " ", "x"],
};
const LOAD_PASS = {
  script: "knyu100\\r50\\r    x",
  keys: [..."knyu100", "Enter", "5", "0", "Enter", " ", " ", " ", " ", "x"],
};

// A page that loads the program's module, never runs it and paints its
// canvas the title's grey once the module is ready: what any page with this
// module costs, to measure the page's title against on the same machine.
const REFERENCE_PAGE = `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Reference</title></head><body>
<canvas id="screen" width="640" height="480"></canvas>
<script>
window.Module = {
  onRuntimeInitialized() {
    const context = document.getElementById("screen").getContext("2d");
    context.fillStyle = "#aaaaaa";
    context.fillRect(0, 0, 640, 480);
    document.body.dataset.state = "running";
  },
};
</script>
<script src="vantorel.js"></script>
</body></html>
`;
let referenceDir;
let referenceServer;

before(async () => {
  server = await startServer(SITE);
  echoServer = await startServer(KEY_ECHO);
  referenceDir = mkdtempSync(path.join(os.tmpdir(), "vantorel-reference-"));
  writeFileSync(path.join(referenceDir, "index.html"), REFERENCE_PAGE);
  for (const file of ["vantorel.js", "vantorel.wasm"]) copyFileSync(path.join(SITE, file), path.join(referenceDir, file));
  referenceServer = await startServer(referenceDir);
  DEFAULT_PASS.frames = headlessFrames(DEFAULT_PASS.script);
  LOAD_PASS.frames = headlessFrames(LOAD_PASS.script);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  await echoServer?.close();
  await referenceServer?.close();
  if (referenceDir) rmSync(referenceDir, { recursive: true, force: true });
});

async function openPage(viewport = { width: 1280, height: 800 }, url = server.url) {
  const page = await browser.newPage({ viewport });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.on("requestfailed", (request) => errors.push(`request failed: ${request.url()}`));
  page.on("response", (response) => {
    if (response.status() >= 400) errors.push(`${response.status()} for ${response.url()}`);
  });
  page.on("request", (request) => {
    if (!request.url().startsWith(url)) errors.push(`request to another site: ${request.url()}`);
  });
  await page.addInitScript(installProbe);
  await page.goto(url, { waitUntil: "commit" });
  return { page, errors };
}

// Types keys one at a time, each once the program has begun to wait for it:
// the n-th key after the n-th wait, as the headless frames were taken.
async function typeAtWaits(page, keys, waitsBefore) {
  for (const [i, key] of keys.entries()) {
    await page.waitForFunction((n) => window.__probe.waits.length >= n, waitsBefore + i + 1, {
      polling: 20,
      timeout: STAGE_WAIT_MS,
    });
    await page.keyboard.press(key);
  }
}

// The question wheel's hands start at angles drawn from the clock and turn
// for as long as a wait lasts, their tip leaving red dots: above the question
// lines a question screen is only checked to hold those dots on black (no
// hand is up when a wait begins).
const QUESTION_LINES_TOP = 252;
const WHEEL_COLOURS = new Set(["0,0,0", "170,0,0"]);

// Compares what the page showed at each wait (and at the end of each Stand
// By) with the headless host's frames of the same script, from the first on.
async function expectFrames(page, frames) {
  let wait = 0;
  for (const { name, rgba } of frames) {
    const standBy = name.endsWith("stand-by");
    const base64 = await page.evaluate(([n, s]) => window.__probe.frame(n, s), [wait, standBy]);
    assert.ok(base64 !== null, `${name}: the page showed no picture there`);
    const shown = Buffer.from(base64, "base64");
    const from = name.endsWith("questions") ? QUESTION_LINES_TOP * WIDTH * 4 : 0;
    for (let i = 0; i < from; i += 4) {
      const colour = `${shown[i]},${shown[i + 1]},${shown[i + 2]}`;
      assert.ok(WHEEL_COLOURS.has(colour), `${name}: ${colour} at (${(i / 4) % WIDTH}, ${Math.floor(i / 4 / WIDTH)})`);
    }
    let count = 0;
    let first = -1;
    for (let i = from; i < rgba.length; i += 4) {
      if (shown[i] !== rgba[i] || shown[i + 1] !== rgba[i + 1] || shown[i + 2] !== rgba[i + 2]) {
        if (first < 0) first = i / 4;
        count++;
      }
    }
    assert.equal(
      count,
      0,
      `${name}: ${count} pixels differ from the headless host's frame, first at (${first % WIDTH}, ${Math.floor(first / WIDTH)})`
    );
    if (!standBy) wait++;
  }
  const waits = await page.evaluate(() => window.__probe.waits.length);
  assert.equal(waits, wait, "as many waits for a key as on the headless host");
}

// Returns the page's time (ms since navigation) when the title is up: the
// title turns the background light grey (and so does the key echo program
// when it is ready).
async function waitForTitle(page) {
  const handle = await page.waitForFunction(
    (grey) => {
      const canvas = document.getElementById("screen");
      if (!canvas || !window.__probe || document.body.dataset.state !== "running") return false;
      const p = canvas.getContext("2d").getImageData(0, 0, 1, 1).data;
      return p[0] === grey[0] && p[1] === grey[1] && p[2] === grey[2] ? performance.now() : false;
    },
    GREY,
    { polling: "raf", timeout: STAGE_WAIT_MS }
  );
  return handle.jsonValue();
}

async function waitForState(page, state) {
  await page.waitForFunction((want) => document.body.dataset.state === want, state, {
    polling: 50,
    timeout: STAGE_WAIT_MS,
  });
}

describe("the page", () => {
  // Everything the browser fetches over HTTP up to the title frame, each file
  // gzip-compressed as a server would send it; the parts loaded when first
  // used, the service worker's copies and the module's copy for a page opened
  // from disk come later or never.
  test("the first load up to the title stays within the gzip budget", async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const fetched = [];
    let titleShown = false;
    context.on("requestfinished", async (request) => {
      if (titleShown) return;
      const file = new URL(request.url()).pathname.slice(1) || "index.html";
      fetched.push(file);
    });
    const page = await context.newPage();
    await page.addInitScript(installProbe);
    await page.goto(server.url, { waitUntil: "commit" });
    await waitForTitle(page);
    titleShown = true;
    let total = 0;
    const sizes = [];
    for (const file of fetched) {
      const size = gzipSync(readFileSync(path.join(SITE, file)), { level: 9 }).length;
      sizes.push(`${file} ${size}`);
      total += size;
    }
    console.log(`first load, gzip-compressed: ${sizes.join(", ")}; total ${total} bytes`);
    assert.ok(fetched.includes("vantorel.wasm"), "the module is fetched as it is");
    for (const later of ["vantorel-embedded.js", "figures.js", "figures.wasm", "figures-embedded.js", "line.js", "measured.js", "exercise.js", "sw.js"]) {
      assert.ok(!fetched.includes(later), `${later} is not part of the first load`);
    }
    assert.ok(total <= FIRST_LOAD_BUDGET_BYTES, `${total} bytes is over the budget of ${FIRST_LOAD_BUDGET_BYTES}`);
    await context.close();
  });

  // The style sheet takes the palette's colours from the properties the
  // build writes from the program's palette and bundles in: a property it
  // uses but does not carry would leave the colour as it falls back.
  test("every palette colour the style sheet uses is set, as the program's palette shows it", async () => {
    const { page, errors } = await openPage();
    await waitForTitle(page);
    const found = await page.evaluate(() => {
      const used = new Set();
      const walk = (rules) => {
        for (const rule of rules) {
          for (const match of rule.cssText.matchAll(/var\((--colour-[a-z-]+)\)/g)) used.add(match[1]);
          if (rule.cssRules) walk(rule.cssRules);
        }
      };
      for (const sheet of document.styleSheets) walk(sheet.cssRules);
      // Each property as a colour: set on an element, and computed.
      const probe = document.createElement("span");
      document.body.append(probe);
      const colours = {};
      for (const name of used) {
        probe.style.color = "rgb(1, 2, 3)";
        probe.style.color = `var(${name}, rgb(1, 2, 3))`;
        colours[name] = getComputedStyle(probe).color;
      }
      probe.remove();
      return {
        colours,
        status: getComputedStyle(document.getElementById("status")).color,
        stage: getComputedStyle(document.getElementById("stage")).backgroundColor,
      };
    });
    assert.ok(Object.keys(found.colours).length >= 5, `only ${Object.keys(found.colours).join(", ")} used`);
    for (const [name, colour] of Object.entries(found.colours)) {
      assert.notEqual(colour, "rgb(1, 2, 3)", `${name} is not set`);
    }
    // Two as the program's screens show them, and two elements coloured by them.
    assert.equal(found.colours["--colour-yellow"], "rgb(255, 255, 85)");
    assert.equal(found.status, "rgb(255, 255, 85)");
    assert.equal(found.stage, "rgb(0, 0, 0)");
    assert.equal(found.colours["--colour-light-grey"], "rgb(170, 170, 170)");
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("opened from disk, the page runs on the module's copy inside a script", async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    const loaded = [];
    page.on("requestfinished", (request) => loaded.push(path.basename(new URL(request.url()).pathname)));
    await page.addInitScript(installProbe);
    await page.goto(pathToFileURL(path.join(SITE, "index.html")).href, { waitUntil: "commit" });
    await waitForTitle(page);
    assert.ok(loaded.includes("vantorel-embedded.js"), "the module's copy is loaded from disk");
    assert.deepEqual(errors, []);
    await context.close();
  });

  // Only the functions on the program's waiting paths are made able to
  // unwind: every one Asyncify instruments reaches the waiting import, or is
  // one the program's own waits make indirect calls in; what is left as it
  // is (web_never_waits) is the C library's, never the program's.
  test("Asyncify instruments the waiting paths and nothing else", () => {
    const advice = readFileSync(path.join(path.dirname(SITE), "site-asyncify.txt"), "utf8")
      .split("\n")
      .filter(Boolean)
      .map((line) => line.replace(/^\[asyncify\] /, "").replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16))));
    const removed = advice.filter((l) => l.endsWith(" is in the remove-list, ignore")).map((l) => l.split(" is in")[0]);
    const because = new Map();
    for (const line of advice) {
      const found = /^(.*) can change the state due to (.*)$/.exec(line);
      if (found && !removed.includes(found[1])) because.set(found[1], found[2]);
    }
    assert.ok(removed.length > 0, "the C library's indirect calls are left as they are");
    for (const name of removed) assert.ok(!name.startsWith("vantorel::"), `${name} is the program's own`);
    // The program's waiting functions that Asyncify first meets through an
    // indirect call in them: main, and the pace of the key polls.
    const INDIRECT = ["main", "vantorel::(anonymous namespace)::note_empty_poll()"];
    const waits = (name, seen = new Set()) => {
      if (name === "page_sleep" || INDIRECT.includes(name)) return true;
      if (seen.has(name) || !because.has(name)) return false;
      seen.add(name);
      return waits(because.get(name), seen);
    };
    for (const [name, reason] of because) {
      assert.ok(waits(name), `${name} is instrumented but does not wait (${reason}); add it to web_never_waits`);
    }
    for (const wait of ["vantorel::delay(unsigned int)", "vantorel::getch()", "vantorel::kbhit()", "vantorel::host_sleep_until(long long)"]) {
      assert.ok(because.has(wait), `${wait} can wait`);
    }
  });

  test("the title shows in time on a canvas at a whole, crisp scale", async () => {
    // The page and the reference page in turn; the last page stays open.
    let page;
    let errors;
    let shownAt = Infinity;
    let referenceAt = Infinity;
    for (let i = 0; i < TITLE_LOADS; i++) {
      const reference = await openPage({ width: 1400, height: 1100 }, referenceServer.url);
      referenceAt = Math.min(referenceAt, await waitForTitle(reference.page));
      await reference.page.close();
      await page?.close();
      ({ page, errors } = await openPage({ width: 1400, height: 1100 }));
      shownAt = Math.min(shownAt, await waitForTitle(page));
    }
    const times = `${shownAt.toFixed(0)} ms after navigation, the module alone ${referenceAt.toFixed(0)} ms`;
    console.log(`title shown ${times}`);
    assert.ok(shownAt < TITLE_RATIO * referenceAt, `the title took ${times}`);
    const layout = await page.evaluate(() => {
      const canvas = document.getElementById("screen");
      return {
        width: canvas.clientWidth,
        height: canvas.clientHeight,
        rendering: getComputedStyle(canvas).imageRendering,
        focused: document.activeElement === canvas,
        keys: document.getElementById("keys").textContent,
      };
    });
    assert.deepEqual(
      { width: layout.width, height: layout.height },
      { width: 1280, height: 960 },
      "twice the size fits in 1400 x 1100"
    );
    assert.equal(layout.rendering, "pixelated");
    // The sweeping rays change a little at a time, and only that is put on the canvas.
    await page.evaluate(() => (window.__probe.puts.length = 0));
    await page.waitForTimeout(300);
    const puts = await page.evaluate(() => window.__probe.puts);
    assert.ok(puts.length > 0, "the rays are drawn");
    assert.ok(Math.max(...puts) < (WIDTH * HEIGHT) / 4, `puts of up to ${Math.max(...puts)} pixels`);
    assert.ok(layout.focused, "the canvas has the keyboard");
    assert.match(layout.keys, /Space/);
    assert.match(layout.keys, /Backspace/);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("a pass over the default line shows the headless host's pictures, then the end", async () => {
    // Small enough that the page could scroll.
    const { page, errors } = await openPage({ width: 660, height: 500 });
    const keys = DEFAULT_PASS.keys;
    await typeAtWaits(page, keys.slice(0, 3), 0);
    await page.waitForFunction(() => window.__probe.waits.length >= 4, undefined, { timeout: STAGE_WAIT_MS });
    // The prompt waits without drawing, and then nothing is put on the canvas.
    await page.evaluate(() => (window.__probe.puts.length = 0));
    await page.waitForTimeout(1000);
    assert.deepEqual(await page.evaluate(() => window.__probe.puts), [], "nothing changed, nothing shown");

    // Backspace redraws screen 1 and never leaves the page; keys the prompt
    // ignores neither scroll nor move the focus.
    const url = page.url();
    await typeAtWaits(page, keys.slice(3, 11), 3);
    const after = await page.evaluate(() => ({
      url: location.href,
      scroll: window.scrollY,
      focused: document.activeElement && document.activeElement.id,
      keys: window.__probe.keys,
      state: document.body.dataset.state,
    }));
    assert.equal(after.url, url);
    assert.equal(after.state, "running");
    assert.equal(after.scroll, 0, "neither the keys nor Space scrolled the page");
    assert.equal(after.focused, "screen");
    for (const key of after.keys) assert.ok(key.prevented, `${key.key} acts on the program only`);

    // Space on screen 4 brings the closing screen. "Restart?" changes colour
    // through the palette alone, which the canvas shows too.
    await typeAtWaits(page, keys.slice(11, 12), 11);
    await page.waitForFunction(() => window.__probe.waits.length >= 13, undefined, { timeout: STAGE_WAIT_MS });
    const first = await page.evaluate(() => window.__probe.colours(330, 390));
    await page.waitForFunction(
      (before) => JSON.stringify(window.__probe.colours(330, 390)) !== before,
      JSON.stringify(first),
      { polling: 50, timeout: 2000 }
    );
    // Another key than y ends the program.
    await page.keyboard.press(keys[12]);
    await waitForState(page, "ended");
    await expectFrames(page, DEFAULT_PASS.frames);
    const end = await page.evaluate(() => ({
      status: document.body.dataset.exitStatus,
      text: document.getElementById("status-text").textContent,
      button: !document.getElementById("restart").hidden,
    }));
    assert.equal(end.status, "0");
    assert.match(end.text, /ended/);
    assert.ok(end.button, "the page offers to start again");

    await page.click("#restart");
    await waitForTitle(page);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("a pass over a typed 100 + j50 load shows the headless host's pictures", async () => {
    const { page, errors } = await openPage();
    const keys = LOAD_PASS.keys;
    // Up to screen 4, where the prompt is left alone.
    await typeAtWaits(page, keys.slice(0, 14), 0);
    // Left alone, the prompt beeps: a short 1000 Hz square wave.
    const handle = await page.waitForFunction(
      () => window.__probe.tones.find((tone) => tone.stop > 0),
      undefined,
      { polling: 100, timeout: 12000 }
    );
    const tone = await handle.jsonValue();
    assert.equal(tone.type, "square");
    assert.equal(tone.hertz, 1000);
    assert.ok(tone.stop - tone.start < 100, `the beep lasted ${tone.stop - tone.start} ms`);
    await typeAtWaits(page, keys.slice(14), 14);
    await waitForState(page, "ended");
    // The hint drawn on screen 4 came after its wait began: the frames still match.
    await expectFrames(page, LOAD_PASS.frames);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("a key typed into a full buffer is lost with a short beep", async () => {
    const { page, errors } = await openPage();
    await typeAtWaits(page, ["k", "n"], 0);
    await page.waitForFunction(() => window.__probe.waits.length >= 3, undefined, { timeout: STAGE_WAIT_MS });
    // The last answer, then, the moment Stand By begins (keys typed before it
    // are thrown away), more keys than the buffer holds: typed from inside
    // the page at once, so that all of them come while Stand By runs, reading
    // none, however busy the machine.
    await page.evaluate((standBy) => {
      new MutationObserver((records, observer) => {
        if (document.body.dataset.stage !== standBy) return;
        observer.disconnect();
        const canvas = document.getElementById("screen");
        for (let i = 0; i < 20; i++) {
          canvas.dispatchEvent(new KeyboardEvent("keydown", { key: "a", code: "KeyA", bubbles: true }));
        }
      }).observe(document.body, { attributes: true, attributeFilter: ["data-stage"] });
    }, STAGE.standBy);
    await page.keyboard.press("n");
    const handle = await page.waitForFunction(
      () => window.__probe.tones.find((tone) => tone.hertz === 440),
      undefined,
      { polling: 50, timeout: STAGE_WAIT_MS }
    );
    const tone = await handle.jsonValue();
    assert.equal(tone.type, "square");
    assert.ok(tone.stopAt - tone.startAt > 0.03 && tone.stopAt - tone.startAt < 0.05, "about 40 ms");
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("keys reach the program as the PC keyboard delivered them", async () => {
    const { page, errors } = await openPage(undefined, echoServer.url);
    const values = [];
    page.on("console", (message) => {
      if (/^\d+$/.test(message.text())) values.push(Number(message.text()));
    });
    await waitForTitle(page);
    // Plain keys give their character (Ctrl+letter 1 to 26), the others 0
    // and a scan code; keys with no PC value give nothing.
    const cases = [
      ["a", [97]],
      ["Shift+A", [65]],
      ["Control+c", [3]],
      ["Alt+d", [0, 32]],
      ["Alt+Shift+E", [0, 18]],
      ["Enter", [13]],
      ["NumpadEnter", [13]],
      ["Backspace", [8]],
      ["ArrowUp", [0, 72]],
      ["ArrowLeft", [0, 75]],
      ["Home", [0, 71]],
      ["PageDown", [0, 81]],
      ["Delete", [0, 83]],
      ["F1", [0, 59]],
      ["F10", [0, 68]],
      ["F12", [0, 134]],
      [" ", [32]],
      ["-", [45]],
      ["Alt+1", [0, 120]],
      ["Alt+0", [0, 129]],
      ["Control+Alt+q", [113]],
      ["Control+1", []],
      ["Shift", []],
      ["Escape", [27]],
    ];
    for (const [key] of cases) await page.keyboard.press(key);
    await waitForState(page, "ended");
    assert.deepEqual(values, cases.flatMap(([, expected]) => expected));
    assert.equal(await page.evaluate(() => document.body.dataset.exitStatus), "0");
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("without a canvas to draw on, the program says so and the page offers a restart", async () => {
    const context = await browser.newContext();
    await context.addInitScript(() => {
      HTMLCanvasElement.prototype.getContext = () => null;
    });
    const page = await context.newPage();
    await page.goto(server.url);
    await waitForState(page, "ended");
    const end = await page.evaluate(() => ({
      status: document.body.dataset.exitStatus,
      text: document.getElementById("status-text").textContent,
      button: !document.getElementById("restart").hidden,
    }));
    assert.equal(end.status, "1");
    assert.match(end.text, /Graphics error: .*no canvas/);
    assert.ok(end.button);
    await context.close();
  });
});
