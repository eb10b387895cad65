// The canvas's size, and the page's own keys and buttons: F11 and Alt+Enter
// stay the browser's, Tab leaves the canvas for the buttons, full screen
// shows the canvas alone, and with mute on (remembered across visits) no
// tone is started.
import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { STAGE, expectViewMatches, openPage, settle, toClosing, withBrowser, waitForStage, waitForTitle } from "./support.mjs";

const env = withBrowser();

async function toResult(page) {
  await waitForTitle(page);
  await page.keyboard.press("k");
  await waitForStage(page, STAGE.questions);
  await page.keyboard.type("nn");
  await waitForStage(page, STAGE.result, 1);
}

describe("the page's keys and buttons", () => {
  test("the canvas fills a 1280 x 800 window in its shape, the buttons in sight, and follows a resize", async () => {
    const { context, page, errors } = await openPage(env.browser, env.site.url);
    await waitForTitle(page);
    const layout = () =>
      page.evaluate(() => {
        const box = document.getElementById("screen").getBoundingClientRect();
        const controls = document.getElementById("controls").getBoundingClientRect();
        return {
          width: box.width,
          height: box.height,
          blocks: window.vantorel.features.core.view.blocks(),
          controlsBottom: controls.bottom,
          innerHeight,
        };
      });
    const small = await layout();
    // No whole scale fills this window: the copy at twice the size, reduced.
    assert.equal(small.blocks, 2);
    assert.ok(small.height > 0.85 * small.innerHeight, `${small.height} px high of ${small.innerHeight}`);
    assert.ok(Math.abs(small.width / small.height - 4 / 3) < 0.001);
    assert.ok(small.controlsBottom <= small.innerHeight, "the buttons are in sight");
    await page.setViewportSize({ width: 1400, height: 1100 });
    await page.waitForFunction(() => window.vantorel.features.core.view.blocks() === 0);
    const large = await layout();
    assert.deepEqual([large.width, large.height], [1280, 960], "twice the size, the canvas itself");
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("F11 and Alt+Enter on the closing screen leave the program running", async () => {
    const { context, page, errors } = await openPage(env.browser, env.site.url);
    await toResult(page);
    await toClosing(page, 1);
    // Any key the program got here would end it.
    for (const key of ["F11", "Alt+Enter"]) {
      await page.keyboard.press(key);
      await page.waitForTimeout(300);
      assert.equal(await page.evaluate(() => document.body.dataset.state), "running", key);
    }
    await page.keyboard.press("y");
    await waitForStage(page, STAGE.questions);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("Tab moves from the canvas to the buttons, which then keep their keys", async () => {
    const { context, page, errors } = await openPage(env.browser, env.site.url);
    await waitForTitle(page);
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "fullscreen");
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "mute");
    // Space works the focused button and is no key for the program.
    await page.keyboard.press(" ");
    assert.equal(await page.getAttribute("#mute", "aria-pressed"), "true");
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => document.body.dataset.stage), STAGE.title, "the title still waits");
    await page.keyboard.press("Shift+Tab");
    await page.keyboard.press("Shift+Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
    await page.keyboard.press("k");
    await waitForStage(page, STAGE.questions);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("Full screen shows the canvas filling the screen, and it keeps the keys", async () => {
    const { context, page, errors } = await openPage(env.browser, env.site.url);
    await waitForTitle(page);
    await page.click("#fullscreen");
    // The page lays the canvas out for the screen when the full-screen change
    // is announced, a frame after document.fullscreenElement is set; the
    // focus comes back once the request is granted.
    const measure = () => {
      const box = document.getElementById("screen").getBoundingClientRect();
      return {
        full: document.fullscreenElement === document.getElementById("stage"),
        focus: document.activeElement.id,
        width: box.width,
        height: box.height,
        screenWidth: innerWidth,
        screenHeight: innerHeight,
      };
    };
    // The picture fills the screen's height or width, in its 4:3 shape.
    const fills = (s) =>
      s.full &&
      (Math.abs(s.width - s.screenWidth) < 1 || Math.abs(s.height - s.screenHeight) < 1) &&
      Math.abs(s.width / s.height - 4 / 3) < 0.01;
    const size = await settle(page, measure, undefined, (s) => fills(s) && s.focus === "screen");
    assert.ok(fills(size), JSON.stringify(size));
    assert.equal(size.focus, "screen");
    await page.keyboard.press("k");
    await waitForStage(page, STAGE.questions);
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => document.fullscreenElement === null);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("the projector view at 1366 x 768: the canvas, the line in motion and the figures side by side in one screen, and full screen for it", async () => {
    const { context, page, errors } = await openPage(env.browser, `${env.site.url}?z0=75&load=20-j130&screen=3`, {
      viewport: { width: 1366, height: 768 },
    });
    await waitForStage(page, STAGE.result, 3);
    await page.waitForFunction(() => window.vantorel?.features.line?.animation.state().count > 0);
    await page.click("#projector");
    assert.equal(await page.getAttribute("#projector", "aria-pressed"), "true");
    const boxes = () => {
      const box = (selector) => {
        const r = document.querySelector(selector).getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
      };
      return {
        canvas: box("#screen"),
        line: box("#animation-figure"),
        facts: box("#panel-line dl"),
        chart: box("#panel-chart img"),
        controls: box("#controls"),
        width: innerWidth,
        height: innerHeight,
        scrolls: document.scrollingElement.scrollHeight > innerHeight,
        full: document.fullscreenElement === document.documentElement,
        focus: document.activeElement.id,
      };
    };
    // Everything inside the screen, the line and the figures right of the canvas.
    const laidOut = (b) =>
      !b.scrolls &&
      ["canvas", "line", "facts", "controls"].every(
        (name) => b[name].width > 0 && b[name].left >= 0 && b[name].top >= 0 && b[name].right <= b.width && b[name].bottom <= b.height
      ) &&
      b.line.left >= b.canvas.right &&
      b.facts.left >= b.canvas.right &&
      b.canvas.width > 0.5 * b.width &&
      b.line.width >= 0.5 * b.height; // the Smith chart is behind its tab (projector.test.mjs)
    const shown = await settle(page, boxes, undefined, laidOut);
    assert.ok(laidOut(shown), JSON.stringify(shown));
    await expectViewMatches(page);
    // Full screen holds the whole view; Esc leaves it, not the program.
    await page.click("#fullscreen");
    const full = await settle(page, boxes, undefined, (b) => b.full && laidOut(b) && b.focus === "screen");
    assert.ok(full.full && laidOut(full), JSON.stringify(full));
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => document.fullscreenElement === null);
    assert.equal(await page.evaluate(() => document.body.dataset.screen), "3");
    assert.ok(await page.evaluate(() => document.body.classList.contains("projector")));
    // And back to the page as it was.
    await page.click("#projector");
    await page.waitForFunction(() => document.getElementById("animation-figure").getBoundingClientRect().top > innerHeight);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("with mute on, remembered from the last visit, no tone is started", async () => {
    const { context, page, errors } = await openPage(env.browser, env.site.url);
    await waitForTitle(page);
    await page.click("#mute");
    assert.equal(await page.getAttribute("#mute", "aria-pressed"), "true");
    await page.reload({ waitUntil: "commit" });
    await waitForTitle(page);
    assert.equal(await page.getAttribute("#mute", "aria-pressed"), "true", "mute is remembered");
    await waitForTitle(page);
    await page.keyboard.press("k");
    await waitForStage(page, STAGE.questions);
    // Keys typed on during Stand By fill the program's buffer, which beeps
    // for each one lost when the sound is on.
    await page.keyboard.type("nn" + "x".repeat(24));
    await waitForStage(page, STAGE.result, 1);
    // The prompt beeps 8.1 s after the screen when the sound is on.
    await page.waitForTimeout(9000);
    const sound = await page.evaluate(() => ({ tones: window.__probe.tones, canSound: !!window.AudioContext }));
    assert.ok(sound.canSound);
    assert.deepEqual(sound.tones, []);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
