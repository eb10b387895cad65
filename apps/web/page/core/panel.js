// The text panel beside the picture, for everyone and for screen readers. It
// says what the program shows, from what the program tells the page
// (page.onNarrate): the stage, the dialogue's lines and the
// value typed; at a result screen, the analysis the program made (its own
// tables and its exact figures), which the panel only formats.
//
// Structure (others add to it; keep it plain):
//   #panel-now    one polite live region: the stage, the question and the
//                 value typed so far, or which result screen is shown, and
//                 that the program has ended; what was said just before
//                 stays in front of what follows it at once, so that it is
//                 heard (an answer, a value shown back)
//   #panel-line   the line and its figures (a <dl>), at result screens
//   #panel-table  the nine positions with the values of the screen shown;
//                 hidden, and no Tab stop, while it is empty; where it is
//                 wider than its box it scrolls sideways, with a shadow at
//                 the edge that hides columns and a line above it
//                 (#panel-table-cue) that says so
//   #panel-chart  the line's Smith chart (an <img> of the program's SVG, with
//                 a text alternative), from its first result screen on
// panel.current() returns the last analysis and screen.

import { page } from "./page.js";
import { LOAD_KIND, RESULT_SCREENS } from "vantorel-names";

const now = document.getElementById("panel-now");
const lineBox = document.getElementById("panel-line");
const tableBox = document.getElementById("panel-table");
const chartBox = document.getElementById("panel-chart");
const tableCue = document.getElementById("panel-table-cue");

const { TITLE, QUESTIONS, STAND_BY, RESULT, CLOSING } = page.STAGE;
const NARRATE = page.NARRATE;
const INFINITE_MAGNITUDE = 32760;

// What each result screen draws, and the table rows it shows.
const SCREENS = {
  1: {
    name: "voltage phasors",
    rows: [["v_incident", "V incident"], ["v_reflected", "V reflected"], ["v_total", "V total"]],
  },
  2: {
    name: "current phasors",
    rows: [["i_incident", "I incident"], ["i_reflected", "I reflected"], ["i_total", "I total"]],
  },
  3: {
    name: "total voltage, total current and the impedance toward the load",
    rows: [["v_total", "V total"], ["i_total", "I total"], ["impedance", "Impedance (as drawn)"]],
    ohms: true,
  },
  4: {
    name: "the standing-wave envelope of the voltage",
    rows: [["v_total", "|V total|"]],
    magnitudeOnly: true,
  },
};

// How long a text stays in front of what is said after it.
const HEARD_MS = 500;

let analysis = null;
let screen = 0;
let question = "";
let stage = 0;
let held = []; // what the region says: { text, at }, oldest first

// A polite region whose text is replaced at once is never read out: in
// the questions (follows true), a text said within HEARD_MS of the last
// stays in front of the new one, unless the new one repeats it (a
// question, then its answer or the value typed so far). A stage starts
// afresh.
function say(text, follows = false) {
  const at = performance.now();
  const last = held.length > 0 ? held[held.length - 1].at : -Infinity;
  held = follows && at - last < HEARD_MS ? held.filter((h) => !text.startsWith(h.text)) : [];
  held.push({ text, at });
  const whole = held.map((h) => h.text).join(" ");
  if (now.textContent !== whole) now.textContent = whole;
}

function ohms(value) {
  return `${value} Ω`;
}

// "20 − j130 Ω", "30.5 + j0 Ω", "an open circuit", from the load notation
function loadText(load) {
  if (load === LOAD_KIND.OPEN) return "an open circuit";
  if (load === LOAD_KIND.SHORT) return "a short circuit";
  const found = /^(.*\d)([+-])j(.+)$/.exec(load);
  if (!found) return load;
  return `${found[1]} ${found[2] === "-" ? "−" : "+"} j${found[3]} Ω`;
}

function fixed(value, digits) {
  return value === null ? "infinite" : value.toFixed(digits);
}

function degrees(value) {
  return `${value.toFixed(2)}°`;
}

function phasor([magnitude, angle]) {
  return `${magnitude.toFixed(2)} at ${degrees(angle)}`;
}

