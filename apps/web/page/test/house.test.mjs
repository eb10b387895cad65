// The page's house: a whole lesson on a phone, every view of it, works, and
// what the phone fetched for it stays within the site's gzip budgets; the
// page leaves one global of its own; a feature runs only once the features
// it imports are in, and a build refuses a feature that reaches into another
// folder past its index.js.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

import { PHONE, SITE, STAGE, STAGE_WAIT_MS, launchBrowser, startServer, waitForStage, waitForTitle } from "./support.mjs";

const HERE = path.dirname(fileURLToPath(import.meta.url));
const BUNDLER = path.resolve(HERE, "../../bundle_feature.mjs");
// The names module the build wrote beside the site, which the bundler hands
// the core.
const NAMES_MODULE = path.join(path.dirname(SITE), "page-names", "names.js");

// Everything a phone fetches in a full lesson, the service worker's copies
// too; the first load up to the title; what the first result screen adds.
const SITE_BUDGET_BYTES = 150 * 1000;
const TITLE_BUDGET_BYTES = 60 * 1000;
const FIRST_RESULT_BUDGET_BYTES = 90 * 1000;

let browser;
let server;
before(async () => {
  // Served as a web server does, so that the service worker's copies of
  // what the page already has are answered "not modified".
  server = await startServer(SITE, { revalidate: true });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const gzipped = new Map();
function gzipSize(file) {
  if (!gzipped.has(file)) gzipped.set(file, gzipSync(readFileSync(path.join(SITE, file)), { level: 9 }).length);
  return gzipped.get(file);
}

// The page's own globals: those it made, named vantorel*.
const ownGlobals = (page) => page.evaluate(() => Object.getOwnPropertyNames(window).filter((name) => /^vantorel/i.test(name)));

async function tapKeys(page, codes) {
  for (const code of codes) await page.tap(`#keypad button[data-code="${code}"]`);
}

describe("the page's house", () => {
  test("a full lesson on a phone: every view works, one global, and the fetches within the budgets", async (t) => {
    const context = await browser.newContext(PHONE);
    const network = []; // what came over the network, from the page or its worker: { file, by }
    const asked = []; // what the page asked for, from wherever it came: { file, phase }
    let phase = "title";
    context.on("requestfinished", async (request) => {
      const url = new URL(request.url());
      if (!url.protocol.startsWith("http")) return;
      const file = url.pathname.slice(1) || "index.html";
      const response = await request.response();
      const by = request.serviceWorker() ? "worker" : "page";
      if (by === "page") asked.push({ file, phase });
      // A file kept and asked for again ("not modified") brings no body.
      const { responseBodySize } = await request.sizes();
      const revalidated = "if-none-match" in (await request.allHeaders()) && responseBodySize === 0;
      if (response?.status() === 200 && !response.fromServiceWorker() && !revalidated) network.push({ file, by });
    });
    const page = await context.newPage();
    const problems = [];
    page.on("pageerror", (error) => problems.push(error.message));
    page.on("console", (message) => {
      if (message.type() === "error" || message.type() === "warning") problems.push(message.text());
    });

    // The title, then the questions answered from the key pad: Z0 as it
    // is, a load of 60 − j80 ohms; its first result screen.
    await page.goto(server.url, { waitUntil: "commit" });
    await waitForTitle(page);
    phase = "result";
    await tapKeys(page, ["Space"]);
    await waitForStage(page, STAGE.questions);
    await tapKeys(page, ["KeyN", "KeyY", "KeyU", "Digit6", "Digit0", "Enter", "Minus", "Digit8", "Digit0", "Enter"]);
    await waitForStage(page, STAGE.result, 1);
    // The line in motion, the probe and the chart come with it.
    await page.waitForFunction(
      () =>
        !document.getElementById("animation").hidden &&
        !document.getElementById("probe").hidden &&
        document.getElementById("line-probe") !== null &&
        document.getElementById("smith-probe") !== null &&
        document.querySelector("#panel-chart img")?.complete,
      undefined,
      { timeout: STAGE_WAIT_MS }
    );
    phase = "lesson";

    // The four result screens, the panel telling each.
    for (let n = 2; n <= 4; n++) {
      await tapKeys(page, ["Space"]);
      await waitForStage(page, STAGE.result, n);
      assert.match(await page.textContent("#panel-now"), new RegExp(`^Screen ${n} of 4`));
    }
    assert.match(await page.textContent('[data-fact="Line"]'), /Z0 = 50 Ω, load 60 − j80 Ω/);
    // The line moves: frames follow one another.
    const frames = new Set();
    for (let i = 0; i < 10 && frames.size < 2; i++) {
      frames.add(await page.evaluate(() => window.vantorel.features.line.animation.state().frame));
      await page.waitForTimeout(100);
    }
    assert.ok(frames.size >= 2, "the line in motion moves");

    // The probe, tapped on its track at 0.3 of its length: 0.7 of a
    // wavelength from the load, which is at the right.
    await page.locator("#probe-slider").scrollIntoViewIfNeeded();
    const track = await page.locator("#probe-slider").boundingBox();
    await page.touchscreen.tap(track.x + track.width * 0.3, track.y + track.height / 2);
    await page.waitForFunction(() => Math.abs(Number(document.getElementById("probe-slider").getAttribute("aria-valuenow")) - 0.7) < 0.02);
    assert.match(await page.textContent("#probe-readout"), /Distance from the load/);

    // The match, on the chart's panel and on the moving line.
    await page.selectOption("#match-method", "stub");
    await page.waitForFunction(() => document.querySelector("#match-steps p") !== null && document.getElementById("animation-stub") !== null);
    // Switch on: the line switched on, its run worked out.
    await page.tap("#switch-on-open");
    await page.waitForFunction(() => (window.vantorel.features.transient?.switchOn.state().run ?? null) !== null);
    assert.equal(await page.locator("#switch-on").isVisible(), true);
    // "Copy link" carries the match, Switch on and the probe.
    await page.tap("#copy-link");
    await page.waitForFunction(() => /match=stub/.test(document.getElementById("link-status").textContent));
    const copied = new URL((await page.textContent("#link-status")).replace(/^Link( copied)?: /, "")).searchParams;
    assert.deepEqual(
      ["z0", "load", "screen", "match", "solution", "at"].map((name) => copied.get(name)),
      ["50", "60-j80", "4", "stub", "1", "0.7"]
    );
    assert.ok(copied.has("switch"), "the link opens Switch on too");
    assert.deepEqual(await ownGlobals(page), ["vantorel"]);

    // The "I measured..." form opens the line it finds.
    await page.tap("#measured-vswr");
    await page.fill("#measured-vswr", "2");
    await page.fill("#measured-vmin", "0.1");
    await Promise.all([page.waitForURL(/load=/), page.tap("#measured-open")]);
    await waitForStage(page, STAGE.result, 1);
    assert.match(await page.textContent('[data-fact="Line"]'), /Z0 = 50 Ω, load 33\.7/);
    assert.deepEqual(await ownGlobals(page), ["vantorel"]);

    // An exercise, checked.
    await page.goto(`${server.url}?exercise=gamma&z0=50&load=100-j50`);
    await page.waitForSelector("#exercise[data-ready]");
    await page.fill("#exercise input[data-step]", "0.3");
    await page.tap("#exercise-check");
    await page.waitForFunction(() => /steps right/.test(document.getElementById("exercise-status").textContent));
    assert.deepEqual(await ownGlobals(page), ["vantorel"]);

    // The service worker has kept the whole site.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForTimeout(500); // the last responses' events
    assert.deepEqual(problems, []);

    const sum = (list) => list.reduce((total, { file }) => total + gzipSize(file), 0);
    const firstAsked = new Map();
    for (const { file, phase: when } of asked) if (!firstAsked.has(file)) firstAsked.set(file, when);
    const title = [...firstAsked].filter(([, when]) => when === "title").map(([file]) => ({ file }));
    const result = [...firstAsked].filter(([, when]) => when === "result").map(([file]) => ({ file }));
    const total = sum(network);
    console.log(
      `gzip bytes: the whole lesson ${total} (${network.map(({ file, by }) => `${file} by the ${by}`).join(", ")}), to the title ${sum(title)} ` +
        `(${title.map(({ file }) => file).join(", ")}), the first result screen adds ${sum(result)} ` +
        `(${result.map(({ file }) => file).join(", ")})`
    );
    await context.close();
    await t.test("the first load to the title", () => {
      assert.ok(sum(title) <= TITLE_BUDGET_BYTES, `the title takes ${sum(title)} bytes, over ${TITLE_BUDGET_BYTES}`);
    });
    await t.test("what the first result screen adds", () => {
      assert.ok(sum(result) <= FIRST_RESULT_BUDGET_BYTES, `the first result screen adds ${sum(result)} bytes, over ${FIRST_RESULT_BUDGET_BYTES}`);
    });
    await t.test("the whole lesson", () => {
      assert.ok(total <= SITE_BUDGET_BYTES, `the whole lesson fetches ${total} bytes, over ${SITE_BUDGET_BYTES}`);
    });
  });

  // Two features of a fixture built by the site's own bundler: b imports a.
  test("a feature runs once what it imports is in, and another folder is reached through its index.js only", async () => {
    const work = mkdtempSync(path.join(os.tmpdir(), "vantorel-house-"));
    try {
      const sources = path.join(work, "page");
      const site = path.join(work, "site");
      cpSync(SITE, site, { recursive: true });
      const write = (file, text) => {
        mkdirSync(path.dirname(path.join(sources, file)), { recursive: true });
        writeFileSync(path.join(sources, file), text);
      };
      write("a/index.js", 'export const made = [];\nmade.push("a");\n');
      write("b/index.js", 'import { made } from "../a/index.js";\nmade.push("b");\nexport { made };\n');
      write("c/index.js", 'import { made } from "../a/more.js";\nexport { made };\n');
      write("a/more.js", "export const made = [];\n");
      const bundle = (name) => spawnSync(process.execPath, [BUNDLER, "esbuild", path.join(sources, name), path.join(site, `${name}.js`), NAMES_MODULE], { encoding: "utf8" });
      for (const name of ["a", "b"]) assert.equal(bundle(name).status, 0, bundle(name).stderr);
      assert.match(readFileSync(path.join(site, "b.js"), "utf8"), /^vantorel\.define\("b",\["a"\],/);
      const refused = bundle("c");
      assert.notEqual(refused.status, 0);
      assert.match(refused.stderr, /through its index\.js/);

      const fixture = await startServer(site);
      const context = await browser.newContext();
      try {
        const page = await context.newPage();
        await page.goto(fixture.url, { waitUntil: "commit" });
        await waitForTitle(page);
        // b, asked for alone, brings a first.
        const made = await page.evaluate(() => window.vantorel.load("b").then(({ made }) => made));
        assert.deepEqual(made, ["a", "b"]);
        assert.deepEqual(Object.keys(await page.evaluate(() => window.vantorel.features)).sort(), ["a", "b", "core"]);
      } finally {
        await context.close();
        await fixture.close();
      }
    } finally {
      rmSync(work, { recursive: true, force: true });
    }
  });
});
