// Printed, on A4 and on Letter: one page with the line's picture, the line
// in motion, its figures, the table of the nine positions and the Smith
// chart, and none of the page's controls; with a match and the probe, their
// table, steps and readout too; an exercise as its problem, the student's
// entries and the verdicts, black on white, on one page. The PDF is rendered back to a
// picture (poppler's pdftoppm) and kept for a look (VANTOREL_PRINT_DIR).
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";

import { decodePng } from "./png.mjs";
import { STAGE, openPage, report, withBrowser, waitForStage } from "./support.mjs";

const env = withBrowser();

describe("printed", () => {
  test("the line, its figures, the table and the Smith chart on one A4 or Letter page, without controls", async () => {
    const { context, page, errors } = await openPage(env.browser, `${env.site.url}?z0=75&load=20-j130&screen=3`);
    await waitForStage(page, STAGE.result, 3);
    await page.waitForFunction(() => window.vantorel?.features.line?.animation.state().count > 0 && document.querySelector("#panel-chart img")?.complete);
    const dir = mkdtempSync(path.join(os.tmpdir(), "vantorel-print-"));
    try {
      for (const format of ["A4", "Letter"]) {
        const pdf = path.join(dir, `${format}.pdf`);
        await page.pdf({ path: pdf, format });
        const info = execFileSync("pdfinfo", [pdf], { encoding: "utf8" });
        assert.match(info, /^Pages:\s+1$/m, `${format}: ${info}`);
        const text = execFileSync("pdftotext", ["-layout", pdf, "-"], { encoding: "utf8" });
        for (const wanted of ["Reflection coefficient", "VSWR", "15.2176", "Position", "0 (the load)", "20.00 − j130.00", "Smith chart of the line"]) {
          assert.ok(text.includes(wanted), `${format}: "${wanted}" is printed`);
        }
        for (const control of ["Full screen", "Mute", "Copy link", "Projector view", "Open this line", "Pause", "Speed", "Tab: to the page"]) {
          assert.ok(!text.includes(control), `${format}: "${control}" is not printed`);
        }
        // The page as a picture: the program's black screen at the top left
        // and the white Smith chart below it.
        execFileSync("pdftoppm", ["-png", "-r", "50", "-singlefile", pdf, path.join(dir, format)]);
        const png = decodePng(readFileSync(path.join(dir, `${format}.png`)));
        const at = (fx, fy) => {
          const i = (Math.floor(fy * png.height) * png.width + Math.floor(fx * png.width)) * 4;
          return png.rgba[i] + png.rgba[i + 1] + png.rgba[i + 2];
        };
        let dark = 0;
        for (let y = 0.08; y < 0.25; y += 0.01) for (let x = 0.05; x < 0.45; x += 0.01) if (at(x, y) < 60) dark++;
        assert.ok(dark > 400, `${format}: the program's picture is printed (${dark} dark samples)`);
        if (process.env.VANTOREL_PRINT_DIR) copyFileSync(path.join(dir, `${format}.png`), path.join(process.env.VANTOREL_PRINT_DIR, `print-${format}.png`));
      }
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("with a match and the probe: the match's table and steps and the probe's readout, the match whole on its page", async () => {
    const { context, page, errors } = await openPage(env.browser, `${env.site.url}?z0=50&load=60-j80&screen=1&match=stub&at=0.3`);
    await waitForStage(page, STAGE.result, 1);
    await page.waitForFunction(() => window.vantorel?.features.line?.match.current() && document.getElementById("line-probe"));
    const dir = mkdtempSync(path.join(os.tmpdir(), "vantorel-print-"));
    try {
      const pdf = path.join(dir, "match.pdf");
      await page.pdf({ path: pdf, format: "A4" });
      // The line's page as without a match, and the match after it, whole.
      assert.match(execFileSync("pdfinfo", [pdf], { encoding: "utf8" }), /^Pages:\s+[12]$/m);
      const last = execFileSync("pdfinfo", [pdf], { encoding: "utf8" }).match(/^Pages:\s+(\d)/m)[1];
      const matchPage = execFileSync("pdftotext", ["-f", last, "-l", last, "-layout", pdf, "-"], { encoding: "utf8" });
      assert.ok(matchPage.includes("Match this line") && matchPage.includes("6. Check"), "the match whole on one page");
      const text = execFileSync("pdftotext", ["-layout", pdf, "-"], { encoding: "utf8" }).replace(/[ \t]+/g, " ");
      const table = report(["--load", "60-j80", "--match", "stub"]).split("\n").slice(2, 4);
      for (const row of table) assert.ok(text.includes(row.trim().split(/\s{2,}/).join(" ")), `the table's row "${row.trim()}" is printed`);
      for (const wanted of ["Short stub l", "1. Normalise: z = ZL / Z0 = 1.2 − j1.6", "−j cot 2πl", "The line at any point", "|V|", "0.3 λ"]) {
        assert.ok(text.includes(wanted), `"${wanted}" is printed`);
      }
      for (const control of ["Listen", "Method", "Solution on the moving line", "generator, 1 λ"]) assert.ok(!text.includes(control), `"${control}" is not printed`);
      // The match's table and steps at 9 pt or more: a word's box in
      // pdftotext is 1.164 of its font's size (DejaVu Sans's ascent and descent).
      const boxes = execFileSync("pdftotext", ["-f", last, "-l", last, "-bbox", pdf, "-"], { encoding: "utf8" });
      for (const word of ["Short", "0.1104", "Normalise:"]) {
        const found = boxes.match(new RegExp(`yMin="([\\d.]+)" xMax="[\\d.]+" yMax="([\\d.]+)">${word.replace(".", "\\.")}<`));
        assert.ok(found, `"${word}" on the match's page`);
        const points = (Number(found[2]) - Number(found[1])) / 1.164;
        assert.ok(points >= 8.95, `"${word}" printed at ${points.toFixed(1)} pt`);
      }
      if (process.env.VANTOREL_PRINT_DIR) {
        execFileSync("pdftoppm", ["-png", "-r", "60", "-singlefile", pdf, path.join(process.env.VANTOREL_PRINT_DIR, "print-match")]);
      }
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("an exercise: the problem, the entries and the verdicts, black on white, on one page, no buttons", async () => {
    const dir = mkdtempSync(path.join(os.tmpdir(), "vantorel-print-"));
    try {
      report(["--worksheet", dir, "--problems", "6", "--seed", "11", "--kinds", "stub"]);
      const sheet = readFileSync(path.join(dir, "worksheet.html"), "utf8");
      const link = sheet.match(/href="([^"]*exercise=[^"]*)"/)[1].replace(/&amp;/g, "&");
      const { context, page, errors } = await openPage(env.browser, `${env.site.url}${new URL(link).search}`);
      await page.waitForSelector("#exercise[data-ready]");
      const inputs = await page.$$("#exercise input[data-step]");
      await inputs[0].fill("0.3+j0.4");
      await inputs[1].fill("0.123");
      await page.click("#exercise-check");
      await page.waitForFunction(() => document.getElementById("exercise-status").textContent !== "");
      const notes = await page.$$eval("#exercise .step-note", (ns) => ns.map((n) => n.textContent).filter((t) => t));
      const pdf = path.join(dir, "exercise.pdf");
      await page.pdf({ path: pdf, format: "A4" });
      assert.match(execFileSync("pdfinfo", [pdf], { encoding: "utf8" }), /^Pages:\s+1$/m);
      const text = execFileSync("pdftotext", [pdf, "-"], { encoding: "utf8" }).replace(/\s+/g, " ");
      const statement = await page.textContent("#exercise-statement");
      for (const wanted of ["Exercise:", statement.replace(/\s+/g, " ").slice(0, 60), ...notes.map((n) => n.slice(0, 40))]) {
        assert.ok(text.includes(wanted), `"${wanted}" is printed`);
      }
      for (const control of ["Show answer", "Full screen", "Mute", "Keys:"]) assert.ok(!text.includes(control), `"${control}" is not printed`);
      assert.ok(!/\bCheck\b(?! your)/.test(text.replace(/Check your steps/g, "")), "the Check button is not printed");
      // The entries are printed in their fields.
      const fields = execFileSync("pdftotext", ["-layout", pdf, "-"], { encoding: "utf8" });
      assert.ok(fields.includes("0.3+j0.4") && fields.includes("0.123"), "the entries are printed");
      // Black on white: the heading's words are dark on the rendered page.
      execFileSync("pdftoppm", ["-png", "-r", "72", "-singlefile", pdf, path.join(dir, "exercise")]);
      const png = decodePng(readFileSync(path.join(dir, "exercise.png")));
      const boxes = execFileSync("pdftotext", ["-bbox", pdf, "-"], { encoding: "utf8" });
      const word = boxes.match(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">Exercise:<\/word>/);
      assert.ok(word, "the heading's place");
      let dark = 0;
      let light = 0;
      for (let y = Math.floor(word[2]); y < word[4]; y++) {
        for (let x = Math.floor(word[1]); x < word[3]; x++) {
          const i = (y * png.width + x) * 4;
          const sum = png.rgba[i] + png.rgba[i + 1] + png.rgba[i + 2];
          if (sum < 200) dark++;
          else if (sum > 700) light++;
        }
      }
      assert.ok(dark > 20 && light > dark, `the heading: ${dark} dark and ${light} light pixels`);
      if (process.env.VANTOREL_PRINT_DIR) copyFileSync(path.join(dir, "exercise.png"), path.join(process.env.VANTOREL_PRINT_DIR, "print-exercise.png"));
      assert.deepEqual(errors, []);
      await context.close();
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
});