function distances(list) {
  return list.map((d) => `${d.toFixed(4)} λ`).join(" and ");
}

function element(tag, text, attributes = {}) {
  const node = document.createElement(tag);
  if (text !== undefined) node.textContent = text;
  for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, value);
  return node;
}

function showLine(data) {
  const x = data.exact;
  const facts = [
    ["Line", `Z0 = ${ohms(data.z0)}, load ${loadText(data.load)}`],
    ["Reflection coefficient Γ", `${x.gamma[0].toFixed(4)} at ${degrees(x.gamma[1])}`],
    ["VSWR", fixed(x.vswr, 4)],
    ["Return loss", x.return_loss_db === null ? "infinite (no reflection)" : `${x.return_loss_db.toFixed(2)} dB`],
  ];
  if (x.minima.length === 0) {
    facts.push(["Voltage minima and maxima", "none: the envelope is flat"]);
  } else {
    facts.push(["Voltage minima", `${distances(x.minima)} from the load`]);
    facts.push(["Voltage maxima", `${distances(x.maxima)} from the load`]);
  }
  const list = element("dl");
  for (const [term, value] of facts) {
    list.appendChild(element("dt", term));
    list.appendChild(element("dd", value, { "data-fact": term }));
  }
  lineBox.replaceChildren(list);
}

function showTable(data, n) {
  const view = SCREENS[n];
  const table = element("table", undefined, { "aria-describedby": "panel-table-about" });
  table.appendChild(element("caption", `Screen ${n}, position by position`));
  const about = element(
    "p",
    "At the nine positions, an eighth of a wavelength apart, position 8 at the load; " +
      (view.magnitudeOnly ? "magnitudes" : "magnitude at angle") +
      " as the screen draws them (the incident wave is 28 long).",
    { id: "panel-table-about" }
  );
  const head = element("tr");
  head.appendChild(element("th", "Position", { scope: "col" }));
  head.appendChild(element("th", "From the load", { scope: "col" }));
  for (const [, label] of view.rows) head.appendChild(element("th", label, { scope: "col" }));
  if (view.ohms) head.appendChild(element("th", "Impedance (ohms)", { scope: "col" }));
  const body = element("tbody");
  for (let k = 0; k < 9; k++) {
    const row = element("tr");
    row.appendChild(element("th", String(k), { scope: "row" }));
    row.appendChild(element("td", k === 8 ? "0 (the load)" : `${8 - k}/8 λ`));
    for (const [key] of view.rows) {
      const value = data.rows[key][k];
      let text;
      if (key === "impedance" && value[0] >= INFINITE_MAGNITUDE) text = "infinite";
      else if (view.magnitudeOnly) text = value[0].toFixed(2);
      else text = phasor(value);
      row.appendChild(element("td", text));
    }
    if (view.ohms) {
      const z = data.exact.zin[k];
      row.appendChild(
        element("td", z === null ? "infinite" : `${z[0].toFixed(2)} ${z[1] < 0 ? "−" : "+"} j${Math.abs(z[1]).toFixed(2)}`)
      );
    }
    body.appendChild(row);
  }
  const thead = element("thead");
  thead.appendChild(head);
  table.appendChild(thead);
  table.appendChild(body);
  tableBox.replaceChildren(about, table);
  // A Tab stop while there is a table, so that it scrolls from the keyboard.
  tableBox.hidden = false;
  tableBox.tabIndex = 0;
  markScroll();
}

// Whether the table hides columns to the left or right of its box.
function markScroll() {
  const wider = !tableBox.hidden && tableBox.scrollWidth > tableBox.clientWidth + 1;
  const left = wider && tableBox.scrollLeft > 1;
  const right = wider && tableBox.scrollLeft + tableBox.clientWidth < tableBox.scrollWidth - 1;
  tableBox.classList.toggle("more-left", left);
  tableBox.classList.toggle("more-right", right);
  tableCue.hidden = !wider;
}

