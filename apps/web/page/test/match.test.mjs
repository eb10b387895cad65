// "Match this line": a link's match=stub opens the panel's part with both
// solutions worked out by the model's own code (the figures of
// vantorel-report --match), the Smith chart shows the match, and the moving
// line shows the stub where the solution puts it, the load's standing wave up
// to it and, on the generator's side, a wave whose envelope is flat; the
// method and solution can be changed, and Copy link carries them. The
// program's canvas is left alone. On a phone the part fits the width.
import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { PHONE, STAGE, openPage, report, settle, waitForStage, withBrowser } from "./support.mjs";

const env = withBrowser();
const LINE = "z0=50&load=60-j80";

// The answer shown, once the moving line has the figure of that match.
async function waitForMatch(page, kind) {
  return settle(
    page,
    (want) => {
      // Both parts come with the first result screen.
      if (!window.vantorel?.features.line) return { ready: false };
      const answer = window.vantorel.features.line.match.current();
      const marks = window.vantorel.features.line.animation.marks();
      const state = window.vantorel.features.line.animation.state();
      return {
        answer,
        frame: state.frame,
        match: state.match,
        stub: document.getElementById("animation-stub") !== null,
        section: document.getElementById("animation-section") !== null,
        ready: answer !== null && marks !== null && state.frame >= 0 && (state.match?.kind ?? 0) === want,
      };
    },
    kind,
    (v) => v.ready && (kind === 0 || v.stub || v.section)
  );
}

// A length along the line as the match's table and steps write it: four
// decimals, in [0, 0.5).
function wavelengths(value) {
  return `${(Math.round(value * 1e4) / 1e4 % 0.5).toFixed(4)} λ`;
}

// The envelope's marks on the generator's side of x, top and bottom.
function envelopeBeyond(marks, x) {
  const heights = [];
  for (const id of ["v-envelope", "i-envelope"]) {
    const envelope = marks.still.find((m) => m.id === id);
    for (let i = 0; i < envelope.p.length; i += 2) if (envelope.p[i] < x - 1) heights.push(envelope.p[i + 1]);
    heights.push(NaN); // between the two bands
  }
  return heights;
}

