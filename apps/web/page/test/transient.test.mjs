// "Switch on" in headless Chromium: opened by the keyboard beside the line in
// motion, its bounce diagram labelled as vantorel-report --lattice labels
// it, V(t) at the probe's point the report's --transient samples, a sine's
// phasors after each round trip the report's, its controls by keyboard,
// link parameters, axe clean, and what it asks of the browser: one animation
// frame a frame shown (20 a second) while it plays, none paused, hidden or
// out of view; and it is loaded only when first opened.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import AxeBuilder from "@axe-core/playwright";

import { PHONE, STAGE, openPage, report, settle, waitForStage, withBrowser } from "./support.mjs";

const env = withBrowser();

const state = (page) => page.evaluate(() => window.vantorel.features.transient?.switchOn.state());

async function openAt(query, options) {
  const opened = await openPage(env.browser, null, options);
  await opened.page.goto(`${env.site.url}?${query}`, { waitUntil: "commit" });
  await waitForStage(opened.page, STAGE.result);
  return opened;
}

async function waitForRun(page) {
  await page.waitForFunction(() => (window.vantorel.features.transient?.switchOn.state().run ?? null) !== null, undefined, {
    polling: 50,
    timeout: 10000,
  });
}

function reportRun(args) {
  return JSON.parse(report([...args, "--format", "json"])).transient;
}

