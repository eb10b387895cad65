// Exercise mode: each problem of a worksheet, opened through the sheet's own
// link, takes the right steps as right and names the usual slips; answers=
// hidden leaves out "Show answer"; the mode has no serious accessibility fault.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import AxeBuilder from "@axe-core/playwright";

import { STAGE, openPage, waitForStage, withBrowser, worksheetProblems } from "./support.mjs";

const env = withBrowser();

// A sheet of one problem of each kind, as vantorel-report writes it.
const SHEET = worksheetProblems(["--problems", "7", "--seed", "11"]);
const byKind = (kind) => SHEET.find((p) => p.problem.kind === kind);

// An answer as a student types it.
function typed(value) {
  if (typeof value === "number") return String(Number(value.toPrecision(4)));
  const f = (v) => String(Number(v.toPrecision(4)));
  return `${f(value.r)}${value.x < 0 ? "-" : "+"}j${f(Math.abs(value.x))}`;
}

function answerOf(problem, name, solution = 0) {
  const value = problem.answers[name];
  return Array.isArray(value) ? value[solution] : value;
}

async function openExercise(search, extra = "") {
  const opened = await openPage(env.browser, `${env.site.url}${search}${extra}`);
  await opened.page.waitForSelector("#exercise[data-ready]");
  return opened;
}

// Fills the steps, checks, and gives each step's aria-invalid and message.
async function checkSteps(page, entries) {
  await page.evaluate(() => {
    for (const input of document.querySelectorAll("#exercise input[data-step]")) input.value = "";
  });
  for (const [name, value] of Object.entries(entries)) await page.fill(`input[data-step="${name}"]`, value);
  await page.click("#exercise-check");
  await page.waitForFunction(() => document.getElementById("exercise-status").textContent !== "");
  return page.evaluate(() => {
    const out = {};
    for (const input of document.querySelectorAll("#exercise input[data-step]")) {
      const note = document.getElementById(input.getAttribute("aria-describedby"));
      out[input.dataset.step] = { invalid: input.getAttribute("aria-invalid"), message: note.textContent };
    }
    return out;
  });
}

function all(problem, solution = 0, change = {}) {
  const entries = {};
  for (const step of problem.steps) entries[step.name] = typed(answerOf(problem, step.name, solution));
  return { ...entries, ...change };
}

// For each kind, steps with one slip each: [step, what to type, the slip's words].
const SLIPS = {
  gamma: (p) => [
    ["gamma_angle", typed(((answerOf(p, "gamma_angle") + 360) % 360) - 180), "(Z0 − Z)"],
    ["vswr", typed(1 / answerOf(p, "vswr")), "1 / S"],
    ["z_load", typed({ r: answerOf(p, "z_load").r * p.z0_ohms, x: answerOf(p, "z_load").x * p.z0_ohms }), "divide by Z0"],
  ],
  "input-impedance": (p) => [
    ["z_in", typed(answerOf(p, "z_in_normalised")), "multiply by Z0"],
    ["beta_d", typed(2 * answerOf(p, "beta_d")), "2βd"],
  ],
  "voltage-minimum": (p) => [
    ["d_min", typed(0.5 - answerOf(p, "d_min")), "toward the load"],
    ["d_max", typed(720 * answerOf(p, "d_max")), "degrees"],
  ],
  "slotted-line": (p) => [["load", typed({ r: answerOf(p, "load").r, x: -answerOf(p, "load").x }), "toward the load"]],
  stub: (p) => [
    ["d", typed(0.5 - answerOf(p, "d")), "toward the load"],
    ["y_load", typed({ r: answerOf(p, "y_load").r / p.z0_ohms, x: answerOf(p, "y_load").x / p.z0_ohms }), "siemens"],
    ["l", typed(p.answers.l_open[0]), "open-circuited"],
    ["l", typed(answerOf(p, "l", 1)), "other solution"],
  ],
  "quarter-wave": (p) => [
    ["z1", typed(answerOf(p, "z1") / p.z0_ohms), "multiply by Z0"],
    ["z1", typed(answerOf(p, "z1", 1)), "other solution"],
  ],
  bounce: (p) => [
    ["gamma_load", typed(answerOf(p, "gamma_source")), "other end"],
    ["v_final", typed(answerOf(p, "v_launch")), "first wave"],
    ["echoes", typed(answerOf(p, "echoes") - 1), "One wave short"],
  ],
};

