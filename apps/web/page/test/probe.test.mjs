// The probe: a link's at= places it; keys move it and the readout, the
// slider's words, the Smith chart's point and the moving line's marker
// follow, with the figures of vantorel-report --at; a drag on the figures
// moves it; Listen plays |V| along the line as pitch (recorded through the
// probe's hook on what it puts on the audio graph), one pitch on a matched
// line and nothing with Mute on; no serious accessibility fault with it shown.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import AxeBuilder from "@axe-core/playwright";

import { PHONE, STAGE, openPage, report, waitForStage, withBrowser } from "./support.mjs";

const env = withBrowser();

// The probe's script comes with the first result screen.
const state = (page) => page.evaluate(() => window.vantorel.features.line.probe.state());
const scheduled = (page) => page.evaluate(() => window.vantorel.features.line.probe.scheduled());

async function openProbe(search, options) {
  const opened = await openPage(env.browser, `${env.site.url}?${search}`, options);
  await waitForStage(opened.page, STAGE.result, 1);
  await opened.page.waitForFunction(() => window.vantorel?.features.line?.probe.state().shown && document.getElementById("smith-probe"));
  return opened;
}

async function waitForValue(page, value) {
  await page.waitForFunction((v) => window.vantorel.features.line.probe.state().value === v, String(value));
}

// The chart's centre and radius from the panel's SVG, and where the probe's
// point lies from it, as a fraction of the radius, and its angle.
async function chartPlace(page) {
  return page.evaluate(() => {
    const image = document.querySelector("#panel-chart img");
    const svg = decodeURIComponent(image.src.split(",")[1]);
    const chart = new DOMParser().parseFromString(svg, "image/svg+xml").getElementById("chart");
    const [cx, cy, r] = ["cx", "cy", "r"].map((a) => Number(chart.getAttribute(a)));
    const dot = document.getElementById("smith-probe");
    const x = (Number(dot.getAttribute("cx")) - cx) / r;
    const y = (cy - Number(dot.getAttribute("cy"))) / r;
    return { size: Math.hypot(x, y), degrees: (Math.atan2(y, x) * 180) / Math.PI, cx, cy, r };
  });
}

const readout = (page, fact) => page.textContent(`#probe-readout dd[data-fact="${fact}"]`);

// The moving line's marker x, against the figure's nine positions.
async function lineMarker(page) {
  return page.evaluate(() => {
    const marks = window.vantorel.features.line.animation.marks();
    const marker = document.getElementById("line-probe");
    return { x: marker && Number(marker.getAttribute("x1")), positions: marks?.x };
  });
}

