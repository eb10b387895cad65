// Links to a line: the page answers the questions as a student would and
// arrives at the screen asked for, equal to the headless host's; a bad
// parameter is named and the program starts as usual; "Copy link" gives a
// link that opens the same screen.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";

import {
  STAGE,
  expectScreen,
  loadReferences,
  openPage,
  referenceScreens,
  report,
  toClosing,
  withBrowser,
  waitForStage,
  waitForTitle,
} from "./support.mjs";

const env = withBrowser();

// |Γ| and the VSWR of a line, worked out here as the test's own oracle.
function vswrOf(z0, r, x) {
  const num = Math.hypot(r - z0, x);
  const den = Math.hypot(r + z0, x);
  const gamma = num / den;
  return (1 + gamma) / (1 - gamma);
}

async function opensOn(query, args, screen) {
  const { context, page, errors } = await openPage(env.browser, null);
  await page.goto(`${env.site.url}?${query}`, { waitUntil: "commit" });
  await loadReferences(page, referenceScreens(args), "link");
  await waitForStage(page, STAGE.result, screen);
  await expectScreen(page, `link-${screen}`);
  // The link pages on no further than asked.
  await page.waitForTimeout(400);
  assert.equal(await page.evaluate(() => document.body.dataset.screen), String(screen));
  assert.equal(await page.evaluate(() => document.getElementById("notice").hidden), true);
  assert.deepEqual(errors, []);
  return { context, page };
}