describe("matching the line", () => {
  test("match=stub shows both solutions, the chart's match and the stub on the moving line", async () => {
    const { context, page, errors } = await openPage(env.browser, `${env.site.url}?${LINE}&screen=4&match=stub`);
    try {
      await waitForStage(page, STAGE.result, 4);
      const seen = await waitForMatch(page, 1);
      assert.ok(seen.ready && seen.stub, JSON.stringify(seen));
      assert.equal(await page.locator("#match").isVisible(), true);
      assert.equal(await page.inputValue("#match-method"), "stub");

      // The same steps and figures as vantorel-report --match, both solutions.
      const expected = JSON.parse(report(["--z0", "50", "--load", "60-j80", "--match", "stub", "--format", "json"])).match;
      const steps = await page.locator("#match-steps").innerText();
      for (const [n, s] of expected.solutions.entries()) {
        assert.ok(steps.includes(`Solution ${n + 1}: d = ${wavelengths(s.distance_wavelengths)} from the load`), steps);
        assert.ok(steps.includes(`l = ${wavelengths(s.short_stub_wavelengths)}`), steps);
        assert.ok(steps.includes(`l = ${wavelengths(s.open_stub_wavelengths)}`), steps);
      }
      assert.equal(await page.getAttribute("#match-steps", "aria-live"), "polite");
      // The solutions as the report's table, the steps as its numbered list.
      const text = report(["--z0", "50", "--load", "60-j80", "--match", "stub"]).split("\n");
      const rows = await page.$$eval("#match-table tr", (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
      assert.deepEqual(rows.map((r) => r.join(" ")), text.slice(1, 4).map((line) => line.trim().split(/\s{2,}/).join(" ")));
      const items = await page.$$eval("#match-step-list li", (lis) => lis.map((li) => li.textContent));
      const numbered = text.filter((line) => /^ {2}\d+\. /.test(line)).map((line) => line.replace(/^ {2}\d+\. /, ""));
      assert.deepEqual(items, numbered);
      assert.ok(items.some((step) => step.includes("−j cot 2πl")) && items[1].startsWith("Γ = "), items.join("\n"));
      assert.equal(await page.evaluate(() => document.getElementById("match-solution").disabled), false);

      // The panel's chart is drawn with the match.
      const src = decodeURIComponent(await page.getAttribute("#panel-chart img", "src"));
      for (const id of ["match-path-1", "match-path-2", "vswr-circle", "wtg-scale"]) assert.ok(src.includes(`id="${id}"`), id);

      // The stub stands at solution 1's distance from the load.
      const marks = await page.evaluate(() => window.vantorel.features.line.animation.marks());
      const d = expected.solutions[0].distance_wavelengths;
      const x = marks.x[0] + (marks.x[8] - marks.x[0]) * (1 - d);
      const stubX = Number(await page.getAttribute('#animation-stub [data-mark="stub"]', "x1"));
      assert.ok(Math.abs(stubX - x) < 0.01, `stub at ${stubX}, want ${x}`);
      assert.ok((await page.locator("#animation-stub").boundingBox()).height > 50);

      // Flat on the generator's side, within the drawing's resolution (its
      // points carry two decimals); the standing wave stays on the load's.
      const beyond = envelopeBeyond(marks, x).filter((h) => !Number.isNaN(h));
      const bands = [beyond.slice(0, beyond.length / 2), beyond.slice(beyond.length / 2)];
      for (const band of bands) assert.ok(Math.max(...band) - Math.min(...band) <= 0.011, `envelope ${band}`);
      const load = marks.still.find((m) => m.id === "v-envelope").p.filter((_, i) => i % 2 === 1).slice(-10);
      assert.ok(Math.max(...load) - Math.min(...load) > 1, "no standing wave between the load and the stub");

      // Solution 2 moves the stub; Copy link carries the match.
      await page.check('#match-solution input[value="2"]');
      const want = expected.solutions[1].distance_wavelengths;
      const distance = await settle(page, () => window.vantorel.features.line.animation.state().match?.distance, null, (v) => Math.abs(v - want) < 1e-11);
      assert.ok(Math.abs(distance - want) < 1e-11, `the moving line's match at ${distance}, want ${want}`);
      await page.waitForSelector("#animation-stub");
      const moved = Number(await page.getAttribute('#animation-stub [data-mark="stub"]', "x1"));
      const x2 = marks.x[0] + (marks.x[8] - marks.x[0]) * (1 - expected.solutions[1].distance_wavelengths);
      assert.ok(Math.abs(moved - x2) < 0.01, `stub at ${moved}, want ${x2}`);
      const href = await page.evaluate(() => {
        const { analysis } = window.vantorel.features.core.panel.current();
        return window.vantorel.features.core.links.linkFor(analysis, 4);
      });
      assert.match(href, /match=stub&solution=2/);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test("a quarter-wave section, a load that cannot be matched, and none", async () => {
    const { context, page, errors } = await openPage(env.browser, `${env.site.url}?${LINE}&match=quarter-wave&solution=2`);
    try {
      await waitForStage(page, STAGE.result, 1);
      const seen = await waitForMatch(page, 3);
      assert.ok(seen.section && !seen.stub, JSON.stringify(seen));
      const expected = JSON.parse(report(["--z0", "50", "--load", "60-j80", "--match", "quarter-wave", "--format", "json"])).match;
      assert.ok(Math.abs(seen.match.distance - expected.solutions[1].distance_wavelengths) < 1e-11, JSON.stringify(seen.match));
      assert.ok((await page.locator("#match-steps").innerText()).includes(`Z1 = √(Z0 R) = ${Number(expected.solutions[1].z1_ohms.toFixed(4))} Ω`));
      // None: the moving line is the plain line again, the chart its own.
      await page.selectOption("#match-method", "");
      const plain = await waitForMatch(page, 0);
      assert.ok(!plain.section && !plain.stub, JSON.stringify(plain));
      assert.ok(!decodeURIComponent(await page.getAttribute("#panel-chart img", "src")).includes("match-path"));
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
    const open = await openPage(env.browser, `${env.site.url}?z0=50&load=open&match=stub`);
    try {
      await waitForStage(open.page, STAGE.result, 1);
      const told = await settle(open.page, () => window.vantorel?.features.line?.match.current() ?? null, null, (v) => v !== null);
      assert.equal(told.outcome, "cannot-match");
      // Nothing can match an open: every method disabled, the reason said,
      // and no solution to choose.
      assert.deepEqual(await open.page.$$eval("#match-method option", (os) => os.map((o) => o.disabled)), [false, true, true, true]);
      assert.match(await open.page.textContent("#match-reason"), /\|Γ\| = 1: nothing lossless can match this load/);
      assert.equal(await open.page.evaluate(() => document.getElementById("match-solution").disabled), true);
      assert.match(await open.page.locator("#match-steps").innerText(), /no lossless stub or\s+quarter-wave section can match it/);
      assert.equal(await open.page.evaluate(() => window.vantorel.features.line.animation.state().match), null);
      assert.equal(told.chart.includes("match-path"), false);
      assert.deepEqual(open.errors, []);
    } finally {
      await open.context.close();
    }
  });

  test("a bad match in a link is named, and on a phone the part fits the width", async () => {
    const { context, page, errors } = await openPage(env.browser, `${env.site.url}?${LINE}&match=wire&solution=3`, PHONE);
    try {
      await waitForStage(page, STAGE.result, 1);
      const said = await settle(page, () => document.getElementById("match-status").textContent, null, (t) => t !== "");
      assert.match(said, /match “wire” is not stub, series-stub or quarter-wave; solution “3” is not 1 or 2/);
      await page.selectOption("#match-method", "series-stub");
      await waitForMatch(page, 2);
      const width = await page.evaluate(() => document.documentElement.clientWidth);
      const part = await page.locator("#match").boundingBox();
      assert.ok(part.x >= 0 && part.x + part.width <= width + 0.5, `the part is ${part.width} wide at ${part.x}`);
      assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), width);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});
