// The line and its figures (line.js), with the first result screen: the line
// in motion, then "Match this line" and the probe, which draw on it, and
// the button that opens "Switch on" (the transient feature) beside it.
import { animation } from "./animation.js";
import { match } from "./match.js";
import { probe } from "./probe.js";
import "./switch-on-button.js";

export { animation, match, probe };