describe("exercise mode", () => {
  for (const { problem, search } of SHEET) {
    test(`${problem.kind}: right steps are right, slips are named`, async () => {
      const { context, page, errors } = await openExercise(search);
      assert.equal(await page.textContent("#exercise-statement"), problem.statement);
      for (let solution = 0; solution < problem.solutions; solution += 1) {
        const marks = await checkSteps(page, all(problem, solution));
        for (const step of problem.steps) {
          assert.deepEqual(marks[step.name], { invalid: "false", message: "Right." }, `${step.name}, solution ${solution + 1}`);
        }
      }
      for (const [name, value, words] of SLIPS[problem.kind](problem)) {
        const marks = await checkSteps(page, all(problem, 0, { [name]: value }));
        assert.equal(marks[name].invalid, "true", `${name} = ${value}`);
        assert.ok(marks[name].message.includes(words), `${name} = ${value}: “${marks[name].message}” names no “${words}”`);
      }
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test("Show answer reveals the worked steps, and answers=hidden has none", async () => {
    const { problem, search } = byKind("stub");
    const { context, page } = await openExercise(search);
    assert.equal(await page.isVisible("#exercise-answer"), false);
    await page.click("#exercise-show");
    assert.equal(await page.isVisible("#exercise-answer"), true);
    assert.ok((await page.textContent("#exercise-answer")).includes(problem.worked[0]));
    await context.close();

    const hidden = await openExercise(search, "&answers=hidden");
    assert.equal(await hidden.page.$("#exercise-show"), null);
    assert.equal(await hidden.page.$("#exercise-answer"), null);
    await hidden.context.close();
  });

  test("keyboard alone, spoken politely, and no serious accessibility fault", async () => {
    const { problem, search } = byKind("gamma");
    const { context, page } = await openExercise(search);
    // The program below opens on the problem's line.
    await waitForStage(page, STAGE.result, 1);
    const status = await page.$eval("#exercise-status", (e) => e.getAttribute("role"));
    assert.equal(status, "status");
    await page.focus(`input[data-step="${problem.steps[0].name}"]`);
    await page.keyboard.type(typed(answerOf(problem, problem.steps[0].name)));
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => /1 of \d steps right/.test(document.getElementById("exercise-status").textContent));
    const results = await new AxeBuilder({ page }).include("#exercise").analyze();
    const bad = results.violations.filter((v) => v.impact === "serious" || v.impact === "critical");
    assert.deepEqual(bad.map((v) => v.id), []);
    await context.close();
  });

  // A value pasted as documents write it: read by the checker's own reading
  // of loads (in the WebAssembly module), right, and said back as R+jX; a
  // character no value has is named as itself.
  test("values pasted from documents are read, said back, or refused by name", async () => {
    const { problem, search } = byKind("gamma");
    const { context, page, errors } = await openExercise(search);
    const { r, x } = answerOf(problem, "z_load");
    const f = (v) => String(Number(v.toPrecision(4)));
    const sign = x < 0 ? "\u2212" : "+";
    const size = f(Math.hypot(r, x));
    const angle = String(Number(((Math.atan2(x, r) * 180) / Math.PI).toFixed(2)));
    const pasted = [
      `${f(r)} ${sign} j ${f(Math.abs(x))}`, // the minus sign, spaces around j
      `${f(r)}${sign}j${f(Math.abs(x))} \u03a9`, // a trailing ohm sign
      `${f(r)} ${x < 0 ? "-" : "+"} ${f(Math.abs(x))} j ohms`,
      `${size}\u2220${angle}\u00b0`, // |Z|∠θ°
      `${size}@${angle}`,
    ];
    for (const text of pasted) {
      const marks = await checkSteps(page, { z_load: text });
      assert.equal(marks.z_load.invalid, "false", `${text}: ${marks.z_load.message}`);
      // Said back whenever it is not plain R+jX with spaces.
      const said = /^[\d.+\-j ]*$/.test(text) ? "" : "Read as \\d[\\d.]*[+-]j\\d[\\d.]*\\. ";
      assert.match(marks.z_load.message, new RegExp(`^${said}Right\\.$`), text);
    }
    for (const [text, named] of [
      [`${f(r)}${sign}j${f(Math.abs(x))}\u20ac`, 'It holds "\u20ac" (U+20AC)'],
      [`${f(r)}\u00b1j${f(Math.abs(x))}`, 'It holds "\u00b1" (U+00B1)'],
    ]) {
      const marks = await checkSteps(page, { z_load: text });
      assert.equal(marks.z_load.invalid, "true", text);
      assert.ok(marks.z_load.message.startsWith(named), `${text}: ${marks.z_load.message}`);
    }
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("a link the exercise cannot use says why", async () => {
    const { context, page } = await openPage(env.browser, `${env.site.url}?exercise=stub&z0=50&load=50`);
    await page.waitForFunction(() => /cannot be used/.test(document.getElementById("exercise").textContent));
    await context.close();
  });
});
