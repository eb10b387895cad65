// What the page does while the program waits, in a real headless Chromium:
// it wakes the program and puts the canvas at most once per animation frame,
// its audio context runs only while a tone sounds, each beep lasts as long as
// the program asked, and a palette change puts only the pixels it affects.
//
// Needs the built site (VANTOREL_WEB_SITE, default build-web/site) and
// chromium on the PATH.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

import { startServer } from "./static-server.mjs";

const HERE = path.dirname(fileURLToPath(import.meta.url));
const SITE = path.resolve(process.env.VANTOREL_WEB_SITE ?? path.join(HERE, "../../../../build-web/site"));

const WIDTH = 640;
const HEIGHT = 480;
const STAGE_WAIT_MS = 10000;
// The page prompt beeps about 8.1 s after it starts.
const BEEP_WAIT_MS = 12000;
const BEEP_SECONDS = 0.005;

// Counts inside the page: animation frames, canvas puts (their areas), the
// program's wakes from its sleeps, and every tone as the audio clock has it.
function installIdleProbe() {
  const probe = { frames: 0, puts: [], wakes: 0, tones: [], contexts: [] };
  window.__idle = probe;
  // Pixels of one colour on the canvas.
  probe.count = (rgb) => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let n = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] === rgb[0] && data[i + 1] === rgb[1] && data[i + 2] === rgb[2]) n++;
    }
    return n;
  };
  const tick = () => {
    probe.frames++;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    const [image, , , , , w = image.width, h = image.height] = args;
    probe.puts.push(w * h);
    return put.apply(this, args);
  };
  let module;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get: () => module,
    set(value) {
      if (value && typeof value.vantorelSleep === "function" && !value.__idleProbe) {
        const sleep = value.vantorelSleep;
        value.vantorelSleep = (ms, wakeUp) =>
          sleep(ms, () => {
            probe.wakes++;
            wakeUp();
          });
        value.__idleProbe = true;
      }
      module = value;
    },
  });
  if (window.AudioContext) {
    window.AudioContext = new Proxy(window.AudioContext, {
      construct(target, args) {
        const context = new target(...args);
        probe.contexts.push(context);
        const create = context.createOscillator.bind(context);
        context.createOscillator = () => {
          const node = create();
          // Where the tone starts and stops on the audio clock, and how far
          // ahead of the audio each was asked for (a time already passed plays
          // at once, and a stop already passed cuts the tone).
          const tone = { hertz: 0, start: null, stop: null, startAhead: 0, stopAhead: 0, state: "" };
          const start = node.start.bind(node);
          const stop = node.stop.bind(node);
          node.start = (when = 0) => {
            Object.assign(tone, { hertz: node.frequency.value, start: when, startAhead: when - context.currentTime });
            tone.state = context.state;
            probe.tones.push(tone);
            return start(when);
          };
          node.stop = (when = 0) => {
            Object.assign(tone, { stop: when, stopAhead: when - context.currentTime });
            return stop(when);
          };
          return node;
        };
        return context;
      },
    });
  }
}

let browser;
let server;
let page;
const errors = [];

async function waitFor(predicate, arg, timeout = STAGE_WAIT_MS) {
  await page.waitForFunction(predicate, arg, { polling: 50, timeout });
}

const GREY = [0xaa, 0xaa, 0xaa];
const BLACK = [0, 0, 0];
const YELLOW = [0xff, 0xff, 0x55];

// Frames, puts and wakes over a second of waiting.
async function countSecond() {
  await page.evaluate(() => {
    window.__idle.frames = 0;
    window.__idle.wakes = 0;
    window.__idle.puts = [];
  });
  await page.waitForTimeout(1000);
  return page.evaluate(() => ({ frames: window.__idle.frames, wakes: window.__idle.wakes, puts: window.__idle.puts }));
}

function assertOncePerFrame(what, counts) {
  assert.ok(counts.puts.length > 0, `${what}: the animation is shown`);
  // One frame of slack: the counts start and stop between frames.
  assert.ok(counts.puts.length <= counts.frames + 1, `${what}: ${counts.puts.length} puts in ${counts.frames} frames`);
  assert.ok(counts.wakes <= counts.frames + 1, `${what}: ${counts.wakes} wakes in ${counts.frames} frames`);
}

before(async () => {
  server = await startServer(SITE);
  browser = await chromium.launch({ executablePath: execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim(), headless: true });
  page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  page.on("pageerror", (error) => errors.push(error.message));
  await page.addInitScript(installIdleProbe);
  await page.goto(server.url);
  await waitFor((grey) => document.body.dataset.state === "running" && window.__idle.puts.length > 0 &&
    document.getElementById("screen").getContext("2d").getImageData(0, 0, 1, 1).data[0] === grey[0], GREY);
});

after(async () => {
  await browser?.close();
  await server?.close();
});

describe("the page while the program waits", () => {
  test("the title's rays and the question wheel wake the program and put the canvas once a frame", async () => {
    assertOncePerFrame("title", await countSecond());
    await page.keyboard.press("k");
    // The question screen: black, with the wheel turning in its upper half.
    await waitFor((black) => window.__idle.count(black) > 250000, BLACK);
    assertOncePerFrame("question wheel", await countSecond());
  });

  test("the audio context sleeps while silent and wakes for a beep of exactly 5 ms", async () => {
    // The key that left the title made the context; it is suspended while nothing sounds.
    await waitFor(() => window.__idle.contexts.length === 1 && window.__idle.contexts[0].state === "suspended", null, 3000);
    await page.keyboard.type("nn");
    // The page prompt waits on screen 1 and beeps with its hint.
    await waitFor(() => window.__idle.tones.some((t) => t.stop !== null), null, BEEP_WAIT_MS);
    const [beep] = await page.evaluate(() => window.__idle.tones.map((t) => ({ ...t })));
    const shown = JSON.stringify(beep);
    assert.equal(beep.hertz, 1000);
    assert.equal(beep.state, "running", `the context runs for the beep: ${shown}`);
    assert.ok(beep.startAhead > 0 && beep.stopAhead > 0, `the beep is placed ahead of the audio: ${shown}`);
    assert.ok(Math.abs(beep.stop - beep.start - BEEP_SECONDS) < 0.0001, `the beep lasts 5 ms: ${shown}`);
    await waitFor(() => window.__idle.contexts[0].state === "suspended", null, 3000);
    const hint = await page.evaluate((yellow) => window.__idle.count(yellow), YELLOW);
    assert.ok(hint > 100, "the hint is drawn in yellow with the beep");
  });

  test("the closing screen's colour cycling puts only the cycling text", async () => {
    for (let i = 0; i < 4; i++) {
      await page.keyboard.press(" ");
      await page.waitForTimeout(400);
    }
    await waitFor((grey) => window.__idle.count(grey) > 100000, GREY);
    const counts = await countSecond();
    assert.ok(counts.puts.length >= 5, `${counts.puts.length} puts while the colour cycles`);
    const largest = Math.max(...counts.puts);
    assert.ok(largest < (WIDTH * HEIGHT) / 8, `puts of up to ${largest} pixels`);
    assert.deepEqual(errors, []);
  });
});
