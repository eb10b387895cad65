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
});
