// What the page's browser tests share: where the site and the reference
// tool are, a browser, the headless host's screens for a line, and ways to
// wait for the program's stages and compare the canvas with a screen.
//
// Needs the built site (VANTOREL_WEB_SITE, default build-web/site), the
// headless host's vantorel-report (VANTOREL_REPORT, default
// build-web-native/apps/report/vantorel-report) and chromium on the PATH.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { accessSync, constants, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

import { decodePng } from "./png.mjs";
import { startServer } from "./static-server.mjs";

export { startServer };

const HERE = path.dirname(fileURLToPath(import.meta.url));
const ROOT = path.resolve(HERE, "../../../..");
export const SITE = path.resolve(process.env.VANTOREL_WEB_SITE ?? path.join(ROOT, "build-web/site"));
export const KEY_ECHO = path.join(path.dirname(SITE), "key-echo");
// The program's one icon, which the page serves as its own.
export const ICON_SVG = path.join(ROOT, "data/vantorel.svg");
export const REPORT = path.resolve(
  process.env.VANTOREL_REPORT ?? path.join(ROOT, "build-web-native/apps/report/vantorel-report")
);

export const WIDTH = 640;
export const HEIGHT = 480;
// The page prompt draws its hint 8.1 s after a screen; screens are compared
// well before that.
export const SCREEN_WAIT_MS = 5000;
export const STAGE_WAIT_MS = 10000;

// The names the page shares with the program, generated from its C++ tables
// beside the site (page-names/names.js).
export const NAMES = await import(pathToFileURL(path.join(path.dirname(SITE), "page-names", "names.js")).href);
// The stages as the page's body tells them (data-stage): STAND_BY as standBy.
export const STAGE = Object.fromEntries(
  Object.entries(NAMES.STAGE).map(([key, value]) => [
    key.toLowerCase().replace(/_(.)/g, (_, c) => c.toUpperCase()),
    String(value),
  ])
);

// The phone of the tests: no keyboard, a touch screen, three device pixels
// to a CSS pixel.
export const PHONE = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  hasTouch: true,
  isMobile: true,
};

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

export function launchBrowser() {
  return chromium.launch({ executablePath: onPath("chromium"), headless: true });
}

// For the tests of a file: a browser and the site on a local server
// (env.browser, env.site), and more folders served as env[name].
export function withBrowser(folders = {}) {
  const env = {};
  before(async () => {
    env.site = await startServer(SITE);
    for (const [name, folder] of Object.entries(folders)) env[name] = await startServer(folder);
    env.browser = await launchBrowser();
  });
  after(async () => {
    await env.browser?.close();
    await env.site?.close();
    for (const name of Object.keys(folders)) await env[name]?.close();
  });
  return env;
}

// vantorel-report's output for a line (args as on its command line).
export function report(args) {
  return execFileSync(REPORT, args, { encoding: "utf8", stdio: ["ignore", "pipe", "inherit"] });
}

