// Exercise mode: ?exercise=KIND&z0=..&load=.. (and distance=, or vswr= and
// vmin= for a slotted line, or rg=, volts=, point=, time= and percent= for
// a bounce) shows the problem above the program, a field for
// each step, "Check", which marks each field and names the usual slips, and
// "Show answer" (none with answers=hidden). The problem, its answer and the
// checking come from the page's figures module (from
// apps/web/exercise_module.cpp), the code vantorel-report's worksheets use;
// nothing is worked out here. The core loads it only for a link with
// exercise=.
//
// With answers=hidden nothing on the page states an answer before its step
// is checked right: no "Show answer", and while any step is not yet right
// the page's figures of the problem's line (the panel's, the probe's, the
// match's, the Smith chart's) are withheld, should the student run that line
// through the program (page.withhold). The first field has the focus; the
// key pad types into a field that has it (core/keypad.js), and a step whose
// answer may be negative takes a text keyboard, which has a minus sign.
import { figures, names, page } from "../core/index.js";

const params = new URLSearchParams(window.location.search);
const kind = params.get("exercise");

const section = document.getElementById("exercise");
const given = (name) => (params.get(name) ?? "").trim();
const GIVENS = ["z0", "load", "distance", "vswr", "vmin", "rg", "volts", "point", "time", "percent"];
const givens = [kind, ...GIVENS.map(given)];
const STRINGS = givens.map(() => "string");
const hideAnswers = params.get("answers") === "hidden";

function loadModule() {
  return figures();
}

function element(tag, attributes = {}, text = "") {
  const e = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) e.setAttribute(name, value);
  if (text !== "") e.textContent = text;
  return e;
}

// Each kind's title, from the names module.
const TITLES = Object.fromEntries(names.EXERCISE_KINDS.map((k) => [k.name, k.title]));

// An answer as the sheets write it: R+jX for an impedance or admittance.
function shown(value) {
  const f = (v) => String(Number(v.toPrecision(6)));
  if (typeof value === "number") return f(value);
  return `${f(value.r)} ${value.x < 0 ? "−" : "+"} j${f(Math.abs(value.x))}`;
}

// Steps whose answer may be negative besides angles and R + jX.
const SIGNED = new Set(["b", "gamma_load", "gamma_source", "v_at", "i_at"]);

// The problem's line, as a result screen's analysis names it: its z0, and
// its load (for a slotted line, the load that is the answer) within the
// whole ohm the program's questions round it to.
function problemLine(problem) {
  let load = null;
  if (problem.kind === names.EXERCISE_KIND.SLOTTED_LINE) {
    load = problem.answers.load;
  } else {
    const found = /^(\d+(?:\.\d+)?)([+-])j(\d+(?:\.\d+)?)$/.exec(problem.load);
    if (found) load = { r: Number(found[1]), x: (found[2] === "-" ? -1 : 1) * Number(found[3]) };
  }
  return (analysis) =>
    analysis.z0 === problem.z0_ohms &&
    (load === null ||
      (analysis.line.kind === names.LOAD_KIND.USER && Math.abs(analysis.line.r - load.r) <= 1 && Math.abs(analysis.line.x - load.x) <= 1));
}

