// A phone with no keyboard: the key pad appears, sends the keys the keyboard
// sends, and takes a student from the title through a user load to the last
// screen and the end; the canvas spans the phone's width.
import { describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  KEY_ECHO,
  PHONE,
  STAGE,
  expectScreen,
  expectViewMatches,
  loadReferences,
  openPage,
  referenceScreens,
  withBrowser,
  waitForStage,
  waitForTitle,
} from "./support.mjs";

const env = withBrowser({ echo: KEY_ECHO });

// Taps the key pad's keys with these labels, in order.
async function tapKeys(page, labels) {
  for (const label of labels) {
    await page.tap(`#keypad button:text-is("${label}")`);
  }
}

describe("on a phone", () => {
  test("the key pad's keys reach the program as the keyboard's do", async () => {
    const { context, page, errors } = await openPage(env.browser, env.echo.url, PHONE);
    const values = [];
    page.on("console", (message) => {
      if (/^\d+$/.test(message.text())) values.push(Number(message.text()));
    });
    await waitForTitle(page);
    const cases = [
      ["Y", 121], ["N", 110], ["O", 111], ["S", 115], ["U", 117],
      ["1", 49], ["2", 50], ["3", 51], ["4", 52], ["5", 53],
      ["6", 54], ["7", 55], ["8", 56], ["9", 57], ["0", 48],
      ["−", 45], ["⌫", 8], ["Enter", 13], ["Space", 32],
    ];
    // A tap on the canvas itself gives it the keyboard and sends nothing.
    await page.tap("#screen");
    await tapKeys(page, cases.map(([label]) => label));
    await page.waitForTimeout(300);
    assert.deepEqual(values, cases.map(([, value]) => value));
    assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("taps lead through a user load to the last screen and the end", async () => {
    const screens = referenceScreens(["--z0", "75", "--load", "20-j130"]);
    const { context, page, errors } = await openPage(env.browser, env.site.url, PHONE);
    await waitForTitle(page);
    await loadReferences(page, screens, "line");
    const layout = await page.evaluate(() => ({
      canvas: document.getElementById("screen").getBoundingClientRect().width,
      viewport: document.documentElement.clientWidth,
      keypad: !document.getElementById("keypad").hidden,
      smallestKey: Math.min(
        ...[...document.querySelectorAll("#keypad button")].map((b) => Math.min(b.offsetWidth, b.offsetHeight))
      ),
    }));
    assert.ok(layout.keypad, "the key pad shows on a touch screen");
    assert.ok(layout.canvas >= 0.9 * layout.viewport, `canvas ${layout.canvas} of ${layout.viewport} px`);
    assert.ok(layout.smallestKey >= 44, `keys as small as ${layout.smallestKey} px`);

    await page.tap("#screen");
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => document.body.dataset.stage), STAGE.title, "a tap on the canvas is no key");

    await tapKeys(page, ["Enter"]);
    await waitForStage(page, STAGE.questions);
    await tapKeys(page, ["Y", "7", "5"]);
    // The wheel and the echo are drawn a little at a time, and the copy on
    // show follows each piece.
    await page.waitForFunction(() => /Typed so far: 75$/.test(document.getElementById("panel-now").textContent));
    await expectViewMatches(page);
    await tapKeys(page, ["Enter", "Y", "U", "2", "0", "Enter", "−", "1", "3", "0", "Enter"]);
    await waitForStage(page, STAGE.result, 1);
    await expectScreen(page, "line-1");
    // At three device pixels to the CSS pixel, 390 CSS pixels are no whole
    // scale: the copy at twice the size is shown, reduced.
    assert.equal((await expectViewMatches(page)).k, 2);
    for (const n of [2, 3, 4]) {
      await tapKeys(page, ["Space"]);
      await waitForStage(page, STAGE.result, n);
      await expectScreen(page, `line-${n}`);
      await expectViewMatches(page);
    }
    await tapKeys(page, ["Space"]);
    await waitForStage(page, STAGE.closing);
    await tapKeys(page, ["N"]);
    await page.waitForFunction(() => document.body.dataset.state === "ended");
    assert.equal(await page.evaluate(() => document.body.dataset.exitStatus), "0");
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("with a fine pointer, the key pad comes with a touch before any key", async () => {
    // A laptop with a touch screen: the pointer counts as fine.
    const fine = () => {
      const match = window.matchMedia.bind(window);
      window.matchMedia = (query) => (/pointer: ?coarse/.test(query) ? { matches: false } : match(query));
    };
    for (const [first, shown] of [["touch", true], ["key", false]]) {
      const context = await env.browser.newContext({ viewport: { width: 1280, height: 800 }, hasTouch: true });
      await context.addInitScript(fine);
      const page = await context.newPage();
      await page.goto(env.site.url);
      await waitForTitle(page);
      assert.equal(await page.isVisible("#keypad"), false, "no key pad at first");
      if (first === "key") await page.keyboard.press("Shift");
      await page.tap("#screen");
      assert.equal(await page.isVisible("#keypad"), shown, `${first} first`);
      await context.close();
    }
  });

  test("at 390 and 360 px every control is 44 x 44 px or more, and the wide table scrolls in its box with a cue", async () => {
    for (const width of [390, 360]) {
      const { context, page, errors } = await openPage(env.browser, `${env.site.url}?z0=75&load=20-j130&screen=3`, {
        ...PHONE,
        viewport: { width, height: 800 },
      });
      await waitForStage(page, STAGE.result, 3);
      await page.waitForFunction(() => !document.getElementById("animation").hidden);
      const small = await page.$$eval("button, select, input, a[href], [role='button']", (controls) =>
        controls
          .map((c) => ({ c, r: c.getBoundingClientRect() }))
          .filter(({ r }) => r.width > 0 && r.height > 0)
          .filter(({ r }) => r.width < 44 - 0.01 || r.height < 44 - 0.01)
          .map(({ c, r }) => `${c.id || c.textContent.trim() || c.tagName} ${r.width.toFixed(1)} x ${r.height.toFixed(1)}`)
      );
      assert.deepEqual(small, [], `at ${width} px`);
      const table = () =>
        page.evaluate(() => {
          const box = document.getElementById("panel-table");
          const cue = document.getElementById("panel-table-cue");
          return {
            inside: box.getBoundingClientRect().right <= document.documentElement.clientWidth,
            wider: box.scrollWidth > box.clientWidth,
            cue: cue.getBoundingClientRect().height > 0,
            edges: [...box.classList].sort().join(" "),
            pageScrolls: document.documentElement.scrollWidth > document.documentElement.clientWidth,
          };
        });
      assert.deepEqual(await table(), { inside: true, wider: true, cue: true, edges: "more-right", pageScrolls: false }, `at ${width} px`);
      // Scrolled to its end, the cue's shadow moves to the other edge.
      await page.$eval("#panel-table", (box) => box.scrollTo({ left: box.scrollWidth }));
      await page.waitForFunction(() => document.getElementById("panel-table").classList.contains("more-left"));
      assert.equal((await table()).edges, "more-left");
      assert.deepEqual(errors, []);
      await context.close();
    }
    // Where the table fits, no cue.
    const { context, page } = await openPage(env.browser, `${env.site.url}?z0=75&load=20-j130&screen=3`);
    await waitForStage(page, STAGE.result, 3);
    assert.equal(await page.isVisible("#panel-table-cue"), false);
    await context.close();
  });
});