describe("links to a line", () => {
  test("a link shows screen 3 of its line, with the line's VSWR in the panel", async () => {
    const { context, page } = await opensOn("z0=75&load=20-j130&screen=3", ["--z0", "75", "--load", "20-j130"], 3);
    const shown = await page.evaluate(() => document.querySelector('[data-fact="VSWR"]').textContent);
    assert.equal(Number(shown).toFixed(3), vswrOf(75, 20, -130).toFixed(3));
    assert.match(await page.textContent("#panel-now"), /^Screen 3 of 4: .*load is at the right end/);
    await context.close();
  });

  // Each way of writing a load, and the screens either side.
  const cases = [
    ["load=open&screen=4", ["--load", "open"], 4],
    ["load=SHORT", ["--load", "short"], 1],
    ["z0=300&load=100", ["--z0", "300", "--load", "100"], 1],
    // A "+" in a link is a plus; spaces may stand beside the sign.
    ["load=20+j130&screen=2", ["--load", "20+j130"], 2],
    ["load=20%20-%20j130", ["--load", "20-j130"], 1],
    // The report's other ways of writing a whole-ohm load.
    ["z0=75&load=30-40j&screen=2", ["--z0", "75", "--load", "30-j40"], 2],
    ["load=30-40j", ["--load", "30-j40"], 1],
    ["load=1e2-j5e1", ["--load", "100-j50"], 1],
    ["z0=007&load=1-j32767", ["--z0", "7", "--load", "1-j32767"], 1],
    ["screen=2", [], 2],
    // The longest answers, more keys than the program's keyboard buffer holds.
    ["z0=32767&load=32767-j32767&screen=4", ["--z0", "32767", "--load", "32767-j32767"], 4],
  ];
  for (const [query, args, screen] of cases) {
    test(`?${query} shows screen ${screen} of its line`, async () => {
      const { context } = await opensOn(query, args, screen);
      await context.close();
    });
  }

  test("a bad parameter is named on the page and the title starts as usual", async () => {
    const bad = [
      ["z0=0", "z0"],
      ["z0=7.5", "z0"],
      ["z0=40000", "z0"],
      ["z0=-50", "z0"],
      ["load=20-j", "load"],
      ["load=1e-40+j5", "load"],
      ["load=-5+j5", "load"],
      ["load=20-j40000", "load"],
      ["load=20j5", "load"],
      ["z0=75&screen=5", "screen"],
      ["screen=two", "screen"],
    ];
    for (const [query, name] of bad) {
      const { context, page, errors } = await openPage(env.browser, `${env.site.url}?${query}`);
      await waitForTitle(page);
      const notice = await page.evaluate(() => {
        const box = document.getElementById("notice");
        return box.hidden ? "" : box.textContent;
      });
      assert.match(notice, new RegExp(`\\b${name} “`), `?${query}: ${notice}`);
      assert.match(notice, /starts as usual/);
      // No key was sent: the title is still waiting.
      await page.waitForTimeout(300);
      assert.equal(await page.evaluate(() => document.body.dataset.stage), STAGE.title, query);
      assert.deepEqual(errors, []);
      await context.close();
    }
  });

  test("a load the questions cannot take: the nearest on the screens, the page's figures for the link's load", async () => {
    const dir = mkdtempSync(path.join(os.tmpdir(), "vantorel-link-"));
    try {
      // [query, the link's load, the load the screens show, its screen]
      const cases = [
        ["load=0+j50&screen=3", "0+j50", "1+j50", 3],
        ["load=30.5-j40", "30.5-j40", "31-j40", 1],
      ];
      for (const [query, exact, shown, screen] of cases) {
        const { context, page, errors } = await openPage(env.browser, null, {
          viewport: { width: 1280, height: 800 },
          permissions: ["clipboard-read", "clipboard-write"],
        });
        await page.goto(`${env.site.url}?${query}`, { waitUntil: "commit" });
        await loadReferences(page, referenceScreens(["--load", shown]), "nearest");
        await waitForStage(page, STAGE.result, screen);
        await expectScreen(page, `nearest-${screen}`);
        const notice = await page.textContent("#notice");
        assert.ok(await page.isVisible("#notice"));
        assert.ok(
          notice.includes(`the program's screens show ${shown} ohms, the nearest load its questions take`),
          `${query}: ${notice}`
        );
        // The exact figures are the report's for the link's own load.
        const expected = JSON.parse(report(["--load", exact, "--format", "json"]));
        const facts = await page.$$eval("#panel-line dd", (dds) => Object.fromEntries(dds.map((dd) => [dd.dataset.fact, dd.textContent])));
        assert.equal(facts.VSWR, expected.exact.vswr === null ? "infinite" : expected.exact.vswr.toFixed(4), query);
        assert.match(facts.Line, new RegExp(`load ${exact.replace(/([+-])j/, (m, sign) => ` ${sign === "-" ? "−" : "\\+"} j`)} Ω$`));
        const smith = path.join(dir, "smith.svg");
        report(["--load", exact, "--smith", smith]);
        const image = await page.$eval("#panel-chart img", (img) => img.src);
        assert.equal(decodeURIComponent(image.slice(image.indexOf(",") + 1)), readFileSync(smith, "utf8"), query);
        // The line in motion is the link's load too, not the one the screens show.
        const still = (p) =>
          p
            .waitForFunction(() => window.vantorel?.features.line?.animation.state().count > 0)
            .then(() => p.evaluate(() => JSON.stringify(window.vantorel.features.line.animation.marks().still)));
        const nearest = await openPage(env.browser, `${env.site.url}?load=${shown}`);
        await waitForStage(nearest.page, STAGE.result, 1);
        assert.notEqual(await still(page), await still(nearest.page), `${query}: the line in motion is of ${shown}`);
        await nearest.context.close();
        // The line's link is the link's load, and the notice stays to the end of the pass.
        await page.click("#copy-link");
        await page.waitForFunction(() => document.getElementById("link-status").textContent !== "");
        assert.equal(new URL(await page.evaluate(() => navigator.clipboard.readText())).searchParams.get("load"), exact);
        await toClosing(page, screen);
        assert.ok(await page.isVisible("#notice"));
        // The next pass is the student's own: no notice.
        await page.keyboard.press("y");
        await waitForStage(page, STAGE.questions);
        await page.waitForFunction(() => document.getElementById("notice").hidden);
        assert.deepEqual(errors, []);
        await context.close();
      }
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });

  // The page's figures module reads a decimal with the browser's Number,
  // the report with strtod: both must give the nearest double, ties to
  // even. Python's float is the oracle. [load, its R, its X]
  test("a link's load is read to the nearest double, as the report reads it", async () => {
    const cases = [
      ["0.1+j0.3", "0.1", "0.3"],
      ["12345678901234567890e-16-j7e-1", "12345678901234567890e-16", "-7e-1"],
      // Half way between 1 and the next double: to the even one; a digit more, up.
      ["1.00000000000000011102230246251565404236316680908203125+j1", "1.00000000000000011102230246251565404236316680908203125", "1"],
      ["1.000000000000000111022302462515654042363166809082031251+j1", "1.000000000000000111022302462515654042363166809082031251", "1"],
      ["32766.99999999999999999999999-j0.000123456789012345678901", "32766.99999999999999999999999", "-0.000123456789012345678901"],
      ["2.2e1-j1.0000000000000001e-30", "2.2e1", "-1.0000000000000001e-30"],
    ];
    const oracle = spawnSync("python3", ["-c", "import json, sys; print(json.dumps([float(t) for t in sys.argv[1:]]))", ...cases.flatMap(([, r, x]) => [r, x])], {
      encoding: "utf8",
    });
    assert.equal(oracle.status, 0, oracle.stderr);
    const nearest = JSON.parse(oracle.stdout);
    const { context, page, errors } = await openPage(env.browser, env.site.url);
    await waitForTitle(page);
    const read = await page.evaluate(async (loads) => {
      const figures = await window.vantorel.features.core.figures();
      return loads.map((load) => JSON.parse(figures.ccall("page_link_line", "string", ["number", "string"], [50, load])).exact);
    }, cases.map(([load]) => load));
    assert.deepEqual(
      read.map(({ r, x }) => [r, x]),
      cases.map((_, i) => [nearest[2 * i], nearest[2 * i + 1]])
    );
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("Copy link gives the link of the line shown, which opens that screen", async () => {
    const { context, page } = await openPage(env.browser, env.site.url, {
      viewport: { width: 1280, height: 800 },
      permissions: ["clipboard-read", "clipboard-write"],
    });
    await waitForTitle(page);
    assert.ok(await page.isDisabled("#copy-link"), "no line shown yet");
    await page.keyboard.press("k");
    await waitForStage(page, STAGE.questions);
    await page.keyboard.type("y75\ryu20\r-130\r");
    await waitForStage(page, STAGE.result, 1);
    for (const n of [2, 3]) {
      await page.keyboard.press(" ");
      await waitForStage(page, STAGE.result, n);
    }
    await page.click("#copy-link");
    const want = `${env.site.url}?z0=75&load=20-j130&screen=3`;
    await page.waitForFunction(() => document.getElementById("link-status").textContent !== "");
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), want);
    assert.match(await page.textContent("#link-status"), /copied/);
    // The keys are the program's again after the click.
    assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
    await context.close();

    const { context: again } = await opensOn(want.split("?")[1], ["--z0", "75", "--load", "20-j130"], 3);
    await again.close();
  });
});