describe("the probe", () => {
  test("a link's at= places it; keys move it, and the readout, its words, the chart and the line follow", async () => {
    const { context, page } = await openProbe("load=100%2Bj50&at=0.3");
    await waitForValue(page, 0.3);
    const exact = JSON.parse(report(["--load", "100+j50", "--at", "0.3,0.31", "--format", "json"])).at;
    let now = await state(page);
    assert.equal(now.text, "0.3 λ from the load, |V| 0.5636", "the distance and |V| first, short");
    assert.equal(await readout(page, "|V| (of the incident wave)"), `${exact[0].v_total.magnitude.toPrecision(4)} at 7.474°`);
    assert.equal(await readout(page, "Z toward the load"), "19.21 + j3.521 Ω");
    assert.equal(await readout(page, "Wavelengths toward generator"), "0.0131 λ");
    // The chart's point on the constant-VSWR circle at Gamma's angle there.
    let place = await chartPlace(page);
    assert.ok(Math.abs(place.size - exact[0].gamma.magnitude) < 1e-6, `|Γ| ${place.size}`);
    assert.ok(Math.abs(place.degrees - exact[0].gamma.angle_degrees) < 1e-4, `${place.degrees}°`);
    let marker = await lineMarker(page);
    const at = (d) => marker.positions[0] + (marker.positions[8] - marker.positions[0]) * (1 - d);
    assert.ok(Math.abs(marker.x - at(0.3)) < 0.01, `marker at ${marker.x}`);

    await page.focus("#probe-slider");
    await page.keyboard.press("ArrowLeft"); // toward the generator, at the left
    await waitForValue(page, 0.31);
    now = await state(page);
    assert.match(now.text, /^0\.31 λ from the load, \|V\| /);
    assert.equal(await readout(page, "Distance from the load"), "0.31 λ");
    assert.equal(await readout(page, "|V| (of the incident wave)"), `${exact[1].v_total.magnitude.toPrecision(4)} at ${exact[1].v_total.angle_degrees.toPrecision(4)}°`);
    place = await chartPlace(page);
    assert.ok(Math.abs(place.size - exact[1].gamma.magnitude) < 1e-6, "still on the circle");
    assert.ok(Math.abs(place.degrees - exact[1].gamma.angle_degrees) < 1e-4, `${place.degrees}°`);
    marker = await lineMarker(page);
    assert.ok(Math.abs(marker.x - at(0.31)) < 0.01, `marker at ${marker.x}`);
    // The program did not get the probe's key: still screen 1.
    assert.equal(await page.evaluate(() => document.body.dataset.screen), "1");

    // Page Up and Down to the screens' eighths, Home and End to the ends.
    for (const [key, value] of [["PageUp", 0.375], ["PageUp", 0.5], ["ArrowRight", 0.49], ["ArrowDown", 0.48], ["ArrowUp", 0.49], ["PageDown", 0.375], ["Home", 0], ["PageDown", 0], ["End", 1], ["ArrowLeft", 1]]) {
      await page.keyboard.press(key);
      await waitForValue(page, value);
    }
    // The slider runs as the line above it does: its ends under the line's
    // ends, the generator (one wavelength) at the left, the load at the right.
    for (const [key, end] of [["End", 0], ["Home", 8]]) {
      await page.keyboard.press(key);
      const seen = await page.evaluate(() => {
        const figure = window.vantorel.features.line.animation.marks();
        const shown = document.getElementById("animation-figure").getBoundingClientRect();
        const slider = document.getElementById("probe-slider").getBoundingClientRect();
        const thumb = document.getElementById("probe-thumb").getBoundingClientRect();
        const x = (k) => shown.left + (figure.x[k] * shown.width) / figure.width;
        return { generator: x(0), load: x(8), left: slider.left, right: slider.right, thumb: thumb.left + thumb.width / 2 };
      });
      assert.ok(Math.abs(seen.left - seen.generator) < 1 && Math.abs(seen.right - seen.load) < 1, JSON.stringify(seen));
      assert.ok(Math.abs(seen.thumb - (end === 8 ? seen.load : seen.generator)) < 1, `${key}: ${JSON.stringify(seen)}`);
    }
    await page.keyboard.press("End");

    // Stopped, the readout is said politely, short; S says it in full.
    await page.waitForFunction(() => /^1 λ from the load, \|V\| /.test(document.getElementById("probe-said").textContent));
    assert.equal(await page.getAttribute("#probe-said", "aria-live"), "polite");
    await page.keyboard.press("s");
    await page.waitForFunction(() => /^1 wavelength from the load: voltage /.test(document.getElementById("probe-said").textContent));

    // Playing or paused, the marks stay where the probe is.
    await page.keyboard.press("Home");
    await page.keyboard.press("PageUp");
    await waitForValue(page, 0.125);
    const before = [await chartPlace(page), await lineMarker(page)];
    await page.click("#animation-play");
    await page.click("#animation-step");
    assert.deepEqual([await chartPlace(page), await lineMarker(page)], before);

    // The chart's marks lie over its image, whatever size a view gives it.
    const boxes = () =>
      page.evaluate(() =>
        ["#panel-chart img", "#panel-chart .probe-overlay"].map((s) => {
          const b = document.querySelector(s).getBoundingClientRect();
          return [b.x, b.y, b.width, b.height].map(Math.round);
        })
      );
    let [image, overlay] = await boxes();
    assert.deepEqual(overlay, image);
    await page.click("#projector");
    await page.waitForFunction(() => document.body.classList.contains("projector"));
    [image, overlay] = await boxes();
    assert.deepEqual(overlay, image, "in the projector view");
    await context.close();
  });

  test("a drag on the moving line or round the Smith chart moves it", async () => {
    const { context, page } = await openProbe("load=100%2Bj50");
    await page.waitForFunction(() => window.vantorel.features.line.animation.marks() !== null && document.getElementById("line-probe"));
    // On the moving line: the position the pointer is at.
    const { positions } = await lineMarker(page);
    await page.locator("#animation-figure").scrollIntoViewIfNeeded();
    const box = await page.locator("#animation-figure").boundingBox();
    const width = (await page.evaluate(() => window.vantorel.features.line.animation.marks().width));
    const toClient = (x) => box.x + (x / width) * box.width;
    await page.mouse.move(toClient(positions[6]), box.y + box.height / 2);
    await page.mouse.down();
    await waitForValue(page, 0.25);
    await page.mouse.move(toClient(positions[2]), box.y + box.height / 2, { steps: 4 });
    await waitForValue(page, 0.75);
    await page.mouse.up();

    // Round the chart: the point on the circle in the direction of the pointer.
    const chart = await chartPlace(page);
    await page.locator("#panel-chart .chart-frame").scrollIntoViewIfNeeded();
    const frame = await page.locator("#panel-chart .chart-frame").boundingBox();
    const scale = frame.width / (2 * chart.cx); // the chart's centre is its middle
    const exact = JSON.parse(report(["--load", "100+j50", "--at", "0.6", "--format", "json"])).at[0];
    const angle = (exact.gamma.angle_degrees * Math.PI) / 180;
    const x = frame.x + (chart.cx + 0.8 * chart.r * Math.cos(angle)) * scale;
    const y = frame.y + (chart.cy - 0.8 * chart.r * Math.sin(angle)) * scale;
    await page.mouse.click(x, y);
    // Of the two places with that Gamma, 0.1 and 0.6, the one nearer 0.75.
    await page.waitForFunction(() => Math.abs(window.vantorel.features.line.probe.value() - 0.6) < 0.002);
    await context.close();
  });

  test("Listen plays |V| as pitch: low at the minimum, high at the maximum; one pitch on a matched line; none muted", async () => {
    const { context, page } = await openProbe("load=100%2Bj50");
    assert.deepEqual(await scheduled(page), [], "no sound without a key or a tap");
    await page.click("#probe-listen");
    await page.waitForFunction(() => window.vantorel.features.line.probe.scheduled().some((s) => s.kind === "listen"));
    const played = (await scheduled(page)).filter((s) => s.kind === "listen");
    assert.equal(played[0].at, 0);
    assert.ok(Math.abs(played[played.length - 1].at - 2) < 1e-9, "load to a wavelength in two seconds");
    const low = played.reduce((a, b) => (b.hertz < a.hertz ? b : a));
    const high = played.reduce((a, b) => (b.hertz > a.hertz ? b : a));
    assert.ok(high.hertz > 1.5 * low.hertz, `${low.hertz} Hz to ${high.hertz} Hz`);
    // The lowest and highest where the line has its minima and maxima, two
    // seconds a wavelength.
    const line = JSON.parse(report(["--load", "100+j50", "--format", "json"])).exact;
    const near = (t, list) => list.some((d) => Math.abs(t / 2 - d) < 0.006);
    assert.ok(near(low.at, line.voltage_minima_wavelengths), `lowest at ${low.at} s`);
    assert.ok(near(high.at, line.voltage_maxima_wavelengths), `highest at ${high.at} s`);
    // A move of the probe by a key sounds its own point.
    await page.focus("#probe-slider");
    await page.keyboard.press("ArrowLeft");
    await page.waitForFunction(() => window.vantorel.features.line.probe.scheduled().some((s) => s.kind === "touch"));

    // Muted: neither Listen nor a move puts anything on the audio graph.
    await page.click("#mute");
    await page.evaluate(() => window.vantorel.features.line.probe.clearScheduled());
    await page.click("#probe-listen");
    await page.focus("#probe-slider");
    await page.keyboard.press("ArrowLeft");
    await waitForValue(page, 0.02);
    assert.deepEqual(await scheduled(page), []);
    assert.equal((await state(page)).sounding, 0);
    await page.click("#mute"); // the next test's page starts unmuted
    await context.close();

    const matched = await openProbe("load=50");
    await matched.page.click("#probe-listen");
    await matched.page.waitForFunction(() => window.vantorel.features.line.probe.scheduled().some((s) => s.kind === "listen"));
    const pitches = new Set((await scheduled(matched.page)).map((s) => s.hertz));
    assert.equal(pitches.size, 1, `one steady tone, not ${[...pitches].join(", ")}`);
    await matched.context.close();
  });

  test("with the probe shown there is no serious accessibility fault", async () => {
    for (const options of [undefined, PHONE]) {
      const { context, page } = await openProbe("load=30-j40&z0=75&at=0.2", options);
      await page.locator("#probe").scrollIntoViewIfNeeded();
      const results = await new AxeBuilder({ page }).analyze();
      const bad = results.violations.filter((v) => v.impact === "serious" || v.impact === "critical");
      assert.deepEqual(bad.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`), []);
      assert.equal(await page.getAttribute("#probe-slider", "role"), "slider");
      await context.close();
    }
  });
});
