// The line in motion under the canvas and the panel's "I measured..." form:
// the view plays, pauses, steps and asks for no animation frame while paused,
// hidden or out of view; it shows nothing moving until a whole period is
// there, pauses at the closing screen and goes at the end; with reduced
// motion it starts paused; its text keeps its size on a phone and every
// figure's text and lines their contrast; the form opens result screen 1 of
// the measured line, equal to the headless host's.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  PHONE,
  SITE,
  STAGE,
  expectScreen,
  loadReferences,
  launchBrowser,
  openPage,
  referenceScreens,
  startServer,
  toClosing,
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
// Records when the program first showed a result screen. Counts too, by the
// script that asked for them, the timer, animation frame and observer
// callbacks that run (window.__ran: script file name to count).
function countFrames() {
  window.__frames = 0;
  window.__ran = {};
  // The script calling the page's timers or observers: the first file named
  // on the stack (this counter itself has none).
  const caller = () => /\/([\w.-]+\.js):\d+:\d+/.exec(new Error().stack ?? "")?.[1] ?? "?";
  const counted = (fn) => {
    if (typeof fn !== "function") return fn;
    const by = caller();
    return function (...args) {
      window.__ran[by] = (window.__ran[by] ?? 0) + 1;
      return fn.apply(this, args);
    };
  };
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (fn) => {
    window.__frames++;
    return request(counted(fn));
  };
  for (const name of ["setTimeout", "setInterval"]) {
    const own = window[name].bind(window);
    window[name] = (fn, ...rest) => own(counted(fn), ...rest);
  }
  for (const name of ["ResizeObserver", "IntersectionObserver", "MutationObserver"]) {
    const Own = window[name];
    window[name] = class extends Own {
      constructor(fn, ...rest) {
        super(counted(fn), ...rest);
      }
    };
  }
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
  document.addEventListener("DOMContentLoaded", () => {
    new MutationObserver(() => {
      if (window.__resultAt === undefined && document.body.dataset.stage === "4") window.__resultAt = performance.now();
    }).observe(document.body, { attributes: true, attributeFilter: ["data-stage"] });
  });
}

const state = (page) => page.evaluate(() => window.vantorel.features.line.animation.state());
const framesAsked = (page) => page.evaluate(() => window.__frames);

async function waitForShown(page) {
  await page.waitForFunction(() => window.vantorel?.features.line?.animation.state().frame >= 0, undefined, {
    polling: 50,
    timeout: FRAMES_WAIT_MS,
  });
}

async function openLine(options, query = "z0=50&load=100+j50") {
  const opened = await openPage(browser, null, options);
  await opened.page.addInitScript(countFrames);
  await opened.page.goto(`${server.url}?${query}`, { waitUntil: "commit" });
  await waitForStage(opened.page, STAGE.result);
  await waitForShown(opened.page);
  await opened.page.locator("#animation-figure").scrollIntoViewIfNeeded();
  return opened;
}

// Frames asked for and the frames shown over a short while; with done, until
// done(seen) holds instead, for at most FRAMES_WAIT_MS: a busy machine draws
// fewer frames in the while, but no fewer in the end.
async function watch(page, done) {
  const before = await framesAsked(page);
  const shown = new Set();
  const end = Date.now() + (done ? FRAMES_WAIT_MS : WATCH_MS);
  let seen;
  do {
    shown.add((await state(page)).frame);
    seen = { asked: (await framesAsked(page)) - before, shown: shown.size };
    if (done?.(seen)) break;
    await page.waitForTimeout(40);
  } while (Date.now() < end);
  return { ...seen, asked: (await framesAsked(page)) - before };
}

// Playing: more than five frames asked for (and more than three shown).
const asksFrames = (seen) => seen.asked > 5;
const moves = (seen) => seen.asked > 5 && seen.shown > 3;

// Waits until the figure asks for animation frames, or asks for none.
async function waitForMoving(page, on) {
  await page.waitForFunction((want) => window.vantorel?.features.line?.animation.state().requested === want, on, {
    polling: 50,
    timeout: FRAMES_WAIT_MS,
  });
}

