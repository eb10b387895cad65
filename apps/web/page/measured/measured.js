// The panel's "I measured..." form: Z0, the VSWR and the first voltage
// minimum of a slotted line give the load, found by the model's own code in
// the page's figures module (from apps/web/measured_line.cpp), never by the
// running program and never by a second calculation here. The page then
// opens a link to that line (?z0=..&load=..) with the load exact; the linked
// page says when the program's screens show the nearest load its questions
// take instead.
import { figures, links, names, page } from "../core/index.js";

const { LOAD_KIND } = names;

const LIMIT = 32767;
const form = document.getElementById("measured");
const status = document.getElementById("measured-status");
let module = null; // the promise of the loaded module

function loadModule() {
  if (module === null) {
    module = figures();
  }
  return module;
}

function number(text) {
  const t = text.trim().replace(",", ".");
  if (/^(inf|infinity|∞)$/i.test(t)) return Infinity;
  return t !== "" && Number.isFinite(Number(t)) ? Number(t) : NaN;
}

async function submit(event) {
  event.preventDefault();
  const z0Text = form.elements.z0.value.trim();
  const z0 = /^\d{1,5}$/.test(z0Text) ? Number(z0Text) : NaN;
  if (!(z0 >= 1 && z0 <= LIMIT)) {
    status.textContent = `Z0 must be a whole number of ohms from 1 to ${LIMIT}, as the program's questions take it.`;
    return;
  }
  const vswr = number(form.elements.vswr.value);
  const vmin = number(form.elements.vmin.value);
  let found;
  try {
    const instance = await loadModule();
    found = JSON.parse(instance.ccall("measured_line", "string", ["number", "number", "number"], [z0, vswr, vmin]));
  } catch (error) {
    status.textContent = "The measurement cannot be worked out here: " + error.message;
    return;
  }
  if (!found.ok) {
    status.textContent = `Cannot open this line: ${found.error}.`;
    return;
  }
  // An exercise's own measurement, its answers hidden: its load is the answer.
  const part = /^(\d+(?:\.\d+)?(?:e[+-]?\d+)?)([+-])j(\d+(?:\.\d+)?(?:e[+-]?\d+)?)$/.exec(found.load);
  const line = part ? { kind: LOAD_KIND.USER, r: Number(part[1]), x: (part[2] === "-" ? -1 : 1) * Number(part[3]) } : { kind: found.kind };
  if (page.withholds({ z0, line })) {
    status.textContent = "This is the exercise's own measurement: its load is what the exercise asks for. Work it out, then check your steps.";
    return;
  }
  const exact = found.kind === LOAD_KIND.USER ? `${found.load} ohms` : `${found.kind === LOAD_KIND.OPEN ? "an open" : "a short"} circuit`;
  status.textContent = `The load is ${exact}. Opening it…`;
  form.dataset.load = found.load;
  window.location.assign(links.linkFor({ z0, load: found.load }, 1));
}

form.addEventListener("submit", submit);
