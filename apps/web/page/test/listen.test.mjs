// Listen to explore, by keyboard, heard through the audio graph itself: an
// init script records every oscillator the page makes (its wave, each pitch
// set and when it starts) and the stereo place set downstream of it. The
// probe's tone rises toward a maximum, its pan runs from the left at the
// generator to the right at the load, an earcon sounds at each extremum the
// probe crosses and where the stub stands, W and L play the line, and
// nothing sounds while muted.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { STAGE, openPage, report, waitForStage, withBrowser } from "./support.mjs";

const env = withBrowser();

function recordAudioGraph() {
  const graph = { oscillators: [] };
  window.__graph = graph;
  // The page's own context; whatever else wraps its methods stays under these.
  const proto = window.AudioContext.prototype;
  const createOscillator = proto.createOscillator;
  proto.createOscillator = function () {
    const node = createOscillator.call(this);
    const record = { node, type: null, pitches: [], started: null };
    graph.oscillators.push(record);
    const setPitch = node.frequency.setValueAtTime.bind(node.frequency);
    node.frequency.setValueAtTime = (value, time) => {
      record.pitches.push([time, value]);
      return setPitch(value, time);
    };
    const start = node.start.bind(node);
    node.start = (time) => {
      record.type = node.type;
      record.started = time;
      return start(time);
    };
    return node;
  };
  const createStereoPanner = proto.createStereoPanner;
  proto.createStereoPanner = function () {
    const node = createStereoPanner.call(this);
    node.__places = [];
    const setPan = node.pan.setValueAtTime.bind(node.pan);
    node.pan.setValueAtTime = (value, time) => {
      node.__places.push([time, value]);
      return setPan(value, time);
    };
    return node;
  };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (to, ...rest) {
    this.__to = to;
    return connect.call(this, to, ...rest);
  };
}

// The oscillators started since the last clear: their wave, pitches
// (relative to their start) and places, the places found downstream.
function heard() {
  return window.__graph.oscillators
    .filter((r) => r.started !== null)
    .map((r) => {
      let node = r.node;
      while (node && !node.__places) node = node.__to;
      return {
        type: r.type,
        pitches: r.pitches.map(([t, v]) => [t - r.started, v]),
        places: node ? node.__places.map(([t, v]) => [t - r.started, v]) : [],
      };
    });
}

async function openLine(query) {
  const opened = await openPage(env.browser, `${env.site.url}?${query}&screen=1`);
  await opened.page.addInitScript(recordAudioGraph);
  await opened.page.reload({ waitUntil: "commit" });
  await waitForStage(opened.page, STAGE.result, 1);
  await opened.page.waitForFunction(() => window.vantorel?.features.line?.probe.state().shown);
  await opened.page.focus("#probe-slider");
  return opened;
}

// Waits until `count` oscillators of a wave have started.
async function soundsOf(page, type, count) {
  await page.waitForFunction(
    ([t, n]) => window.__graph.oscillators.filter((r) => r.started !== null && r.type === t).length >= n,
    [type, count],
    { timeout: 10000 }
  );
}

const clear = (page) => page.evaluate(() => window.__graph.oscillators.splice(0));
const value = (page) => page.evaluate(() => window.vantorel.features.line.probe.value());

