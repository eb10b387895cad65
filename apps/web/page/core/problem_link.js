// A worksheet's short link: ?exercise=KIND~Z0~LOAD~DISTANCE~VSWR~VMIN holds
// the problem in one parameter (a bounce's RG~VOLTS~POINT~TIME~PERCENT after
// them), the givens in the order the exercise module takes them, those left
// empty at the end left off
// (?exercise=stub~50~100+j50, where "+" is itself, not a space). Before
// anything reads the address, it is written out in full
// (?exercise=stub&z0=50&load=100%2Bj50), the other parameters kept.
const GIVENS = ["exercise", "z0", "load", "distance", "vswr", "vmin", "rg", "volts", "point", "time", "percent"];

function expand(search) {
  const found = /(?:^\?|&)exercise=([^&]*)/.exec(search);
  if (!found || !found[1].includes("~")) return null;
  let fields;
  try {
    fields = decodeURIComponent(found[1]).split("~");
  } catch {
    return null; // not percent-encoding: the exercise mode says what it cannot use
  }
  if (fields.length > GIVENS.length) return null;
  const params = new URLSearchParams(search.replace(/\+/g, "%2B"));
  params.delete("exercise");
  const out = new URLSearchParams();
  fields.forEach((value, i) => {
    if (value !== "") out.set(GIVENS[i], value);
  });
  for (const [name, value] of params) if (!GIVENS.includes(name)) out.append(name, value);
  return `?${out.toString()}`;
}

const expanded = expand(window.location.search);
if (expanded !== null) {
  window.history.replaceState(window.history.state, "", `${window.location.pathname}${expanded}${window.location.hash}`);
}
