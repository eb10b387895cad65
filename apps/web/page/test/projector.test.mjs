// The projector view at the rooms' usual sizes: the canvas, the line in
// motion, the probe and the panel's section all in one screen; every text's
// box inside the screen and inside its parent, none over another; the
// figures' text and the line in motion's at least 1/50 of the screen's
// height; the Smith chart at least 40 % of it at 1920 x 1080; the probe's
// slider under the line's ends; "Larger text" remembered, the line's text
// following it; and no serious accessibility fault.
import assert from "node:assert/strict";
import AxeBuilder from "@axe-core/playwright";
import { describe, test } from "node:test";

import { STAGE, openPage, waitForStage, withBrowser } from "./support.mjs";

const env = withBrowser();
const SIZES = [
  [1024, 768],
  [1280, 720],
  [1366, 768],
  [1920, 1080],
];

// In the page: each visible text's box (its text nodes' rectangles), and
// what is wrong with them.
function layoutProblems() {
  const texts = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.textContent.trim() === "") continue;
    const element = node.parentElement;
    if (element.closest("script, style, noscript, svg, [hidden]")) continue;
    if (!element.checkVisibility({ visibilityProperty: true, opacityProperty: true })) continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    const rects = [...range.getClientRects()].filter((r) => r.width > 0 && r.height > 0);
    if (rects.length === 0) continue;
    // Visually hidden for a screen reader only (clipped to a pixel).
    const clip = element.closest("h2, #panel-now, .quiet");
    if (clip && clip.getBoundingClientRect().width <= 1) continue;
    for (const r of rects) texts.push({ text: node.textContent.trim().slice(0, 40), element, r });
  }
  const problems = [];
  const slack = 0.5;
  for (const t of texts) {
    const r = t.r;
    if (r.left < -slack || r.top < -slack || r.right > innerWidth + slack || r.bottom > innerHeight + slack)
      problems.push(`"${t.text}" leaves the screen (${Math.round(r.left)}, ${Math.round(r.top)}, ${Math.round(r.right)}, ${Math.round(r.bottom)})`);
    // The nearest ancestor that has a box of its own.
    let holder = t.element.parentElement;
    while (getComputedStyle(holder).display === "contents") holder = holder.parentElement;
    const parent = holder.getBoundingClientRect();
    if (r.left < parent.left - 1 || r.right > parent.right + 1 || r.top < parent.top - 2 || r.bottom > parent.bottom + 2)
      problems.push(`"${t.text}" leaves its parent ${holder.id || holder.tagName}`);
  }
  for (let i = 0; i < texts.length; i++) {
    for (let j = i + 1; j < texts.length; j++) {
      const a = texts[i].r;
      const b = texts[j].r;
      if (a.left < b.right - 1 && b.left < a.right - 1 && a.top < b.bottom - 1 && b.top < a.bottom - 1)
        problems.push(`"${texts[i].text}" over "${texts[j].text}"`);
    }
  }
  // The figures: the panel's, the probe's readout and the match's table.
  const least = innerHeight / 50;
  for (const node of document.querySelectorAll("#panel-line dd, #panel-line dt, #probe-readout dd, #match-table td")) {
    if (!node.checkVisibility()) continue;
    const size = parseFloat(getComputedStyle(node).fontSize);
    if (size < least - 0.01) problems.push(`"${node.textContent.slice(0, 30)}" at ${size} px, under ${least.toFixed(2)}`);
  }
  // The line in motion's own text, from the marks the figures hand over,
  // at the size the figure is shown.
  const figure = window.vantorel.features.line.animation.marks();
  const shown = document.getElementById("animation-figure").getBoundingClientRect();
  const linePx = (figure.font * shown.width) / figure.width;
  if (linePx < least - 0.01) problems.push(`the line in motion's text at ${linePx.toFixed(2)} px, under ${least.toFixed(2)}`);
  if (shown.bottom > document.getElementById("probe").getBoundingClientRect().top + 1) problems.push("the line in motion over the probe");
  return problems;
}

async function projectorAt(width, height, larger = false) {
  const opened = await openPage(env.browser, `${env.site.url}?z0=50&load=100%2Bj50&screen=4&match=stub&at=0.3`, {
    viewport: { width, height },
  });
  await waitForStage(opened.page, STAGE.result, 4);
  await opened.page.waitForFunction(() => window.vantorel?.features.line?.match.current() && document.getElementById("line-probe"));
  await opened.page.click("#projector");
  if (larger) await opened.page.click("#larger-text");
  return opened;
}

// Waits for the layout to settle (the canvas's fit, the figure's redraw).
async function settled(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await page.waitForTimeout(300);
}

