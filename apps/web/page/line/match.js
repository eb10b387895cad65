// "Match this line" in the panel: a shunt stub, a series stub or a
// quarter-wave transformer for the line on the result screens, worked out by
// the model's own code in the page's figures module (the moving line's
// instance of figures.js: line_match_json, from model/line_match and
// figures/match_steps, the code of vantorel-report --match). It shows the
// solutions as a table and the worked steps as a numbered list, spoken
// politely; a method that cannot match the line is disabled, with the
// reason; the panel's Smith chart gains the match; the moving line
// shows the line matched by the solution chosen: the stub (id
// "animation-stub") or section ("animation-section") where it stands, the
// load's standing wave up to it and a travelling wave beyond.
//
// Link parameters: match=stub|series-stub|quarter-wave and solution=1|2;
// the page's "Copy link" carries them (links.addParams).

import { links, names, page } from "../core/index.js";
import { animation } from "./animation.js";

const SVG = "http://www.w3.org/2000/svg";
const METHODS = names.MATCH_METHODS.map((m) => m.name);
// "stub, series-stub or quarter-wave"
const METHODS_TEXT = METHODS.join(", ").replace(/, ([^,]+)$/, " or $1");

const box = document.getElementById("match");
const methodSelect = document.getElementById("match-method");
// The form's methods, after its "None", from the names module.
for (const { name, label } of names.MATCH_METHODS) methodSelect.add(new Option(label, name));
const solutionBox = document.getElementById("match-solution");
const stepsBox = document.getElementById("match-steps");
const statusLine = document.getElementById("match-status");
const chartBox = document.getElementById("panel-chart");

let analysis = null; // the line on the result screens, null when none
let answer = null; // the last line_match_json answer shown
let plainChart = null; // the panel chart's own picture, before a match was drawn on it
let token = 0;

function solution() {
  return solutionBox.querySelector("input:checked")?.value === "2" ? 2 : 1;
}

function setSolution(n) {
  for (const input of solutionBox.querySelectorAll("input")) input.checked = input.value === String(n);
}

// A link's match and solution; a bad one is said in the part's status.
function readLink() {
  const params = new URLSearchParams(window.location.search.replace(/\+/g, "%2B"));
  const problems = [];
  const method = params.get("match");
  if (method !== null) {
    if (METHODS.includes(method.trim())) methodSelect.value = method.trim();
    else problems.push(`match “${method}” is not ${METHODS_TEXT}`);
  }
  const chosen = params.get("solution");
  if (chosen !== null) {
    if (chosen.trim() === "1" || chosen.trim() === "2") setSolution(Number(chosen.trim()));
    else problems.push(`solution “${chosen}” is not 1 or 2`);
  }
  statusLine.textContent = problems.length ? `This link's ${problems.join("; ")}.` : "";
}

// The match as the report writes it: its heading, the solutions' table
// (four decimals) and the steps as a numbered list.
function showSteps(told) {
  const heading = document.createElement("p");
  heading.className = "match-head";
  heading.textContent = told.heading;
  const nodes = [heading];
  if (told.table.rows.length > 0) {
    const table = document.createElement("table");
    table.id = "match-table";
    const caption = document.createElement("caption");
    caption.textContent = "The solutions, from the load";
    const head = document.createElement("tr");
    for (const name of told.table.head) {
      const th = document.createElement("th");
      th.scope = "col";
      th.textContent = name;
      head.appendChild(th);
    }
    const thead = document.createElement("thead");
    thead.appendChild(head);
    const tbody = document.createElement("tbody");
    for (const row of told.table.rows) {
      const tr = document.createElement("tr");
      row.forEach((cell, i) => {
        const td = document.createElement(i === 0 ? "th" : "td");
        if (i === 0) td.scope = "row";
        td.textContent = cell;
        tr.appendChild(td);
      });
      tbody.appendChild(tr);
    }
    table.append(caption, thead, tbody);
    nodes.push(table);
  }
  const list = document.createElement("ol");
  list.id = "match-step-list";
  for (const step of told.step_list) {
    const item = document.createElement("li");
    item.textContent = step;
    item.value = list.children.length + 1; // numbered as the report numbers it, whatever is hidden
    // A solution's own step; the projector view shows only the chosen one's.
    const own = /^Solution (\d):/.exec(step);
    if (own && own[1] !== String(solution())) item.classList.add("match-other-solution");
    list.appendChild(item);
  }
  nodes.push(list);
  stepsBox.replaceChildren(...nodes);
}

function chartImage() {
  return chartBox.querySelector("img");
}

function showChart(svg) {
  const image = chartImage();
  if (!image) return;
  if (plainChart === null) plainChart = { src: image.src, alt: image.alt };
  if (svg === null) {
    image.src = plainChart.src;
    image.alt = plainChart.alt;
    return;
  }
  image.src = "data:image/svg+xml;charset=utf-8," + encodeURIComponent(svg);
  image.alt = `${plainChart.alt} With the match drawn over it: ${stepsBox.firstChild?.textContent ?? ""}`;
}

