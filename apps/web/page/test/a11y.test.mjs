// What a screen reader meets: no serious or critical accessibility fault at
// the title, the questions or a result screen; the panel's live region says
// the question and the value typed; at a result screen the panel names the
// screen and holds the program's own numbers.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import AxeBuilder from "@axe-core/playwright";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";

import { PHONE, STAGE, openPage, report, toClosing, waitForStage, waitForTitle, withBrowser } from "./support.mjs";

const env = withBrowser();

async function expectAccessible(page, where) {
  const results = await new AxeBuilder({ page }).analyze();
  const bad = results.violations.filter((v) => v.impact === "serious" || v.impact === "critical");
  assert.deepEqual(
    bad.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`),
    [],
    `${where}: serious or critical violations`
  );
}

const liveText = (page) => page.textContent("#panel-now");

describe("for a screen reader", () => {
  test("title, questions and a result screen have no serious accessibility fault", async () => {
    const { context, page } = await openPage(env.browser, env.site.url);
    await waitForTitle(page);
    await expectAccessible(page, "title");
    await page.keyboard.press("k");
    await waitForStage(page, STAGE.questions);
    await page.keyboard.type("y");
    await page.waitForFunction(() => /Impedance\?/.test(document.getElementById("panel-now").textContent));
    await expectAccessible(page, "questions");
    await page.keyboard.type("75\ryu20\r-130\r");
    await waitForStage(page, STAGE.result, 1);
    await expectAccessible(page, "result screen 1");
    await context.close();

    // On a phone the key pad shows and the table scrolls sideways.
    const phone = await openPage(env.browser, `${env.site.url}?screen=3`, PHONE);
    await waitForStage(phone.page, STAGE.result, 3);
    assert.ok(await phone.page.isVisible("#keypad"));
    await expectAccessible(phone.page, "result screen 3 on a phone");
    await phone.context.close();

    // A link's notice, and the projector view.
    const wide = await openPage(env.browser, `${env.site.url}?load=0+j50&screen=3`, { viewport: { width: 1366, height: 768 } });
    await waitForStage(wide.page, STAGE.result, 3);
    assert.ok(await wide.page.isVisible("#notice"));
    await expectAccessible(wide.page, "a link's notice");
    await wide.page.click("#projector");
    await expectAccessible(wide.page, "the projector view");
    await wide.context.close();
  });

  test("the live region through a whole pass: each answer heard before the next question, and the end", async () => {
    const { context, page } = await openPage(env.browser, env.site.url);
    const live = await page.evaluate(() => {
      const region = document.getElementById("panel-now");
      return [region.getAttribute("aria-live"), region.getAttribute("aria-atomic")];
    });
    assert.deepEqual(live, ["polite", "true"]);
    // What the region holds once each change settles (a text replaced in
    // the same moment is never read out, so it is not recorded).
    await page.evaluate(() => {
      const region = document.getElementById("panel-now");
      window.__said = [];
      new MutationObserver(() => window.__said.push(region.textContent)).observe(region, {
        childList: true,
        characterData: true,
        subtree: true,
      });
    });
    await waitForTitle(page);
    assert.match(await liveText(page), /^Title screen/);
    // Each step: the keys, then the parts one text of the region holds, in
    // order: an answer or a value shown back together with what follows it.
    const steps = [
      ["k", ["Questions about the line.", "Change the characteristic Impedance (50 ohms)? (y/n)"]],
      ["y", ["Change the characteristic Impedance (50 ohms)? (y/n) Answer: yes.", "What is the new Impedance?"]],
      ["7", ["What is the new Impedance? Typed so far: 7"]],
      ["5", ["What is the new Impedance? Typed so far: 75"]],
      [["Backspace"], ["What is the new Impedance? Typed so far: 7"]],
      ["5\r", ["Characteristic Impedance is 75 ohms.", "Change load Impedance (50 ohms)? (y/n)"]],
      ["y", ["Change load Impedance (50 ohms)? (y/n) Answer: yes.", "Select: O - open, S - short, U - user value."]],
      ["u", ["What is the Real part?"]],
      ["20\r", ["The real part of the Load Impedance is 20 ohms.", "What value is the 'j' multiplier?"]],
      ["-13", ["What value is the 'j' multiplier? Typed so far: -13"]],
      ["\r", ["Stand By: working out the line."]],
      [[], ["Screen 1 of 4: voltage phasors", "load 20 − j13 Ω"]],
      [" ", ["Screen 2 of 4: current phasors"]],
      [" ", ["Screen 3 of 4: total voltage, total current"]],
      [" ", ["Screen 4 of 4: the standing-wave envelope"]],
      [" ", ["The End. Restart? Y starts again; any other key ends the program."]],
      ["n", ["Vantorel has ended."]],
    ];
    for (const [keys, parts] of steps) {
      await page.evaluate(() => (window.__said.length = 0));
      if (Array.isArray(keys)) for (const key of keys) await page.keyboard.press(key);
      else await page.keyboard.type(keys);
      const heard = (said) => said.some((text) => {
        let at = 0;
        for (const part of parts) {
          at = text.indexOf(part, at);
          if (at < 0) return false;
          at += part.length;
        }
        return true;
      });
      const found = await page
        .waitForFunction(`(${heard})(window.__said)`.replace("parts", JSON.stringify(parts)), undefined, { polling: 20, timeout: 5000 })
        .then(() => true, () => false);
      const said = await page.evaluate(() => window.__said);
      assert.ok(found, `after ${JSON.stringify(keys)} no text of the region held ${JSON.stringify(parts)}: ${JSON.stringify(said)}`);
    }
    // Once the program has ended, the region says so and nothing else.
    assert.equal(await page.evaluate(() => document.body.dataset.state), "ended");
    assert.equal(await liveText(page), "Vantorel has ended. Start again loads it anew.");
    await context.close();
  });

  test("every Tab stop has something to show, and a focus ring of 2 px or more at 3:1 or more", async () => {
    const { context, page } = await openPage(env.browser, `${env.site.url}?z0=75&load=20-j130&screen=3`);
    // The ring of the focused element (the canvas's is its stage's) and
    // what it is.
    const focused = () =>
      page.evaluate(() => {
        const element = document.activeElement;
        const ringed = element.id === "screen" ? document.getElementById("stage") : element;
        const style = getComputedStyle(ringed);
        const box = element.getBoundingClientRect();
        let width = style.outlineStyle === "none" ? 0 : parseFloat(style.outlineWidth);
        let colour = style.outlineColor;
        // A box-shadow ring: "rgb(...) 0px 0px 0px 2px".
        const shadow = /^(rgba?\([^)]*\)) 0px 0px 0px (\d+(?:\.\d+)?)px/.exec(style.boxShadow);
        if (width === 0 && shadow) [colour, width] = [shadow[1], parseFloat(shadow[2])];
        return {
          what: element.id || element.tagName,
          width: box.width,
          height: box.height,
          text: element.tagName === "DIV" ? element.textContent.trim() : "-",
          ring: width,
          colour,
        };
      });
    const luminance = (rgb) => {
      const [r, g, b] = rgb.match(/\d+(\.\d+)?/g).slice(0, 3).map((v) => {
        const c = Number(v) / 255;
        return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    // The page's background is black.
    const contrast = (rgb) => (luminance(rgb) + 0.05) / 0.05;
    const walk = async (where) => {
      await page.focus("#screen");
      const seen = [];
      for (let i = 0; i < 40; i++) {
        await page.keyboard.press("Tab");
        const stop = await focused();
        if (stop.what === "screen" || stop.what === "BODY" || seen.some((s) => s.what === stop.what)) break;
        seen.push(stop);
        assert.ok(stop.width > 0 && stop.height > 0, `${where}: ${stop.what} is a Tab stop of ${stop.width} x ${stop.height} px`);
        assert.notEqual(stop.text, "", `${where}: ${stop.what} is an empty Tab stop`);
        assert.ok(stop.ring >= 2, `${where}: ${stop.what}'s focus ring is ${stop.ring} px`);
        assert.ok(contrast(stop.colour) >= 3, `${where}: ${stop.what}'s focus ring ${stop.colour} is ${contrast(stop.colour).toFixed(2)}:1`);
      }
      return seen.map((s) => s.what);
    };
    await waitForStage(page, STAGE.result, 3);
    const atResult = await walk("result screen 3");
    assert.ok(atResult.includes("panel-table") && atResult.includes("measured-vswr"), atResult.join(", "));
    // The canvas's own ring.
    await page.focus("#screen");
    const canvas = await focused();
    assert.ok(canvas.ring >= 2 && contrast(canvas.colour) >= 3, JSON.stringify(canvas));
    // The questions of the next pass: no table, so no Tab stop for it.
    await toClosing(page, 3);
    await page.keyboard.press("y");
    await waitForStage(page, STAGE.questions);
    const atQuestions = await walk("questions");
    assert.ok(!atQuestions.includes("panel-table"), atQuestions.join(", "));
    await context.close();
  });

  test("at each result screen the panel names it and shows the program's numbers", async () => {
    const expected = JSON.parse(report(["--z0", "75", "--load", "20-j130", "--format", "json"]));
    const { context, page } = await openPage(env.browser, `${env.site.url}?z0=75&load=20-j130`);
    // The columns of each screen's table after position and distance, as the report names them.
    const columns = {
      1: ["v_incident", "v_reflected", "v_total"],
      2: ["i_incident", "i_reflected", "i_total"],
      3: ["v_total", "i_total", "impedance", "zin_ohms"],
      4: ["v_total"],
    };
    const names = {
      1: /^Screen 1 of 4: voltage phasors; the load is at the right end/,
      2: /^Screen 2 of 4: current phasors; the load is at the right end/,
      3: /^Screen 3 of 4: total voltage, total current and the impedance/,
      4: /^Screen 4 of 4: the standing-wave envelope/,
    };
    for (const n of [1, 2, 3, 4]) {
      if (n > 1) await page.keyboard.press(" ");
      await waitForStage(page, STAGE.result, n);
      assert.match(await liveText(page), names[n]);
      const rows = await page.$$eval("#panel-table tbody tr", (trs) =>
        trs.map((tr) => [...tr.querySelectorAll("td")].slice(1).map((td) => td.textContent))
      );
      assert.equal(rows.length, 9);
      rows.forEach((cells, k) => {
        const want = columns[n].map((name) => {
          if (name === "zin_ohms") {
            const value = expected.exact.zin_ohms[k];
            return `${value.r.toFixed(2)} ${value.x < 0 ? "−" : "+"} j${Math.abs(value.x).toFixed(2)}`;
          }
          const value = expected.positions[k][name];
          if (n === 4) return value.magnitude.toFixed(2);
          return `${value.magnitude.toFixed(2)} at ${value.angle.toFixed(2)}°`;
        });
        assert.deepEqual(cells, want, `screen ${n}, position ${k}`);
      });
    }
    const facts = await page.$$eval("#panel-line dd", (dds) => Object.fromEntries(dds.map((dd) => [dd.dataset.fact, dd.textContent])));
    assert.equal(facts["Return loss"], `${expected.exact.return_loss_db.toFixed(2)} dB`);
    // The first minimum lies where the reflected wave opposes the incident
    // one: (angle of the reflection + 180°) / 720° wavelengths from the load.
    const first = ((expected.exact.gamma.angle_degrees + 360 + 180) % 360) / 720;
    assert.equal(facts["Voltage minima"], `${first.toFixed(4)} λ and ${(first + 0.5).toFixed(4)} λ from the load`);
    assert.equal(facts["Voltage maxima"], `${(first + 0.25).toFixed(4)} λ and ${(first + 0.75).toFixed(4)} λ from the load`);
    await context.close();
  });

  test("the panel shows the report's Smith chart of the line, with a text alternative", async () => {
    const dir = mkdtempSync(path.join(os.tmpdir(), "vantorel-smith-"));
    let expected;
    try {
      report(["--z0", "75", "--load", "20-j130", "--smith", path.join(dir, "smith.svg")]);
      expected = readFileSync(path.join(dir, "smith.svg"), "utf8");
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
    const { context, page } = await openPage(env.browser, `${env.site.url}?z0=75&load=20-j130&screen=2`);
    await waitForStage(page, STAGE.result, 2);
    const image = await page.$eval("#panel-chart img", (img) => ({ src: img.src, alt: img.alt }));
    assert.equal(decodeURIComponent(image.src.slice(image.src.indexOf(",") + 1)), expected);
    assert.match(image.alt, /^Smith chart: the load at Γ 0\.8767 at -59\.09°.*VSWR 15\.22/);
    // The questions of the next pass take the chart away.
    await toClosing(page, 2);
    await page.keyboard.press("y");
    await waitForStage(page, STAGE.questions);
    assert.equal(await page.$("#panel-chart img"), null);
    await context.close();
  });
});