// The problems of a worksheet that vantorel-report writes with these
// arguments, each with the search part of its link on the sheet.
export function worksheetProblems(args) {
  const dir = mkdtempSync(path.join(os.tmpdir(), "vantorel-sheet-"));
  try {
    report(["--worksheet", dir, ...args]);
    const problems = JSON.parse(readFileSync(path.join(dir, "answers.json"), "utf8"));
    const sheet = readFileSync(path.join(dir, "worksheet.html"), "utf8");
    const links = [...sheet.matchAll(/href="([^"]*exercise=[^"]*)"/g)].map((m) => m[1].replace(/&amp;/g, "&"));
    assert.equal(links.length, problems.length);
    return problems.map((problem, i) => ({ problem, search: new URL(links[i]).search }));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Result screens 1 to 4 as the headless host draws them for a line, as
// base64 RGBA for the page's probe.
export function referenceScreens(args) {
  const dir = mkdtempSync(path.join(os.tmpdir(), "vantorel-screens-"));
  try {
    report([...args, "--screens", dir]);
    const screens = {};
    for (const n of [1, 2, 3, 4]) {
      const png = decodePng(readFileSync(path.join(dir, `screen-${n}.png`)));
      assert.equal(png.width, WIDTH);
      assert.equal(png.height, HEIGHT);
      screens[n] = Buffer.from(png.rgba).toString("base64");
    }
    return screens;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Installed in the page before its scripts: the canvas's pixels against a
// reference, and every tone started.
function installProbe() {
  window.__probe = {
    references: {},
    tones: [],
    differences(name) {
      const canvas = document.getElementById("screen");
      const actual = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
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
    // How many device pixels of the enlarged copy on show (#view, k x k
    // blocks) differ from the program's canvas; null while the canvas itself
    // is shown.
    viewDifferences() {
      const k = window.vantorel.features.core.view.blocks();
      if (k === 0) return null;
      const screen = document.getElementById("screen");
      const view = document.getElementById("view");
      const actual = view.getContext("2d").getImageData(0, 0, view.width, view.height).data;
      const expected = screen.getContext("2d").getImageData(0, 0, 640, 480).data;
      // Every device pixel of the copy, against the screen pixel it enlarges.
      let count = 0;
      for (let vy = 0; vy < view.height; vy++) {
        for (let vx = 0; vx < view.width; vx++) {
          const at = (vy * view.width + vx) * 4;
          const from = (Math.floor(vy / k) * 640 + Math.floor(vx / k)) * 4;
          if (actual[at] !== expected[from] || actual[at + 1] !== expected[from + 1] || actual[at + 2] !== expected[from + 2]) count++;
        }
      }
      return { k, count };
    },
  };
  if (window.AudioContext) {
    const create = AudioContext.prototype.createOscillator;
    AudioContext.prototype.createOscillator = function () {
      const node = create.call(this);
      const start = node.start;
      node.start = function (...args) {
        window.__probe.tones.push({ hertz: node.frequency.value, at: performance.now() });
        return start.apply(node, args);
      };
      return node;
    };
  }
}

// A page in a fresh context, with the probe and a record of page errors.
export async function openPage(browser, url, options = { viewport: { width: 1280, height: 800 } }) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.addInitScript(installProbe);
  if (url) await page.goto(url, { waitUntil: "commit" });
  return { context, page, errors };
}

// The picture shown is the program's: at a fractional size, the enlarged
// copy on show holds every pixel of the canvas.
export async function expectViewMatches(page) {
  const found = await page.evaluate(() => window.__probe.viewDifferences());
  assert.ok(found === null || found.count === 0, `the shown copy differs in ${found?.count} pixels`);
  return found;
}

export async function loadReferences(page, screens, prefix) {
  for (const n of [1, 2, 3, 4]) {
    await page.evaluate(
      ([name, data]) => {
        window.__probe.references[name] = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
      },
      [`${prefix}-${n}`, screens[n]]
    );
  }
}

// From result screen `from`, pages on with Space through the screens after it
// to the closing screen.
export async function toClosing(page, from) {
  for (let n = from + 1; n <= 4; n++) {
    await page.keyboard.press(" ");
    await waitForStage(page, STAGE.result, n);
  }
  await page.keyboard.press(" ");
  await waitForStage(page, STAGE.closing);
}

// Waits until the program has entered a stage (and result screen).
export async function waitForStage(page, stage, screen) {
  await page.waitForFunction(
    ([want, n]) =>
      document.body.dataset.stage === want && (n === undefined || document.body.dataset.screen === String(n)),
    [stage, screen],
    { polling: 50, timeout: STAGE_WAIT_MS }
  );
}

// Evaluates fn(arg) in the page every 50 ms until done(value) holds, or
// for at most timeout ms; returns the last value, for the caller to assert
// on, so that a failure says what the page showed.
export async function settle(page, fn, arg, done, timeout = STAGE_WAIT_MS) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await page.evaluate(fn, arg);
    if (done(value) || Date.now() > deadline) return value;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The title is up once its background is light grey on the canvas (the key
// echo program's too, when it is ready).
export async function waitForTitle(page) {
  await page.waitForFunction(
    () => {
      if (document.body.dataset.state !== "running") return false;
      const p = document.getElementById("screen").getContext("2d").getImageData(0, 0, 1, 1).data;
      return p[0] === 0xaa && p[1] === 0xaa && p[2] === 0xaa;
    },
    undefined,
    { polling: 50, timeout: STAGE_WAIT_MS }
  );
}

// Waits until the canvas shows a reference screen exactly; on failure keeps
// what the canvas showed as a PNG and says where it first differed.
export async function expectScreen(page, name) {
  const found = await settle(page, (n) => window.__probe.differences(n), name, (f) => f.count === 0, SCREEN_WAIT_MS);
  if (found.count === 0) return;
  const shot = path.join(os.tmpdir(), `vantorel-web-${name}.png`);
  const url = await page.evaluate(() => document.getElementById("screen").toDataURL("image/png"));
  writeFileSync(shot, Buffer.from(url.split(",")[1], "base64"));
  assert.fail(
    `${name}: ${found.count} pixels differ from the headless host's screen, first at ` +
      `(${found.x}, ${found.y}); the canvas is in ${shot}`
  );
}