describe("the projector view", () => {
  for (const [width, height, larger] of SIZES.flatMap((size) => [[...size, false], [...size, true]])) {
    test(`at ${width} x ${height}${larger ? " with Larger text" : ""}: all in one screen, no text clipped or over another, the text large enough`, async () => {
      const { context, page, errors } = await projectorAt(width, height, larger);
      try {
        for (const tab of ["figures", "chart"]) {
          await page.click(`#panel-tab-${tab}`);
          await settled(page);
          const problems = await page.evaluate(layoutProblems);
          assert.deepEqual(problems, [], `${tab} tab`);
          const boxes = await page.evaluate(() => {
            const box = (s) => document.querySelector(s).getBoundingClientRect().toJSON();
            return {
              canvas: box("#screen"),
              line: box("#animation-figure"),
              section: box(document.body.dataset.panelTab === "chart" ? "#panel-chart img" : "#panel-line dl"),
              scrolls: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth,
            };
          });
          assert.equal(boxes.scrolls, false, "the page scrolls");
          for (const [name, b] of Object.entries(boxes)) {
            if (name === "scrolls") continue;
            assert.ok(b.width > 0 && b.left >= 0 && b.top >= 0 && b.right <= width + 0.5 && b.bottom <= height + 0.5, `${tab}: ${name} ${JSON.stringify(b)}`);
          }
          assert.ok(boxes.line.left >= boxes.canvas.right, "the line right of the canvas");
          if (tab === "chart" && width === 1920 && !larger) assert.ok(boxes.section.height >= 0.4 * height, `the chart ${boxes.section.height} px high`);
        }
        // The Match tab, for each method (the quarter-wave's steps are the
        // longest): the table and the chosen solution's steps only, in the
        // room, at the figures' size, and nothing scrolling inside a box.
        await page.click("#panel-tab-match");
        for (const method of ["stub", "series-stub", "quarter-wave"]) {
          await page.selectOption("#match-method", method);
          await settled(page);
          const problems = await page.evaluate(layoutProblems);
          assert.deepEqual(problems, [], `match tab, ${method}`);
          const matchShown = await page.evaluate(() => {
            const table = document.getElementById("match-table").getBoundingClientRect();
            const steps = [...document.querySelectorAll("#match-step-list li")].filter((li) => li.checkVisibility());
            const least = innerHeight / 50;
            return {
              inside: table.top >= 0 && table.bottom <= innerHeight && table.right <= innerWidth,
              steps: steps.map((li) => li.textContent.slice(0, 11)),
              small: steps.filter((li) => parseFloat(getComputedStyle(li).fontSize) < least - 0.01).length,
              scrolling: ["panel", "match", "match-steps", "match-step-list"]
                .map((id) => document.getElementById(id))
                .filter((box) => box.scrollHeight > box.clientHeight + 1 || box.scrollWidth > box.clientWidth + 1)
                .map((box) => `${box.id} ${box.scrollHeight} > ${box.clientHeight}`),
              canvas: document.getElementById("screen").getBoundingClientRect().toJSON(),
              panel: document.getElementById("panel").getBoundingClientRect().toJSON(),
            };
          });
          assert.ok(matchShown.inside, `${method}: the match's table in the room`);
          assert.ok(matchShown.steps.includes("Solution 1:") && !matchShown.steps.includes("Solution 2:"), matchShown.steps.join());
          assert.equal(matchShown.small, 0, `${method}: steps under 1/50 of the screen's height`);
          assert.deepEqual(matchShown.scrolling, [], `${method}: scrolls inside a box`);
          assert.ok(matchShown.canvas.bottom <= matchShown.panel.top + 0.5 && matchShown.canvas.height > 0.45 * height, `${method}: the canvas ${JSON.stringify(matchShown.canvas)} over the panel`);
        }
        // The slider's ends under the line's ends.
        const ends = await page.evaluate(() => {
          const figure = window.vantorel.features.line.animation.marks();
          const shown = document.getElementById("animation-figure").getBoundingClientRect();
          const slider = document.getElementById("probe-slider").getBoundingClientRect();
          const x = (k) => shown.left + (figure.x[k] * shown.width) / figure.width;
          return [slider.left - x(0), slider.right - x(8)];
        });
        assert.ok(ends.every((gap) => Math.abs(gap) < 1), `slider ends off the line's by ${ends}`);
        const results = await new AxeBuilder({ page }).analyze();
        const bad = results.violations.filter((v) => v.impact !== "minor");
        assert.deepEqual(bad.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`), []);
        assert.deepEqual(errors, []);
      } finally {
        if (larger) await page.click("#larger-text"); // the next test's page starts as it was
        await context.close();
      }
    });
  }

  test("the sections switch with the tabs' arrow keys, and Larger text is remembered", async () => {
    const { context, page } = await projectorAt(1366, 768);
    try {
      await page.focus("#panel-tab-figures");
      await page.keyboard.press("ArrowRight");
      assert.equal(await page.evaluate(() => document.body.dataset.panelTab), "chart");
      assert.equal(await page.isVisible("#panel-chart img"), true);
      assert.equal(await page.isVisible("#panel-line dl"), false);
      await page.keyboard.press("ArrowRight");
      assert.equal(await page.evaluate(() => document.body.dataset.panelTab), "match");
      assert.equal(await page.isVisible("#match-table"), true);
      await page.keyboard.press("Home");
      assert.equal(await page.evaluate(() => [document.body.dataset.panelTab, document.activeElement.id].join()), "figures,panel-tab-figures");
      assert.equal(await page.evaluate(() => document.body.dataset.screen), "4", "the program did not take the tabs' keys");

      const size = () => page.evaluate(() => parseFloat(getComputedStyle(document.querySelector("#panel-line dd")).fontSize));
      const lineSize = () =>
        page.evaluate(() => {
          const figure = window.vantorel.features.line.animation.marks();
          return (figure.font * document.getElementById("animation-figure").clientWidth) / figure.width;
        });
      const before = await size();
      const lineBefore = await lineSize();
      await page.click("#larger-text");
      assert.equal(await page.getAttribute("#larger-text", "aria-pressed"), "true");
      await settled(page);
      assert.ok((await size()) > 1.2 * before, `larger text ${await size()} px against ${before}`);
      assert.ok((await lineSize()) > 1.15 * lineBefore, `the line's larger text ${await lineSize()} px against ${lineBefore}`);
      assert.deepEqual(await page.evaluate(layoutProblems), [], "with larger text");
      await page.reload({ waitUntil: "commit" });
      await waitForStage(page, STAGE.result, 4);
      assert.equal(await page.getAttribute("#larger-text", "aria-pressed"), "true", "remembered");
      await page.click("#projector");
      assert.ok(await page.evaluate(() => document.body.classList.contains("larger-text")));
      await page.click("#larger-text"); // the next test's page starts as it was
    } finally {
      await context.close();
    }
  });
});