// The stub or the section as elements the document can find, over the
// canvas where the figure draws it, from the figure's own marks.
function markOverlay(figure) {
  const marks = figure.still.filter((m) => m.id && (m.id.startsWith("stub") || m.id.startsWith("section")));
  if (marks.length === 0) return;
  const group = document.createElementNS(SVG, "g");
  group.id = marks[0].id.startsWith("stub") ? "animation-stub" : "animation-section";
  for (const mark of marks) {
    let node;
    if (mark.k === "t") {
      node = document.createElementNS(SVG, "text");
      node.setAttribute("x", mark.p[0]);
      node.setAttribute("y", mark.p[1]);
      node.setAttribute("text-anchor", mark.a);
      node.setAttribute("fill", mark.c);
      node.setAttribute("font-size", figure.font);
      node.setAttribute("font-family", "sans-serif");
      node.textContent = mark.s;
    } else {
      node = document.createElementNS(SVG, "line");
      node.setAttribute("x1", mark.p[0]);
      node.setAttribute("y1", mark.p[1]);
      node.setAttribute("x2", mark.p[2]);
      node.setAttribute("y2", mark.p[3]);
      node.setAttribute("stroke", mark.c);
      node.setAttribute("stroke-width", mark.w);
      if (mark.d) node.setAttribute("stroke-dasharray", `${mark.d} ${mark.d}`);
    }
    node.dataset.mark = mark.id;
    group.appendChild(node);
  }
  animation.overlay.appendChild(group);
}

// The methods that cannot match this line are disabled, the reason beside
// them: a load that reflects everything, or one that is Z0 already.
const REASONS = {
  [names.MATCH_OUTCOME.CANNOT_MATCH]: "|Γ| = 1: nothing lossless can match this load",
  [names.MATCH_OUTCOME.TOO_NEAR_TOTAL_REFLECTION]: "the load is too close to total reflection to match",
  [names.MATCH_OUTCOME.ALREADY_MATCHED]: "the load is Z0 already: nothing is needed",
};
const reasonLine = document.getElementById("match-reason");

function offerMethods(instance) {
  let reason = "";
  for (const option of methodSelect.options) {
    if (option.value === "") continue;
    const told = JSON.parse(
      instance.ccall("line_match_json", "string", ["string", "number", "string", "number"], [option.value, analysis.z0, analysis.load, 1])
    );
    const why = told.ok ? REASONS[told.outcome] : told.error;
    option.disabled = why !== undefined;
    if (why !== undefined) reason = why;
  }
  // A link may still ask for one: its steps then say why it cannot match.
  reasonLine.textContent = reason === "" ? "" : `Methods not offered: ${reason}.`;
}

async function update() {
  const mine = ++token;
  if (analysis !== null) {
    try {
      const instance = await animation.figures();
      if (mine !== token) return;
      if (analysis !== null) offerMethods(instance);
    } catch {
      // said below, where the match is worked out
    }
  } else {
    for (const option of methodSelect.options) option.disabled = false;
    reasonLine.textContent = "";
  }
  const method = methodSelect.value;
  if (method === "") solutionBox.disabled = true; // else once the answer says whether it is solved
  if (analysis === null || method === "") {
    answer = null;
    stepsBox.replaceChildren();
    animation.setMatch(null);
    showChart(null);
    return;
  }
  let told;
  try {
    const instance = await animation.figures();
    if (mine !== token || analysis === null) return;
    told = JSON.parse(
      instance.ccall("line_match_json", "string", ["string", "number", "string", "number"], [
        method,
        analysis.z0,
        analysis.load,
        solution(),
      ])
    );
  } catch (error) {
    statusLine.textContent = `The match cannot be worked out here (${error.message}).`;
    return;
  }
  if (mine !== token) return;
  if (!told.ok) {
    answer = null;
    statusLine.textContent = `This line cannot be matched here: ${told.error}.`;
    stepsBox.replaceChildren();
    animation.setMatch(null);
    showChart(null);
    return;
  }
  answer = told;
  solutionBox.disabled = told.outcome !== names.MATCH_OUTCOME.SOLVED;
  showSteps(told);
  showChart(told.chart);
  animation.setMatch(told.outcome === names.MATCH_OUTCOME.SOLVED ? told.wave : null);
}

function onNarrate(told) {
  if (told.kind !== page.NARRATE.STAGE) return;
  if (told.stage === page.STAGE.QUESTIONS) {
    analysis = null;
    plainChart = null;
    box.hidden = true;
    update();
  } else if (told.stage === page.STAGE.RESULT && page.withholds(told.analysis)) {
    analysis = null; // an exercise's answers (answers=hidden): no match
    box.hidden = true;
    update();
  } else if (told.stage === page.STAGE.RESULT && told.analysis) {
    const fresh = analysis === null || told.chart;
    analysis = told.analysis;
    box.hidden = false;
    if (told.chart) plainChart = null; // the panel drew the new line's chart
    if (fresh) update();
  }
}
page.onNarrate(onNarrate);
page.onEnd(() => {
  analysis = null;
  box.hidden = true;
  update();
});
animation.onFigure(markOverlay);

methodSelect.addEventListener("change", update);
solutionBox.addEventListener("change", update);
readLink();
// Loaded with the first result screen (page.js): it starts from there.
if (page.lastStage !== null) onNarrate(page.lastStage);

// The link parameters of the match chosen, for every link made.
function params() {
  if (methodSelect.value === "") return [];
  return [
    ["match", methodSelect.value],
    ["solution", String(solution())],
  ];
}
links.addParams(params);

export const match = {
  params,
  // The last answer shown, for tests.
  current() {
    return answer;
  },
};
