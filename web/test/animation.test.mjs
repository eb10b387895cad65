// The line in motion under the canvas and the panel's "I measured..." form:
// the view plays, pauses, steps and asks for no animation frame while paused
// or hidden; with reduced motion it starts paused; the form opens result
// screen 1 of the measured line, equal to the headless host's.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  SITE,
  STAGE,
  expectScreen,
  loadReferences,
  launchBrowser,
  openPage,
  referenceScreens,
  startServer,
  waitForStage,
  waitForTitle,
} from "./support.mjs";

const FRAMES_WAIT_MS = 10000;
const WATCH_MS = 400;

let browser;
let server;

before(async () => {
  server = await startServer(SITE);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// Counts the animation frames the page asks for, and lets a test hide it.
function countFrames() {
  window.__frames = 0;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (fn) => {
    window.__frames++;
    return request(fn);
  };
  let hidden = false;
  Object.defineProperty(document, "hidden", { get: () => hidden, configurable: true });
  Object.defineProperty(document, "visibilityState", {
    get: () => (hidden ? "hidden" : "visible"),
    configurable: true,
  });
  window.__setHidden = (on) => {
    hidden = on;
    document.dispatchEvent(new Event("visibilitychange"));
  };
}

async function openLine(options) {
  const opened = await openPage(browser, null, options);
  await opened.page.addInitScript(countFrames);
  await opened.page.goto(`${server.url}?z0=50&load=100+j50`, { waitUntil: "commit" });
  await waitForStage(opened.page, STAGE.result, 1);
  await opened.page.waitForFunction(
    () => {
      const s = window.vantorelAnimation.state();
      return s.count > 0 && s.received === s.count;
    },
    undefined,
    { polling: 50, timeout: FRAMES_WAIT_MS }
  );
  return opened;
}

const state = (page) => page.evaluate(() => window.vantorelAnimation.state());
const framesAsked = (page) => page.evaluate(() => window.__frames);

// Frames asked for and the frames shown over a short while.
async function watch(page) {
  const before = await framesAsked(page);
  const seen = new Set();
  const end = Date.now() + WATCH_MS;
  while (Date.now() < end) {
    seen.add((await state(page)).frame);
    await page.waitForTimeout(40);
  }
  return { asked: (await framesAsked(page)) - before, shown: seen.size };
}

describe("the line in motion", () => {
  test("plays, pauses, steps, and asks for no frame while paused or hidden", async () => {
    const { context, page, errors } = await openLine();
    assert.equal(await page.locator("#animation").isVisible(), true);
    assert.equal((await state(page)).count, 48);
    assert.equal((await state(page)).playing, true);
    let seen = await watch(page);
    assert.ok(seen.asked > 5 && seen.shown > 3, `playing: ${JSON.stringify(seen)}`);

    await page.click("#animation-play");
    assert.equal(await page.getAttribute("#animation-play", "aria-pressed"), "false");
    assert.equal((await state(page)).requested, false);
    const paused = (await state(page)).frame;
    seen = await watch(page);
    assert.deepEqual(seen, { asked: 0, shown: 1 });
    assert.equal((await state(page)).frame, paused);

    await page.click("#animation-step");
    assert.equal((await state(page)).frame, (paused + 1) % 48);
    assert.equal((await state(page)).playing, false);
    // The wave shown is the program's own total voltage turned by the frame's
    // time: its height at each position is Re{V total e^(j 2 pi f / 48)}, with
    // V total from the analysis the panel holds (position k at x = 110 + 60 k,
    // the axis at y = 222).
    const drawn = await page.evaluate(() => {
      const points = document.querySelector("#animation-moving #v-total").getAttribute("points");
      return {
        frame: window.vantorelAnimation.state().frame,
        points: points.split(" ").map((p) => p.split(",").map(Number)),
        vTotal: window.vantorelPanel.current().analysis.rows.v_total,
      };
    });
    for (let k = 0; k < 9; k++) {
      const [magnitude, angle] = drawn.vTotal[k];
      const height = magnitude * Math.cos(((angle + (360 * drawn.frame) / 48) * Math.PI) / 180);
      const point = drawn.points.find(([x]) => x === 110 + 60 * k);
      assert.ok(Math.abs(point[1] - (222 - height)) < 0.01, `position ${k}: ${point[1]} against ${222 - height}`);
    }
    // The shown frame is the figure's moving part: nine phasors over the waves.
    assert.equal(await page.locator("#animation-moving [id^=phasor-]").count(), 9);
    assert.equal(await page.locator("#animation-moving #v-reflected").count(), 1);

    await page.click("#animation-play");
    await page.selectOption("#animation-speed", "2");
    seen = await watch(page);
    assert.ok(seen.asked > 5, `playing again: ${JSON.stringify(seen)}`);

    await page.evaluate(() => window.__setHidden(true));
    assert.equal((await state(page)).requested, false);
    seen = await watch(page);
    assert.equal(seen.asked, 0, "hidden: no animation frame asked for");
    await page.evaluate(() => window.__setHidden(false));
    seen = await watch(page);
    assert.ok(seen.asked > 5, `visible again: ${JSON.stringify(seen)}`);

    // Back at the questions the line is gone, and so is the view.
    await page.focus("#screen");
    for (let screen = 2; screen <= 4; screen++) {
      await page.keyboard.press("Space");
      await waitForStage(page, STAGE.result, screen);
    }
    await page.keyboard.press("Space");
    await waitForStage(page, STAGE.closing);
    await page.keyboard.press("y");
    await waitForStage(page, STAGE.questions);
    await page.waitForFunction(() => document.getElementById("animation").hidden, undefined, { timeout: 5000 });
    assert.equal((await state(page)).requested, false);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("starts paused where the browser asks for reduced motion", async () => {
    const { context, page, errors } = await openLine({ viewport: { width: 1280, height: 800 }, reducedMotion: "reduce" });
    assert.equal((await state(page)).playing, false);
    assert.equal(await page.getAttribute("#animation-play", "aria-pressed"), "false");
    const seen = await watch(page);
    assert.deepEqual(seen, { asked: 0, shown: 1 });
    assert.equal(await framesAsked(page), 0);
    await page.click("#animation-play");
    assert.ok((await watch(page)).asked > 5);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe("I measured...", () => {
  // Z = Z0 (1 - jSt) / (S - jt), t = tan(360 D): 33.74 - j24.07 ohms for
  // VSWR 2 with the minimum 0.1 wavelengths from a 50-ohm line's load.
  const CASES = [
    { vswr: "2", vmin: "0.1", load: "34-j24" },
    { vswr: "inf", vmin: "0.25", load: "open" },
  ];
  for (const c of CASES) {
    test(`VSWR ${c.vswr}, minimum ${c.vmin}: screen 1 of ${c.load}`, async () => {
      const { context, page, errors } = await openPage(browser, server.url);
      await waitForTitle(page);
      await page.fill("#measured-z0", "50");
      await page.fill("#measured-vswr", c.vswr);
      await page.fill("#measured-vmin", c.vmin);
      await page.click("#measured-open");
      await page.waitForURL((url) => url.searchParams.get("load") === c.load, { timeout: 10000 });
      assert.equal(new URL(page.url()).searchParams.get("z0"), "50");
      // The headless host's screens of the same measurement, through the report's own slotted line.
      await loadReferences(page, referenceScreens(["--z0", "50", "--vswr", c.vswr, "--vmin", c.vmin]), "measured");
      await waitForStage(page, STAGE.result, 1);
      await expectScreen(page, "measured-1");
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test("a measurement out of range is named and opens nothing", async () => {
    const { context, page, errors } = await openPage(browser, server.url);
    await waitForTitle(page);
    const start = page.url();
    for (const [vswr, vmin, words] of [
      ["0.5", "0.1", "VSWR must be 1 or more"],
      ["2", "0.7", "first voltage minimum"],
      ["two", "0.1", "VSWR must be 1 or more"],
    ]) {
      await page.fill("#measured-vswr", vswr);
      await page.fill("#measured-vmin", vmin);
      await page.click("#measured-open");
      await page.waitForFunction((w) => document.getElementById("measured-status").textContent.includes(w), words, {
        timeout: 5000,
      });
    }
    await page.fill("#measured-z0", "50.5");
    await page.click("#measured-open");
    await page.waitForFunction(() => document.getElementById("measured-status").textContent.includes("whole number"));
    assert.equal(page.url(), start);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
