// The page in a real headless Chromium, served from 127.0.0.1: the title, the
// same key scripts as the headless host's driver tests leading to the same
// result screens pixel for pixel, the keys that must stay on the page, the
// program's end, and the size budget.
//
// Needs the built site (VANTOREL_WEB_SITE, default build-web/site) with the
// key echo page beside it (key-echo/), the headless host's vantorel-report
// (VANTOREL_REPORT, default build-web-native/tools/vantorel-report) and
// chromium on the PATH.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { accessSync, constants, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import { chromium } from "playwright-core";

import { decodePng } from "./png.mjs";
import { startServer } from "./static-server.mjs";

const HERE = path.dirname(fileURLToPath(import.meta.url));
const ROOT = path.resolve(HERE, "../..");
const SITE = path.resolve(process.env.VANTOREL_WEB_SITE ?? path.join(ROOT, "build-web/site"));
const KEY_ECHO = path.join(path.dirname(SITE), "key-echo");
const REPORT = path.resolve(
  process.env.VANTOREL_REPORT ?? path.join(ROOT, "build-web-native/tools/vantorel-report")
);

const WIDTH = 640;
const HEIGHT = 480;
const GZIP_BUDGET_BYTES = 300 * 1000;
const TITLE_BUDGET_MS = 500;
// The page prompt draws its hint 8.1 s after a screen; every screen is
// compared well before that.
const SCREEN_WAIT_MS = 5000;
const STAGE_WAIT_MS = 10000;
const KEY_GAP_MS = 500;

function onPath(name) {
  for (const dir of (process.env.PATH ?? "").split(path.delimiter)) {
    const candidate = path.join(dir, name);
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // not here
    }
  }
  throw new Error(`${name} is not on the PATH`);
}

