// Homework as a class meets it: a sheet printed with hidden answers, whose
// links say answers=hidden. Each kind's page then states none of its answers,
// in text, attributes, SVG or DOM that is only hidden, even with the
// problem's line run through the program, until a step is checked right, and
// then that step's alone. Without it, an exercise link opens the program on
// the problem's line (a slotted line's measured load too). Keyboard alone
// and a phone: the first field has the focus, the key pad types into it, a
// minus sign goes in; Copy link keeps the exercise and its hidden answers.
import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { PHONE, STAGE, openPage, report, settle, waitForStage, waitForTitle, withBrowser, worksheetProblems } from "./support.mjs";

const env = withBrowser();

// One problem of each kind, with the links vantorel-report writes for it.
const SHEET = worksheetProblems(["--problems", "7", "--seed", "23", "--hide-answers",
  "--kinds", "gamma,input-impedance,voltage-minimum,slotted-line,stub,quarter-wave,bounce"]);

function answerOf(problem, name, solution = 0) {
  const value = problem.answers[name];
  return Array.isArray(value) ? value[solution] : value;
}

// An answer as a student types it: four significant digits.
function typed(value) {
  const f = (v) => String(Number(v.toPrecision(4)));
  if (typeof value === "number") return f(value);
  return `${f(value.r)}${value.x < 0 ? "-" : "+"}j${f(Math.abs(value.x))}`;
}

// The figures of an answer, as sizes: one number, or an impedance's parts.
function figures(value) {
  return (typeof value === "number" ? [value] : [value.r, value.x]).map(Math.abs).filter((v) => v > 0);
}

// The numbers a page writes anywhere, as numbers.
function numbersIn(text) {
  return [...text.matchAll(/\d+(?:\.\d+)?(?:e[+-]?\d+)?/g)].map((m) => Number(m[0]));
}

// Whether a figure shows among the numbers, written to 3, 4, 6 or 12
// significant digits; one too short to tell anything (0.5, 12) or that the
// page writes anyway (baseline) or the problem gives is passed over.
function shows(shown, value, passed) {
  for (const digits of [3, 4, 6, 12]) {
    const written = Number(value.toPrecision(digits));
    if (String(written).replace(".", "").replace(/^0+/, "").length < 3) continue;
    if (passed.some((g) => Math.abs(g - written) <= 1e-9 * Math.max(1, g))) continue;
    if (shown.has(written)) return true;
  }
  return false;
}

// Every text, attribute and SVG string of the page (hidden DOM, data: URLs
// of images decoded, the fields' values), as the set of numbers in them.
async function pageNumbers(page) {
  const text = await page.evaluate(() => {
    const parts = [document.documentElement.outerHTML];
    for (const e of document.querySelectorAll("[src^='data:']")) parts.push(decodeURIComponent(e.getAttribute("src")));
    for (const input of document.querySelectorAll("input, select, textarea")) parts.push(input.value);
    return parts.join("\n");
  });
  return new Set(numbersIn(text));
}

// What the problem gives, which the page may write.
function givens(problem) {
  const out = [problem.z0_ohms, problem.distance_wavelengths, problem.vswr, problem.first_minimum_wavelengths,
    problem.rg_ohms, problem.step_volts, problem.point, problem.time_delays, problem.percent];
  for (const part of (problem.load ?? "").split(/[+-]j/)) out.push(Number(part));
  return out.filter((v) => Number.isFinite(v));
}

// The answers a step asks for, over both solutions.
function stepAnswers(problem, name) {
  return Array.from({ length: problem.solutions }, (_, k) => answerOf(problem, name, k)).flatMap(figures);
}

// The keys of the questions for the problem's line, its load rounded to
// whole ohms as the questions take it (a slotted line's: the answer).
function lineKeys(problem) {
  const load =
    problem.kind === "slotted-line"
      ? problem.answers.load
      : (([r, sign, x]) => ({ r: Number(r), x: (sign === "-" ? -1 : 1) * Number(x) }))(/^([\d.]+)([+-])j([\d.]+)$/.exec(problem.load).slice(1));
  const r = Math.max(1, Math.round(load.r));
  const x = Math.round(load.x);
  return ` y${problem.z0_ohms}\ryu${r}\r${x === 0 ? "" : x}\r`;
}

