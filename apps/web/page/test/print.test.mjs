// Printed, on A4 and on Letter: one page with the line's picture, the line
// in motion, its figures, the table of the nine positions and the Smith
// chart, and none of the page's controls. The PDF is rendered back to a
// picture (poppler's pdftoppm) and kept for a look (VANTOREL_PRINT_DIR).
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";

import { decodePng } from "./png.mjs";
import { STAGE, openPage, withBrowser, waitForStage } from "./support.mjs";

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
});