// The chart as an image: its drawing stays apart from the page's styles
// and ids, and its alternative text says what it shows.
function showChart(svg, data) {
  const x = data.exact;
  const figure = element("figure");
  const image = element("img", undefined, {
    src: "data:image/svg+xml;charset=utf-8," + encodeURIComponent(svg),
    alt:
      `Smith chart: the load at Γ ${x.gamma[0].toFixed(4)} at ${degrees(x.gamma[1])}, ` +
      (x.vswr === null
        ? "on the chart's outer circle, where the nine positions lie too"
        : `the nine positions on the circle of VSWR ${x.vswr.toFixed(2)} around the centre`) +
      ", an eighth of a wavelength apart, a quarter turn of the chart each.",
  });
  // The frame holds the image and what others draw over it in the chart's
  // units (the probe's point).
  const frame = element("div", undefined, { class: "chart-frame" });
  frame.appendChild(image);
  figure.appendChild(frame);
  figure.appendChild(element("figcaption", "Smith chart of the line: the load and the nine positions"));
  chartBox.replaceChildren(figure);
}

function clearResults() {
  lineBox.replaceChildren();
  tableBox.replaceChildren();
  tableBox.hidden = true;
  tableBox.removeAttribute("tabindex");
  markScroll();
  chartBox.replaceChildren();
}

function onStage(next, n, data, chart) {
  stage = next;
  question = "";
  if (next === TITLE) {
    say("Title screen. Press any key to start (on a touch screen, a key of the key pad).");
  } else if (next === QUESTIONS) {
    analysis = null;
    screen = 0;
    clearResults();
    say("Questions about the line.");
  } else if (next === STAND_BY) {
    say("Stand By: working out the line.");
  } else if (next === RESULT && page.withholds(data)) {
    // An exercise's answers: the screen is named, its figures are not.
    analysis = data;
    screen = n;
    say(`Screen ${n} of ${RESULT_SCREENS}: ${SCREENS[n].name}. Space: next screen, Backspace: previous.`);
    clearResults();
    lineBox.replaceChildren(
      element("p", "This is the exercise's line: its figures are withheld until every step is checked right.", {
        id: "panel-withheld",
      })
    );
  } else if (next === RESULT) {
    analysis = data;
    screen = n;
    say(
      `Screen ${n} of ${RESULT_SCREENS}: ${SCREENS[n].name}; the load is at the right end. ` +
        `Z0 ${ohms(data.z0)}, load ${loadText(data.load)}, VSWR ${fixed(data.exact.vswr, 2)}. ` +
        "Space: next screen, Backspace: previous."
    );
    showLine(data);
    showTable(data, n);
    if (chart) showChart(chart, data);
  } else if (next === CLOSING) {
    screen = 0;
    say("The End. Restart? Y starts again; any other key ends the program.");
  }
  document.body.dataset.stage = String(next);
  document.body.dataset.screen = String(n);
}

page.onNarrate((told) => {
  if (told.kind === NARRATE.STAGE) {
    onStage(told.stage, told.screen, told.analysis, told.chart);
  } else if (stage === QUESTIONS && told.kind === NARRATE.LINE) {
    question = told.text.replace(/\s+/g, " ").trim();
    // The two lines that show a value back get it after them on the
    // screen, drawn as a number of its own.
    if (question === "Characteristic Impedance is") say(`${question} ${told.shown.z0} ohms.`, true);
    else if (question === "The real part of the Load Impedance is") say(`${question} ${told.shown.real} ohms.`, true);
    else say(question, true);
  } else if (stage === QUESTIONS && told.kind === NARRATE.TYPED) {
    const answer = /^\((Y|N)\)$/.exec(told.text);
    if (answer) say(`${question} Answer: ${answer[1] === "Y" ? "yes" : "no"}.`, true);
    else say(told.text === "" ? `${question} Nothing typed yet.` : `${question} Typed so far: ${told.text}`, true);
  }
});

tableBox.addEventListener("scroll", markScroll, { passive: true });
new ResizeObserver(markScroll).observe(tableBox);

page.onEnd(() => {
  held = [];
  say(
    document.body.dataset.state === "failed"
      ? "Vantorel stopped with an error; the page says why. Start again loads it anew."
      : "Vantorel has ended. Start again loads it anew."
  );
});

export const panel = {
  // The analysis and result screen shown, or null and 0.
  current: () => ({ analysis, screen }),
  chart: chartBox,
};