async function openExercise(search, options) {
  const opened = await openPage(env.browser, `${env.site.url}${search}`, options);
  await opened.page.waitForSelector("#exercise[data-ready]");
  return opened;
}

// Types the keys as the student would, one more each time the program tells
// the page something (each key it takes makes it say something), as a
// link's keys go: the program throws away keys typed ahead of some stages.
async function typeKeys(page, keys) {
  await page.evaluate((all) => {
    const core = window.vantorel.features.core.page;
    const pending = [...all];
    const event = (c) =>
      c === "\r" ? { key: "Enter", code: "Enter" }
      : c === " " ? { key: " ", code: "Space" }
      : c === "-" ? { key: "-", code: "Minus" }
      : /[0-9]/.test(c) ? { key: c, code: `Digit${c}` }
      : { key: c, code: `Key${c.toUpperCase()}` };
    core.onNarrate(() => pending.length > 0 && core.queueKey(event(pending.shift()), true));
    core.queueKey(event(pending.shift()), true);
  }, keys);
}

describe("answers=hidden", () => {
  const baseline = [];
  test("a plain page's own numbers", async () => {
    const { context, page } = await openPage(env.browser, env.site.url);
    await waitForTitle(page);
    baseline.push(...(await pageNumbers(page)));
    await context.close();
  });

  for (const { problem, search } of SHEET) {
    test(`${problem.kind}: no answer on the page until its step is checked right`, async () => {
      assert.match(search, /answers=hidden/);
      const { context, page, errors } = await openExercise(search);
      const passed = [...baseline, ...givens(problem)];
      const absent = async (names, when) => {
        const shown = await pageNumbers(page);
        for (const name of names) {
          for (const value of stepAnswers(problem, name)) {
            assert.ok(!shows(shown, value, passed), `${problem.kind} ${when}: ${name}'s answer ${value} is on the page`);
          }
        }
      };
      const names = problem.steps.map((s) => s.name);
      const extras = Object.keys(problem.answers).filter((n) => !names.includes(n));
      // The program waits at its title.
      await waitForTitle(page);
      assert.equal(await page.evaluate(() => document.body.dataset.stage), STAGE.title);
      await absent([...names, ...extras], "at the title");

      // The student runs the problem's line through the program, as with a
      // calculator: the page's figures of it stay withheld.
      await page.focus("#screen");
      await typeKeys(page, lineKeys(problem));
      await waitForStage(page, STAGE.result, 1);
      await page.waitForFunction(() => window.vantorel?.features.line?.probe !== undefined);
      await page.waitForSelector("#panel-withheld", { state: "attached" });
      assert.equal(await page.isVisible("#probe"), false);
      assert.equal(await page.isVisible("#match"), false);
      await page.keyboard.press("Space");
      await waitForStage(page, STAGE.result, 2);
      await absent([...names, ...extras], "with its line on the screens");
      // Switched on, the problem's line (a bounce's Rg from the link) draws
      // no echoes either.
      await page.click("#switch-on-open");
      await page.waitForFunction(() => /withheld/.test(document.getElementById("switch-problem")?.textContent ?? ""));
      assert.equal(await page.isVisible("#switch-figures"), false);
      await absent([...names, ...extras], "switched on");

      // One step checked right: its answer alone shows, as typed.
      const first = problem.steps[0];
      await page.fill(`input[data-step="${first.name}"]`, typed(answerOf(problem, first.name)));
      await page.click("#exercise-check");
      await page.waitForFunction((n) => document.getElementById(`step-${n}-note`).textContent === "Right.", first.name);
      const shown = await pageNumbers(page);
      assert.ok(
        figures(answerOf(problem, first.name)).some((v) => shows(shown, v, passed) || v < 0.1),
        `${first.name}'s answer is not in its field`
      );
      await absent(names.slice(1), "after the first step is right");
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test("the slotted line's own measurement in I measured... opens no line and names no load", async () => {
    const { problem, search } = SHEET.find((p) => p.problem.kind === "slotted-line");
    const { context, page } = await openExercise(search);
    const before = page.url();
    await page.fill("#measured-z0", String(problem.z0_ohms));
    await page.fill("#measured-vswr", String(problem.vswr));
    await page.fill("#measured-vmin", String(problem.first_minimum_wavelengths));
    await page.click("#measured-open");
    await page.waitForFunction(() => /exercise's own measurement/.test(document.getElementById("measured-status").textContent));
    assert.equal(page.url(), before);
    const shown = await pageNumbers(page);
    for (const value of stepAnswers(problem, "load")) {
      assert.ok(!shows(shown, value, givens(problem)), `the load's ${value} is on the page`);
    }
    await context.close();
  });

  test("Copy link keeps the exercise and its hidden answers", async () => {
    const { search } = SHEET.find((p) => p.problem.kind === "stub");
    const { context, page } = await openExercise(search);
    await page.click("#copy-link");
    const said = await settle(page, () => document.getElementById("link-status").textContent, undefined, (t) => t !== "");
    const href = new URL(said.replace(/^Link( copied)?: /, ""));
    const want = new URLSearchParams(await page.evaluate(() => window.location.search)); // written out in full
    for (const name of ["exercise", "z0", "load", "answers"]) assert.equal(href.searchParams.get(name), want.get(name), name);
    await context.close();
  });
});

describe("exercise links", () => {
  test("a slotted-line link opens the program on the problem's line", async () => {
    const { context, page, errors } = await openExercise("?exercise=slotted-line&z0=75&vswr=3.4&vmin=0.11");
    await waitForStage(page, STAGE.result, 1);
    const measured = JSON.parse(report(["--z0", "75", "--vswr", "3.4", "--vmin", "0.11", "--format", "json"]));
    const analysis = await page.evaluate(() => window.vantorel.features.core.panel.current().analysis);
    assert.equal(analysis.z0, 75);
    // The program's screens take the nearest load its questions take; the
    // page's exact figures are the measured load's own.
    assert.deepEqual([analysis.line.r, analysis.line.x], [measured.load.r_ohms, measured.load.x_ohms]);
    assert.equal(analysis.load, measured.measurement.load.text);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("keyboard alone: the first field has the focus, Tab goes on, a minus sign goes in", async () => {
    const { problem, search } = SHEET.find((p) => p.problem.kind === "stub");
    const { context, page } = await openExercise(search);
    await waitForTitle(page);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.step), problem.steps[0].name);
    for (const [i, step] of problem.steps.entries()) {
      if (i > 0) await page.keyboard.press("Tab");
      assert.equal(await page.evaluate(() => document.activeElement.dataset.step), step.name);
      await page.keyboard.type(typed(answerOf(problem, step.name)));
    }
    assert.match(await page.inputValue('input[data-step="b"]'), /^-?\d/);
    await page.keyboard.type("x"); // a slip of the hand, and back
    await page.keyboard.press("Backspace");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => /4 of 4 steps right/.test(document.getElementById("exercise-status").textContent));
    // The program never took the keys: it waits at its title.
    assert.equal(await page.evaluate(() => document.body.dataset.stage), STAGE.title);
    await context.close();
  });

  test("on a phone the key pad types into the field: digits, a minus sign, a point, ⌫, Enter", async () => {
    const { problem, search } = SHEET.find((p) => p.problem.kind === "stub");
    const { context, page } = await openExercise(search, PHONE);
    await waitForTitle(page);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.step), problem.steps[0].name);
    assert.equal(await page.getAttribute('input[data-step="b"]', "inputmode"), "text");
    await page.tap('input[data-step="b"]');
    const b = typed(answerOf(problem, "b"));
    for (const c of ["9", "⌫", ...b.replace("-", "−")]) await page.tap(`#keypad button:text-is("${c}")`);
    assert.equal(await page.inputValue('input[data-step="b"]'), b);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.step), "b");
    await page.tap('#keypad button:text-is("Enter")');
    await page.waitForFunction(() => document.getElementById("step-b-note").textContent !== "");
    // b alone is given, for one of the two solutions: it is right.
    assert.equal(await page.textContent("#step-b-note"), "Right.");
    assert.equal(await page.evaluate(() => document.body.dataset.stage), STAGE.title, "the program took no key");
    await context.close();
  });
});