// Result screens 1 to 4 as the headless host draws them for a line.
function referenceScreens(args) {
  const dir = mkdtempSync(path.join(os.tmpdir(), "vantorel-screens-"));
  try {
    execFileSync(REPORT, [...args, "--screens", dir], { stdio: ["ignore", "ignore", "inherit"] });
    const screens = {};
    for (const n of [1, 2, 3, 4]) {
      const png = decodePng(readFileSync(path.join(dir, `screen-${n}.png`)));
      assert.equal(png.width, WIDTH);
      assert.equal(png.height, HEIGHT);
      screens[n] = png.rgba;
    }
    return screens;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Test helpers inside the page: reference pictures, a comparison with the
// canvas at 1:1, and a record of the key events as the page left them.
function installProbe() {
  window.__probe = {
    references: {},
    keys: [],
    pixels() {
      const canvas = document.getElementById("screen");
      return canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    },
    differences(name) {
      const actual = this.pixels();
      const expected = this.references[name];
      let count = 0;
      let first = -1;
      for (let i = 0; i < expected.length; i += 4) {
        if (actual[i] !== expected[i] || actual[i + 1] !== expected[i + 1] || actual[i + 2] !== expected[i + 2]) {
          if (first < 0) first = i / 4;
          count++;
        }
      }
      return { count, x: first % 640, y: Math.floor(first / 640) };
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
      const tone = { type: "", hertz: 0, start: 0, stop: 0 };
      const start = node.start;
      const stop = node.stop;
      node.start = function (...args) {
        Object.assign(tone, { type: node.type, hertz: node.frequency.value, start: performance.now() });
        window.__probe.tones.push(tone);
        return start.apply(node, args);
      };
      node.stop = function (...args) {
        tone.stop = performance.now();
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
const screens = {};

before(async () => {
  server = await startServer(SITE);
  echoServer = await startServer(KEY_ECHO);
  screens.default = referenceScreens([]);
  screens.load = referenceScreens(["--load", "100+j50"]);
  browser = await chromium.launch({ executablePath: onPath("chromium"), headless: true });
});

after(async () => {
  await browser?.close();
  await server?.close();
  await echoServer?.close();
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

async function loadReferences(page, set) {
  for (const n of [1, 2, 3, 4]) {
    const base64 = Buffer.from(screens[set][n]).toString("base64");
    await page.evaluate(
      ([name, data]) => {
        window.__probe.references[name] = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
      },
      [`${set}-${n}`, base64]
    );
  }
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

// The questions are up once the first question line is written in white on black.
async function waitForQuestions(page) {
  await page.waitForFunction(
    (white) => window.__probe.count(white, 250, 300) > 200 && window.__probe.count([0, 0, 0]) > 200000,
    WHITE,
    { polling: 50, timeout: STAGE_WAIT_MS }
  );
}

async function waitForState(page, state) {
  await page.waitForFunction((want) => document.body.dataset.state === want, state, {
    polling: 50,
    timeout: STAGE_WAIT_MS,
  });
}

// Waits until the canvas shows a reference screen exactly; on failure keeps
// what the canvas showed as a PNG and says where it first differed.
async function expectScreen(page, name) {
  const deadline = Date.now() + SCREEN_WAIT_MS;
  let found;
  for (;;) {
    found = await page.evaluate((n) => window.__probe.differences(n), name);
    if (found.count === 0) return;
    if (Date.now() > deadline) break;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const shot = path.join(os.tmpdir(), `vantorel-web-${name}.png`);
  const url = await page.evaluate(() => document.getElementById("screen").toDataURL("image/png"));
  writeFileSync(shot, Buffer.from(url.split(",")[1], "base64"));
  assert.fail(
    `${name}: ${found.count} pixels differ from the headless host's screen, first at ` +
      `(${found.x}, ${found.y}); the canvas is in ${shot}`
  );
}

describe("the page", () => {
  test("page, script and module stay within the gzip budget", () => {
    let total = 0;
    const sizes = [];
    for (const file of readdirSync(SITE)) {
      const size = gzipSync(readFileSync(path.join(SITE, file)), { level: 9 }).length;
      sizes.push(`${file} ${size}`);
      total += size;
    }
    console.log(`gzip-compressed: ${sizes.join(", ")}; total ${total} bytes`);
    assert.ok(readdirSync(SITE).includes("vantorel.js"), "the program, its module inside, is in the site folder");
    assert.ok(total < GZIP_BUDGET_BYTES, `${total} bytes is over the budget of ${GZIP_BUDGET_BYTES}`);
  });

  test("the title shows in time on a canvas at a whole, crisp scale", async () => {
    const { page, errors } = await openPage({ width: 1400, height: 1100 });
    const shownAt = await waitForTitle(page);
    console.log(`title shown ${shownAt.toFixed(0)} ms after navigation`);
    assert.ok(shownAt < TITLE_BUDGET_MS, `the title took ${shownAt.toFixed(0)} ms`);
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

  test("a pass over the default line shows the headless host's screens, then the end", async () => {
    // Small enough that the page could scroll.
    const { page, errors } = await openPage({ width: 660, height: 500 });
    await waitForTitle(page);
    await loadReferences(page, "default");
    await page.keyboard.press("k");
    await waitForQuestions(page);
    await page.keyboard.type("nn");
    await expectScreen(page, "default-1");
    // The prompt waits without drawing, and then nothing is put on the canvas.
    await page.evaluate(() => (window.__probe.puts.length = 0));
    await page.waitForTimeout(1000);
    assert.deepEqual(await page.evaluate(() => window.__probe.puts), [], "nothing changed, nothing shown");

    // Backspace redraws screen 1 and never leaves the page; keys the prompt
    // ignores neither scroll nor move the focus.
    const url = page.url();
    for (const key of ["Backspace", "ArrowDown", "PageDown", "End", "Backspace"]) {
      await page.keyboard.press(key);
    }
    // Screen 1 looks the same before and after; give the program time to
    // settle at the prompt again, as the headless scripts space their keys,
    // since keys pressed while it flushes are rightly discarded.
    await page.waitForTimeout(KEY_GAP_MS);
    await expectScreen(page, "default-1");
    const after = await page.evaluate(() => ({
      url: location.href,
      scroll: window.scrollY,
      focused: document.activeElement && document.activeElement.id,
      keys: window.__probe.keys,
      state: document.body.dataset.state,
    }));
    assert.equal(after.url, url);
    assert.equal(after.state, "running");
    assert.equal(after.scroll, 0, "the page did not scroll");
    assert.equal(after.focused, "screen");
    for (const key of after.keys) assert.ok(key.prevented, `${key.key} acts on the program only`);

    await page.keyboard.press(" ");
    await expectScreen(page, "default-2");
    await page.keyboard.press(" ");
    await expectScreen(page, "default-3");
    await page.keyboard.press(" ");
    await expectScreen(page, "default-4");
    assert.equal(await page.evaluate(() => window.scrollY), 0, "Space did not scroll");

    // Space on screen 4 brings the closing screen; another key than y ends the program.
    await page.keyboard.press(" ");
    await page.waitForFunction((grey) => window.__probe.count(grey) > 100000, GREY, {
      polling: 50,
      timeout: STAGE_WAIT_MS,
    });
    // "Restart?" changes colour through the palette alone, which the canvas shows too.
    const first = await page.evaluate(() => window.__probe.colours(330, 390));
    await page.waitForFunction(
      (before) => JSON.stringify(window.__probe.colours(330, 390)) !== before,
      JSON.stringify(first),
      { polling: 50, timeout: 2000 }
    );
    await page.keyboard.press("x");
    await waitForState(page, "ended");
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

  test("a pass over a 100 + j50 load shows the headless host's screens 1 and 4", async () => {
    const { page, errors } = await openPage();
    await waitForTitle(page);
    await loadReferences(page, "load");
    await page.keyboard.press("k");
    await waitForQuestions(page);
    await page.keyboard.type("nyu100\r50\r");
    await expectScreen(page, "load-1");
    for (const n of [2, 3, 4]) {
      await page.keyboard.press(" ");
      await expectScreen(page, `load-${n}`);
    }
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