describe("Listen to explore", () => {
  test("the arrows: pitch from |V|, pan from the place, an earcon at each extremum crossed", async () => {
    const { context, page, errors } = await openLine("z0=50&load=100%2Bj50");
    try {
      const line = JSON.parse(report(["--load", "100+j50", "--format", "json"])).exact;
      await page.keyboard.press("End"); // one wavelength away, at the generator
      await page.waitForFunction(() => window.vantorel.features.line.probe.value() === 1);
      await clear(page);
      // To the load, a hundredth at a time: a tone each step, and the
      // earcons of the four extremes on the way.
      for (let k = 0; k < 100; k++) await page.keyboard.press("ArrowRight");
      const extremes = [...line.voltage_maxima_wavelengths, ...line.voltage_minima_wavelengths].filter((d) => d <= 1);
      await soundsOf(page, "sine", 100);
      await soundsOf(page, "triangle", extremes.length);
      const all = await page.evaluate(heard);
      assert.equal(await value(page), 0);
      const sines = all.filter((s) => s.type === "sine");
      const tones = sines.map((s, k) => ({ d: Math.round((0.99 - k * 0.01) * 100) / 100, tone: s }));
      // Pan: the generator left, the load right, in step with the place.
      for (const t of tones) {
        const pan = t.tone.places[0][1];
        assert.ok(Math.abs(pan - (1 - 2 * t.d)) < 1e-6, `pan ${pan} at ${t.d}`);
      }
      assert.ok(tones[0].tone.places[0][1] < -0.9 && tones.at(-1).tone.places[0][1] === 1);
      // Pitch rises from the minimum at 0.7869 toward the maximum at 0.5369.
      const [minimum] = line.voltage_minima_wavelengths.filter((d) => d > 0.5);
      const [maximum] = line.voltage_maxima_wavelengths.filter((d) => d > 0.5);
      const rising = tones.filter((t) => t.d < minimum && t.d > maximum).map((t) => t.tone.pitches[0][1]);
      assert.ok(rising.length > 20 && rising.every((hz, i) => i === 0 || hz > rising[i - 1]), `pitches ${rising}`);
      // An earcon at each extremum crossed, placed there: a maximum's
      // rising, a minimum's falling.
      const earcons = all.filter((s) => s.type === "triangle");
      assert.equal(earcons.length, extremes.length);
      const placed = earcons.map((e) => (1 - e.places[0][1]) / 2);
      for (const d of extremes) assert.ok(placed.some((p) => Math.abs(p - d) < 1e-6), `no earcon at ${d}: ${placed}`);
      for (const e of earcons) {
        const [first, second] = e.pitches.map((p) => p[1]);
        const at = (1 - e.places[0][1]) / 2;
        const isMaximum = line.voltage_maxima_wavelengths.some((d) => Math.abs(d - at) < 1e-6);
        assert.equal(second > first, isMaximum, `${isMaximum ? "maximum" : "minimum"} at ${at}: ${first} to ${second} Hz`);
      }
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test("W plays the whole line, L from the probe to the load, S says it all; the stub has its earcon; none muted", async () => {
    const { context, page, errors } = await openLine("z0=50&load=60-j80&match=stub");
    try {
      await page.waitForFunction(() => window.vantorel.features.line.match.current()?.outcome === "solved");
      const stub = await page.evaluate(() => window.vantorel.features.line.match.current().wave.distance);
      await page.keyboard.press("Home");
      await clear(page);
      for (let k = 0; k < 20; k++) await page.keyboard.press("ArrowLeft");
      await soundsOf(page, "sine", 20);
      await soundsOf(page, "square", 1);
      const clicks = (await page.evaluate(heard)).filter((s) => s.type === "square");
      assert.equal(clicks.length, 1, "one click where the stub stands");
      assert.ok(Math.abs((1 - clicks[0].places[0][1]) / 2 - stub) < 1e-6);
      assert.equal(await value(page), 0.2);

      await clear(page);
      await page.keyboard.press("w");
      await soundsOf(page, "sine", 1);
      let sweep = (await page.evaluate(heard)).find((s) => s.type === "sine");
      assert.ok(sweep.places[0][1] === 1 && sweep.places.at(-1)[1] === -1, "the whole line, from the load to a wavelength away");
      assert.ok(Math.abs(sweep.pitches.at(-1)[0] - 2) < 1e-6, "in two seconds");
      await clear(page);
      await page.keyboard.press("l");
      await soundsOf(page, "sine", 1);
      sweep = (await page.evaluate(heard)).find((s) => s.type === "sine");
      assert.ok(Math.abs(sweep.places[0][1] - 0.6) < 1e-6 && sweep.places.at(-1)[1] === 1, "from the probe to the load");
      await page.keyboard.press("s");
      await page.waitForFunction(() => /^0\.2 wavelengths from the load: voltage /.test(document.getElementById("probe-said").textContent));

      // Muted: nothing at all, by the arrows, W or L.
      await page.click("#mute");
      await page.focus("#probe-slider");
      await clear(page);
      for (const key of ["ArrowRight", "ArrowRight", "ArrowRight", "ArrowRight", "ArrowRight", "ArrowRight", "ArrowRight", "ArrowRight", "ArrowRight", "ArrowRight", "w", "l"]) await page.keyboard.press(key);
      assert.equal(await value(page), 0.1);
      await page.waitForTimeout(500); // what a sound would have taken to start
      assert.deepEqual(await page.evaluate(heard), [], "muted");
      await page.click("#mute"); // the next page starts unmuted
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});
