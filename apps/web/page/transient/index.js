// "Switch on" (transient.js): the line of the result screens switched on,
// loaded when the student first opens it or a link asks for it (switch=).
import { switchOn } from "./switch-on.js";

export { switchOn };