describe("switch on", () => {
  test("opens by keyboard, loaded only then, its diagram and V(t) the report's", async () => {
    const { page, errors } = await openAt("z0=50&load=25");
    await page.waitForFunction(() => window.vantorel.features.line !== undefined, undefined, { timeout: 10000 });
    // Not loaded before it is opened.
    assert.equal(await page.evaluate(() => window.vantorel.features.transient), undefined);
    const scripts = () => page.evaluate(() => [...document.scripts].map((s) => s.src).filter((s) => s.endsWith("transient.js")).length);
    assert.equal(await scripts(), 0);
    await page.focus("#switch-on-open");
    await page.keyboard.press("Enter");
    await waitForRun(page);
    assert.equal(await page.getAttribute("#switch-on-open", "aria-expanded"), "true");
    assert.equal(await page.locator("#switch-on").isVisible(), true);

    // Settings by keyboard: a step through 100 ohms into 25 ohms, V(t) at point 4.
    await page.focus("#switch-rg");
    await page.keyboard.press("Control+a");
    await page.keyboard.type("100");
    await page.keyboard.press("Tab");
    await page.focus("#switch-point");
    await page.keyboard.press("Home");
    for (let k = 0; k < 4; k++) await page.keyboard.press("ArrowDown");
    await page.waitForFunction(() => {
      const s = window.vantorel.features.transient.switchOn.state();
      return s.point === 4 && s.run.gamma_source > 0.3;
    });
    const expected = reportRun(["--transient", "step", "--rg", "100", "--load", "25"]);
    // The diagram's labels are the report's lattice's, wave for wave.
    const s = await state(page);
    assert.equal(s.until, expected.samples[expected.samples.length - 1].t);
    const folder = mkdtempSync(path.join(os.tmpdir(), "vantorel-lattice-"));
    report(["--transient", "step", "--rg", "100", "--load", "25", "--lattice", path.join(folder, "l.svg")]);
    const svgText = readFileSync(path.join(folder, "l.svg"), "utf8");
    rmSync(folder, { recursive: true });
    const reportLabels = [...svgText.matchAll(/id="(lattice-label-\d+)"[^>]*>([^<]*)</g)].map((m) => [m[1], m[2]]);
    assert.ok(reportLabels.length >= 4);
    assert.deepEqual(s.labels, reportLabels);
    for (const [n, wave] of expected.bounces.entries()) assert.equal(s.labels[n][1], `${wave.voltage >= 0 ? "+" : "-"}${Math.abs(wave.voltage).toPrecision(4).replace(/\.?0+$/, "")} V`);

    // Step one echo by keyboard to the end: V(t) at the point is the report's samples.
    await page.focus("#switch-echo");
    for (let i = 0; i < Math.ceil(s.until) + 1; i++) await page.keyboard.press("Enter");
    const end = await state(page);
    assert.equal(end.playing, false);
    assert.equal(end.t, end.until);
    assert.equal(end.plotted.length, expected.samples.length);
    for (const [i, [t, v]] of end.plotted.entries()) {
      assert.ok(Math.abs(t - expected.samples[i].t) < 1e-9);
      assert.ok(Math.abs(v - expected.samples[i].v[4]) < 1e-11, `t ${t}: ${v} against ${expected.samples[i].v[4]}`);
    }
    assert.match(await page.textContent("#switch-status"), /V at point 4 is /);
    assert.deepEqual(errors, []);
  });

  test("a link's sine with a capacitor: the phasors of each round trip turn into the steady state", async () => {
    const { page, errors } = await openAt("z0=50&load=25&switch=sine&rg=150&load-c=0.3");
    await waitForRun(page);
    const s = await state(page);
    const expected = reportRun(["--transient", "sine", "--rg", "150", "--load", "25", "--load-c", "0.3"]);
    assert.equal(s.run.phasors.length, expected.phasors.length);
    for (const [n, trip] of expected.phasors.entries()) {
      for (let k = 0; k < 9; k++) {
        assert.ok(Math.abs(s.run.phasors[n][k][0] - trip[k].re) < 1e-11 && Math.abs(s.run.phasors[n][k][1] - trip[k].im) < 1e-11);
      }
    }
    for (let k = 0; k < 9; k++) assert.ok(Math.abs(s.run.steady[k][0] - expected.steady_state[k].re) < 1e-11);
    // The arrows drawn after the last round trip stand on the steady state's.
    await page.click("#switch-play"); // pause
    await page.focus("#switch-echo");
    for (let i = 0; i < Math.ceil(s.run.until) + 1; i++) await page.keyboard.press("Enter");
    const ends = await page.evaluate(() =>
      [0, 4, 8].map((k) => ["phasor", "steady"].map((w) => {
        const n = document.getElementById(`switch-${w}-${k}`);
        return [Number(n.getAttribute("x2")), Number(n.getAttribute("y2"))];
      }))
    );
    for (const [now, steady] of ends) assert.ok(Math.hypot(now[0] - steady[0], now[1] - steady[1]) < 0.05, JSON.stringify(ends));
    // Copy link carries the view's settings.
    const link = await page.evaluate(() => {
      const { analysis, screen } = window.vantorel.features.core.panel.current();
      return window.vantorel.features.core.links.linkFor(analysis, screen);
    });
    const params = new URL(link).searchParams;
    assert.equal(params.get("switch"), "sine");
    assert.equal(params.get("rg"), "150");
    assert.equal(params.get("load-c"), "0.3");
    const axe = await new AxeBuilder({ page }).include("#switch-on").analyze();
    const bad = axe.violations.filter((v) => v.impact === "serious" || v.impact === "critical");
    assert.deepEqual(bad.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`), []);
    assert.deepEqual(errors, []);
  });

  test("asks for a frame a frame shown while playing, and none paused, hidden or out of view", async () => {
    const { page, errors } = await openAt("z0=50&load=open&switch=step&rg=100&width=1");
    await waitForRun(page);
    await page.locator("#switch-on").scrollIntoViewIfNeeded();
    // The view's own asks, beside the page's (the line in motion asks for its own).
    const asked = () => page.evaluate(() => window.vantorel.features.transient.switchOn.state().requested);
    // Playing: it moves, and asks for about one animation frame per frame
    // shown (20 a second), not one at every refresh.
    await settle(page, () => window.vantorel.features.transient.switchOn.state().t, undefined, (t) => t > 0.3);
    let before = await asked();
    let since = Date.now();
    await page.waitForTimeout(1000);
    const rate = (((await asked()) - before) * 1000) / (Date.now() - since);
    assert.ok(rate > 5 && rate <= 21, `${rate.toFixed(1)} animation frames a second while playing`);
    // Paused: none.
    await page.click("#switch-play");
    assert.equal(await page.getAttribute("#switch-play", "aria-pressed"), "false");
    const t = (await state(page)).t;
    before = await asked();
    await page.waitForTimeout(600);
    assert.equal((await asked()) - before, 0);
    assert.equal((await state(page)).t, t);
    // Playing but scrolled out of view (the page at its top, the view far
    // below the program's canvas): none.
    await page.click("#switch-play");
    await page.evaluate(() => window.scrollTo(0, 0));
    const out = await settle(page, () => !window.vantorel.features.transient.switchOn.state().waiting, undefined, (idle) => idle, 3000);
    assert.equal(out, true, "still waiting for a frame out of view");
    before = await asked();
    await page.waitForTimeout(600);
    assert.equal((await asked()) - before, 0, "asked for frames out of view");
    // Hidden: none.
    await page.locator("#switch-on").scrollIntoViewIfNeeded();
    await page.evaluate(() => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    before = await asked();
    await page.waitForTimeout(600);
    assert.equal((await asked()) - before, 0, "asked for frames while hidden");
    assert.deepEqual(errors, []);
  });

  test("bad settings are said in one line and change nothing", async () => {
    const { page } = await openAt("z0=50&load=75&switch=step");
    await waitForRun(page);
    const before = (await state(page)).run;
    await page.fill("#switch-rg", "-3");
    await page.dispatchEvent("#switch-rg", "change");
    await settle(page, () => document.getElementById("switch-problem").textContent, undefined, (t) => t !== "");
    assert.match(await page.textContent("#switch-problem"), /Rg is a resistance/);
    assert.deepEqual((await state(page)).run, before);
    await page.fill("#switch-rg", "50");
    await page.fill("#switch-load", "open");
    await page.selectOption("#switch-element", "c");
    await settle(page, () => document.getElementById("switch-problem").textContent, undefined, (t) => t !== "");
    assert.match(await page.textContent("#switch-problem"), /in series with an open/);
  });

  test("a bounce exercise from a worksheet's link: checked, its slips named", async () => {
    const folder = mkdtempSync(path.join(os.tmpdir(), "vantorel-bounce-"));
    report(["--worksheet", folder, "--problems", "1", "--kinds", "bounce", "--seed", "4", "--page", env.site.url]);
    const [problem] = JSON.parse(readFileSync(path.join(folder, "answers.json"), "utf8"));
    const link = /href="([^"]*exercise=bounce[^"]*)"/.exec(readFileSync(path.join(folder, "worksheet.html"), "utf8"))[1];
    rmSync(folder, { recursive: true });
    const { page, errors } = await openPage(env.browser, link.replace(/&amp;/g, "&"));
    await page.waitForSelector("#exercise[data-ready]");
    assert.equal(await page.textContent("#exercise-statement"), problem.statement);
    const a = problem.answers;
    const fill = async (entries) => {
      for (const [name, value] of Object.entries(entries)) await page.fill(`input[data-step="${name}"]`, String(value));
      await page.click("#exercise-check");
      await page.waitForFunction(() => document.getElementById("exercise-status").textContent !== "");
      return page.evaluate(() =>
        Object.fromEntries(
          [...document.querySelectorAll("#exercise input[data-step]")].map((i) => [
            i.dataset.step,
            { invalid: i.getAttribute("aria-invalid"), message: document.getElementById(i.getAttribute("aria-describedby")).textContent },
          ])
        )
      );
    };
    const right = await fill(Object.fromEntries(Object.entries(a).map(([k, v]) => [k, Number(v.toPrecision(6))])));
    for (const [name, verdict] of Object.entries(right)) assert.equal(verdict.invalid, "false", `${name}: ${verdict.message}`);
    // Γ of the wrong end, and the current's sign.
    const slips = await fill({ gamma_load: a.gamma_source, i_at: (1000 * 2 * a.v_launch) / problem.z0_ohms - a.i_at });
    assert.match(slips.gamma_load.message, /other end/);
    assert.equal(slips.gamma_load.invalid, "true");
    assert.match(slips.i_at.message, /current.s sign/);
    assert.deepEqual(errors, []);
  });

  test("on a phone the figures keep their text and scroll sideways in their box", async () => {
    const { page, errors } = await openAt("z0=50&load=25&switch=step&rg=100", PHONE);
    await waitForRun(page);
    const sizes = await page.evaluate(() => ({
      page: document.documentElement.scrollWidth,
      room: window.innerWidth,
      lattice: document.getElementById("switch-lattice").getBoundingClientRect().width,
      box: document.getElementById("switch-figures").clientWidth,
    }));
    assert.ok(sizes.page <= sizes.room, `the page is ${sizes.page} px wide in ${sizes.room}`);
    assert.ok(sizes.lattice >= 640 && sizes.box < 640, JSON.stringify(sizes));
    const axe = await new AxeBuilder({ page }).include("#switch-on").analyze();
    assert.deepEqual(axe.violations.filter((v) => v.impact === "serious" || v.impact === "critical").map((v) => v.id), []);
    assert.deepEqual(errors, []);
  });
});