function build(instance, problem) {
  if (hideAnswers) page.withhold(problemLine(problem));
  const heading = element("h2", { id: "exercise-heading" }, `Exercise: ${TITLES[problem.kind]}`);
  const statement = element("p", { id: "exercise-statement" }, problem.statement);
  const form = element("form", { id: "exercise-form", novalidate: "" });
  const fields = [];
  for (const step of problem.steps) {
    const id = `step-${step.name}`;
    const row = element("div", { class: "exercise-step" });
    const label = element("label", { for: id }, step.label + (step.unit ? ` (${step.unit})` : ""));
    const input = element("input", {
      id,
      name: step.name,
      "data-step": step.name,
      autocomplete: "off",
      // A phone's decimal pad may have no minus sign: signed steps take text.
      inputmode: step.type === "complex" || SIGNED.has(step.name) || step.type === "angle" ? "text" : "decimal",
      "aria-describedby": `${id}-note`,
      placeholder: step.type === "complex" ? "R+jX" : "",
    });
    const note = element("span", { id: `${id}-note`, class: "step-note" });
    row.append(label, input, note);
    form.append(row);
    fields.push({ step, input, note });
  }
  const buttons = element("div", { class: "exercise-buttons" });
  const check = element("button", { type: "submit", id: "exercise-check" }, "Check");
  buttons.append(check);
  let show = null;
  if (!hideAnswers) {
    show = element("button", { type: "button", id: "exercise-show", "aria-expanded": "false", "aria-controls": "exercise-answer" }, "Show answer");
    buttons.append(show);
  }
  form.append(buttons);
  const status = element("p", { id: "exercise-status", role: "status" });
  section.append(heading, statement, form, status);
  section.setAttribute("aria-labelledby", "exercise-heading");

  form.addEventListener("submit", (event) => {
    event.preventDefault();
    const entries = fields.map(({ step, input }) => `${step.name}=${input.value.replace(/\n/g, " ")}`).join("\n");
    const reply = JSON.parse(instance.ccall("exercise_answer", "string", [...STRINGS, "string"], [...givens, entries]));
    if (!reply.ok) {
      status.textContent = `Cannot check: ${reply.error}.`;
      return;
    }
    let right = 0;
    const wrong = [];
    for (const verdict of reply.verdicts) {
      const field = fields.find((f) => f.step.name === verdict.step);
      if (!verdict.answered) {
        field.input.removeAttribute("aria-invalid");
        field.note.textContent = "";
        continue;
      }
      field.input.setAttribute("aria-invalid", verdict.right ? "false" : "true");
      // What the checker read, said back where it is not what was typed
      // (a pasted "2−j1 Ω" or "2.236∠26.57°" comes back as R+jX).
      const said = verdict.read !== undefined && verdict.read !== field.input.value.replace(/\s/g, "");
      field.note.textContent = (said ? `Read as ${verdict.read}. ` : "") + verdict.message;
      if (verdict.right) right += 1;
      else wrong.push(`${field.step.label}: ${verdict.message}`);
    }
    const answered = reply.verdicts.filter((v) => v.answered).length;
    // Every step right: nothing is left to give away.
    if (hideAnswers && right === reply.verdicts.length) page.withhold(null);
    status.textContent =
      answered === 0
        ? "Fill in a step, then Check."
        : `${right} of ${reply.verdicts.length} steps right.` + (wrong.length > 0 ? " " + wrong.join(" ") : "");
  });

  if (show !== null) {
    const answer = element("div", { id: "exercise-answer", hidden: "" });
    answer.append(element("h3", {}, "The worked answer"));
    const table = element("table");
    const head = element("tr");
    head.append(element("th", { scope: "col" }, "Step"));
    const count = problem.solutions;
    for (let k = 0; k < count; k += 1) head.append(element("th", { scope: "col" }, count === 1 ? "Answer" : `Solution ${k + 1}`));
    table.append(head);
    for (const step of problem.steps) {
      const row = element("tr");
      row.append(element("th", { scope: "row" }, step.label + (step.unit ? ` (${step.unit})` : "")));
      const values = count === 1 ? [problem.answers[step.name]] : problem.answers[step.name];
      for (const value of values) row.append(element("td", {}, shown(value)));
      table.append(row);
    }
    const worked = element("ol", { class: "worked" });
    for (const line of problem.worked) worked.append(element("li", {}, line));
    answer.append(table, worked);
    section.append(answer);
    show.addEventListener("click", () => {
      const open = answer.hidden;
      answer.hidden = !open;
      show.setAttribute("aria-expanded", String(open));
      show.textContent = open ? "Hide answer" : "Show answer";
      status.textContent = open ? "The worked answer is shown below the steps." : "";
    });
  }
}

section.hidden = false;
section.append(element("p", { id: "exercise-statement" }, "Loading the exercise…"));
loadModule()
  .then((instance) => {
    const reply = JSON.parse(instance.ccall("exercise_answer", "string", [...STRINGS, "string"], [...givens, null]));
    section.replaceChildren();
    if (!reply.ok) {
      section.append(element("h2", { id: "exercise-heading" }, "Exercise"), element("p", { id: "exercise-statement", role: "alert" }, `This exercise link cannot be used: ${reply.error}.`));
      return;
    }
    build(instance, reply.problem);
    section.dataset.ready = "true";
    // An exercise link is for its steps: the first field takes the keys.
    section.querySelector("input")?.focus();
  })
  .catch((error) => {
    section.replaceChildren(element("p", { role: "alert" }, "The exercise cannot be shown here: " + error.message));
  });