// WCAG 2's contrast of two "#rrggbb" or [r, g, b] colours, in the page.
function contrastHelpers() {
  const channels = (c) =>
    Array.isArray(c) ? c : [1, 3, 5].map((i) => parseInt(c.slice(i, i + 2), 16));
  const luminance = (c) => {
    const [r, g, b] = channels(c).map((v) => {
      const s = v / 255;
      return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  window.__contrast = (a, b) => {
    const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (hi + 0.05) / (lo + 0.05);
  };
}

describe("the line in motion", () => {
  test("plays, pauses, steps, and asks for no frame while paused, hidden or out of view", async () => {
    const { context, page, errors } = await openLine();
    assert.equal(await page.locator("#animation").isVisible(), true);
    assert.equal((await state(page)).count, 48);
    await waitForMoving(page, true);
    let seen = await watch(page, moves);
    assert.ok(moves(seen), `playing: ${JSON.stringify(seen)}`);
    // Between the figure's frames (24 a second at 1 x) it sleeps: about one
    // animation frame asked for each, not one at every display refresh.
    const askedBefore = await framesAsked(page);
    const since = Date.now();
    await page.waitForTimeout(1000);
    const rate = (((await framesAsked(page)) - askedBefore) * 1000) / (Date.now() - since);
    assert.ok(rate <= 36, `${rate.toFixed(1)} animation frames asked for a second`);

    await page.click("#animation-play");
    assert.equal(await page.getAttribute("#animation-play", "aria-pressed"), "false");
    assert.equal((await state(page)).requested, false);
    const paused = (await state(page)).frame;
    seen = await watch(page);
    assert.deepEqual(seen, { asked: 0, shown: 1 });
    assert.equal((await state(page)).frame, paused);
    // Paused, nothing of the line's runs: no timer, animation frame or
    // observer callback of its scripts, while the program's own sleeps at its
    // page prompt (the core's timers) go on.
    const ranBefore = await page.evaluate(() => ({ ...window.__ran }));
    await page.waitForTimeout(1000);
    const ran = await page.evaluate((before) => {
      const since = {};
      for (const [file, n] of Object.entries(window.__ran)) if (n > (before[file] ?? 0)) since[file] = n - (before[file] ?? 0);
      return since;
    }, ranBefore);
    assert.ok((ran["core.js"] ?? 0) > 3, `the program sleeps on at its page prompt: ${JSON.stringify(ran)}`);
    assert.deepEqual(Object.keys(ran).filter((file) => file.startsWith("line")), [], `paused, the line's scripts ran: ${JSON.stringify(ran)}`);

    await page.click("#animation-step");
    assert.equal((await state(page)).frame, (paused + 1) % 48);
    assert.equal((await state(page)).playing, false);
    // The wave shown is the program's own total voltage turned by the frame's
    // time: its height at each position is Re{V total e^(j 2 pi f / 48)}, with
    // V total from the analysis the panel holds, at the figure's x of the
    // position and its voltage axis.
    const drawn = await page.evaluate(() => ({
      frame: window.vantorel.features.line.animation.state().frame,
      marks: window.vantorel.features.line.animation.marks(),
      vTotal: window.vantorel.features.core.panel.current().analysis.rows.v_total,
    }));
    const points = drawn.marks.frame.find((m) => m.id === "v-total").p;
    for (let k = 0; k < 9; k++) {
      const [magnitude, angle] = drawn.vTotal[k];
      const height = magnitude * Math.cos(((angle + (360 * drawn.frame) / 48) * Math.PI) / 180);
      const at = points.findIndex((v, i) => i % 2 === 0 && v === drawn.marks.x[k]);
      assert.ok(at >= 0, `position ${k} is among the points`);
      const y = drawn.marks.voltage_y - height;
      assert.ok(Math.abs(points[at + 1] - y) < 0.02, `position ${k}: ${points[at + 1]} against ${y}`);
    }
    // The canvas shown holds the still marks under the moving ones: where the
    // still canvas has a mark, the shown one is not background either.
    const lost = await page.evaluate(() => {
      const read = (id) => {
        const canvas = document.getElementById(id);
        return canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      };
      const still = read("animation-still");
      const shown = read("animation-canvas");
      const background = [0, 1, 2].map((i) => parseInt(window.vantorel.features.line.animation.marks().background.slice(1 + 2 * i, 3 + 2 * i), 16));
      const isBackground = (data, i) => [0, 1, 2].every((c) => Math.abs(data[i + c] - background[c]) < 24);
      let marked = 0;
      let missing = 0;
      for (let i = 0; i < still.length; i += 4) {
        if (isBackground(still, i)) continue;
        marked++;
        if (isBackground(shown, i)) missing++;
      }
      return { marked, missing };
    });
    assert.ok(lost.marked > 1000 && lost.missing < lost.marked / 100, `still marks lost from the shown canvas: ${JSON.stringify(lost)}`);
    // The shown frame is the figure's moving part: nine phasors over the waves.
    const ids = drawn.marks.frame.map((m) => m.id);
    assert.equal(ids.filter((id) => /^phasor-\d$/.test(id ?? "")).length, 9);
    assert.ok(ids.includes("v-reflected"));

    await page.click("#animation-play");
    await page.selectOption("#animation-speed", "2");
    seen = await watch(page, asksFrames);
    assert.ok(asksFrames(seen), `playing again: ${JSON.stringify(seen)}`);

    await page.evaluate(() => window.__setHidden(true));
    assert.equal((await state(page)).requested, false);
    seen = await watch(page);
    assert.equal(seen.asked, 0, "hidden: no animation frame asked for");
    await page.evaluate(() => window.__setHidden(false));
    seen = await watch(page, asksFrames);
    assert.ok(asksFrames(seen), `visible again: ${JSON.stringify(seen)}`);

    // Scrolled out of view, it asks for no frame; back in view, it plays on.
    await page.evaluate(() => {
      document.body.style.paddingBottom = "3000px";
      window.scrollTo(0, document.body.scrollHeight);
    });
    await waitForMoving(page, false);
    seen = await watch(page);
    assert.equal(seen.asked, 0, "out of view: no animation frame asked for");
    await page.locator("#animation-figure").scrollIntoViewIfNeeded();
    await waitForMoving(page, true);

    // Back at the questions the line is gone, and so is the view.
    await page.focus("#screen");
    await toClosing(page, 1);
    await page.keyboard.press("y");
    await waitForStage(page, STAGE.questions);
    await page.waitForFunction(() => document.getElementById("animation").hidden, undefined, { timeout: 5000 });
    assert.equal((await state(page)).requested, false);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("shows a whole period from its first frame, pauses at the closing screen and goes at the end", async () => {
    // A link straight to screen 4: the program pages through screens 1 to 3 at once.
    const { context, page, errors } = await openLine(undefined, "z0=50&load=100+j50&screen=4");
    await waitForStage(page, STAGE.result, 4);
    let s = await state(page);
    assert.deepEqual(s.firstShown.available, 48, "every frame was there when the first was shown");
    assert.equal(s.received, 48);
    const delay = await page.evaluate(() => window.vantorel.features.line.animation.state().firstShown.at - window.__resultAt);
    console.log(`first frame ${Number.isFinite(delay) ? delay.toFixed(0) + " ms" : "shown"} after the first result screen`);
    await waitForMoving(page, true);
    await page.focus("#screen");
    await page.keyboard.press("Space");
    await waitForStage(page, STAGE.closing);
    await waitForMoving(page, false);
    s = await state(page);
    assert.equal(s.closing, true);
    assert.equal(s.received, 48, "the whole period stays");
    assert.deepEqual(await watch(page), { asked: 0, shown: 1 });
    assert.equal(await page.locator("#animation").isVisible(), true);
    // Any other key ends the program, and the figure goes with it.
    await page.keyboard.press("n");
    await page.waitForFunction(() => document.body.dataset.state === "ended", undefined, { timeout: 5000 });
    await page.waitForFunction(() => document.getElementById("animation").hidden, undefined, { timeout: 5000 });
    assert.deepEqual(await watch(page), { asked: 0, shown: 1 });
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
    assert.ok(asksFrames(await watch(page, asksFrames)));
    assert.deepEqual(errors, []);
    await context.close();
  });

  // Every text at least 11 CSS px at a phone's width, measured by the canvas
  // as drawn: inside the figure and clear of every other text.
  for (const width of [390, 360]) {
    test(`its text stays 11 CSS px or more, apart and inside, at ${width} px`, async () => {
      const { context, page, errors } = await openLine({ ...PHONE, viewport: { width, height: 800 } });
      const found = await page.evaluate(() => {
        const marks = window.vantorel.features.line.animation.marks();
        const canvas = document.getElementById("animation-still");
        const cssWidth = canvas.getBoundingClientRect().width;
        const context = canvas.getContext("2d");
        context.save();
        context.setTransform(1, 0, 0, 1, 0, 0);
        context.font = `${marks.font}px sans-serif`;
        const boxes = marks.still
          .filter((m) => m.k === "t")
          .map((m) => {
            const w = context.measureText(m.s);
            const left = m.a === "start" ? m.p[0] : m.a === "middle" ? m.p[0] - w.width / 2 : m.p[0] - w.width;
            return { s: m.s, x0: left, x1: left + w.width, y0: m.p[1] - w.actualBoundingBoxAscent, y1: m.p[1] + w.actualBoundingBoxDescent };
          });
        context.restore();
        return { px: (marks.font * cssWidth) / marks.width, boxes, width: marks.width, height: marks.height };
      });
      assert.ok(found.px >= 11, `text is ${found.px.toFixed(2)} CSS px`);
      for (const [i, a] of found.boxes.entries()) {
        assert.ok(a.x0 >= 0 && a.x1 <= found.width && a.y0 >= 0 && a.y1 <= found.height, `${a.s} is inside`);
        for (const b of found.boxes.slice(i + 1)) {
          const apart = a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
          assert.ok(apart, `"${a.s}" meets "${b.s}"`);
        }
      }
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test("every text and line of the figures stands 4.5:1 against what it is drawn on", async () => {
    const { context, page, errors } = await openLine({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 2 });
    await page.evaluate(contrastHelpers);
    await page.click("#animation-play");
    // The line in motion: each text as drawn on the canvas (the pixel inside
    // its box that stands out most from the background is its colour), and
    // every line's colour.
    const line = await page.evaluate(() => {
      const marks = window.vantorel.features.line.animation.marks();
      const canvas = document.getElementById("animation-still");
      const context = canvas.getContext("2d");
      const scale = canvas.width / marks.width;
      context.font = `${marks.font}px sans-serif`;
      const low = [];
      for (const m of marks.still.filter((x) => x.k === "t")) {
        const w = context.measureText(m.s).width;
        const left = m.a === "start" ? m.p[0] : m.a === "middle" ? m.p[0] - w / 2 : m.p[0] - w;
        const x = Math.floor(left * scale);
        const y = Math.floor((m.p[1] - marks.font * 0.75) * scale);
        const data = context.getImageData(x, y, Math.ceil(w * scale), Math.ceil(marks.font * scale)).data;
        let best = 0;
        let colour = null;
        for (let i = 0; i < data.length; i += 4) {
          const c = window.__contrast([data[i], data[i + 1], data[i + 2]], marks.background);
          if (c > best) [best, colour] = [c, [data[i], data[i + 1], data[i + 2]]];
        }
        const declared = [1, 3, 5].map((i) => parseInt(m.c.slice(i, i + 2), 16));
        const same = colour !== null && colour.every((v, i) => Math.abs(v - declared[i]) <= 2);
        if (best < 4.5 || !same) low.push(`${m.s}: ${best.toFixed(2)} in ${colour}, drawn as ${m.c}`);
      }
      for (const m of [...marks.still, ...marks.frame]) {
        const c = window.__contrast(m.c, marks.background);
        if (c < 4.5) low.push(`${m.id ?? m.k} ${m.c}: ${c.toFixed(2)}`);
      }
      return low;
    });
    assert.deepEqual(line, []);
    // The Smith chart as the page shows it: every text's fill and every
    // line's stroke, as the browser resolves them, against its background.
    const chart = await page.evaluate(() => {
      const src = document.querySelector("#panel-chart img").src;
      const box = document.createElement("div");
      box.innerHTML = decodeURIComponent(src.slice(src.indexOf(",") + 1));
      document.body.appendChild(box);
      const background = box.querySelector("rect").getAttribute("fill");
      const low = [];
      const rgb = (text) => text.match(/\d+/g).slice(0, 3).map(Number);
      for (const element of box.querySelectorAll("svg *")) {
        const style = getComputedStyle(element);
        // A text by its fill, a filled mark by its fill (its stroke is a
        // halo against the lines under it), any other line by its stroke.
        const tag = element.tagName;
        if (tag === "g" || tag === "rect" || tag === "title" || tag === "desc") continue;
        const open = tag === "line" || tag === "polyline" || style.fill === "none";
        const paints = [tag === "text" || !open ? style.fill : style.stroke];
        for (const paint of paints) {
          if (!paint.startsWith("rgb")) continue;
          const c = window.__contrast(rgb(paint), background);
          if (c < 4.5) low.push(`${element.tagName}#${element.id} ${paint}: ${c.toFixed(2)}`);
        }
      }
      box.remove();
      return low;
    });
    assert.deepEqual(chart, []);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe("I measured...", () => {
  // Z = Z0 (1 - jSt) / (S - jt), t = tan(360 D): 33.74 - j24.07 ohms for
  // VSWR 2 with the minimum 0.1 wavelengths from a 50-ohm line's load. The
  // link carries the exact load; the screens show the nearest the questions
  // take (shown), and the linked page says so. A minimum at 0.5 is one at 0.
  // Near total reflection the exact figures keep the measured VSWR.
  const CASES = [
    { vswr: "2", vmin: "0.1", load: /^33\.7435\d*-j24\.0690\d*$/, shown: "34-j24", vswrShown: "2.0000" },
    { vswr: "inf", vmin: "0.25", load: /^open$/, vswrShown: "infinite" },
    { vswr: "2", vmin: "0.5", ref: "0", load: /^25\+j0$/, vswrShown: "2.0000" },
    { vswr: "1e6", vmin: "0.1", load: /^7\.639\d*e-05-j36\.327\d*$/, shown: "1-j36", vswrShown: /^(999999\.9\d*|1000000\.0\d*)$/ },
    { vswr: "inf", vmin: "0.1", load: /^0-j36\.327\d*$/, shown: "1-j36", vswrShown: "infinite" },
  ];
  for (const c of CASES) {
    test(`VSWR ${c.vswr}, minimum ${c.vmin}: screen 1 of ${c.shown ?? c.load.source}`, async () => {
      const { context, page, errors } = await openPage(browser, server.url);
      await waitForTitle(page);
      await page.fill("#measured-z0", "50");
      await page.fill("#measured-vswr", c.vswr);
      await page.fill("#measured-vmin", c.vmin);
      await page.click("#measured-open");
      await page.waitForURL((url) => c.load.test(url.searchParams.get("load")), { timeout: 10000 });
      assert.equal(new URL(page.url()).searchParams.get("z0"), "50");
      // The headless host's screens of the same measurement, through the report's own slotted line.
      await loadReferences(page, referenceScreens(["--z0", "50", "--vswr", c.vswr, "--vmin", c.ref ?? c.vmin]), "measured");
      await waitForStage(page, STAGE.result, 1);
      await expectScreen(page, "measured-1");
      const notice = await page.evaluate(() => (document.getElementById("notice").hidden ? "" : document.getElementById("notice").textContent));
      if (c.shown) assert.ok(notice.includes(`the program's screens show ${c.shown} ohms, the nearest load`), notice);
      else assert.equal(notice, "");
      const vswr = await page.textContent('[data-fact="VSWR"]');
      if (typeof c.vswrShown === "string") assert.equal(vswr, c.vswrShown);
      else assert.match(vswr, c.vswrShown);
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
