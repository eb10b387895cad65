// A key pad for devices without a keyboard: the keys the program reads, each
// sending the key event the keyboard would. It shows on a touch screen (a
// coarse pointer), or once a touch comes before any key.

import { page } from "./page.js";

const pad = document.getElementById("keypad");

// [label, key, code, what a screen reader says]; the letters go as the
// unshifted keyboard types them, which the program takes in either case.
const ROWS = [
  [["Y", "y", "KeyY", "Y, yes"], ["N", "n", "KeyN", "N, no"], ["O", "o", "KeyO", "O, open"],
   ["S", "s", "KeyS", "S, short"], ["U", "u", "KeyU", "U, user value"]],
  [["1", "1", "Digit1"], ["2", "2", "Digit2"], ["3", "3", "Digit3"], ["4", "4", "Digit4"],
   ["5", "5", "Digit5"]],
  [["6", "6", "Digit6"], ["7", "7", "Digit7"], ["8", "8", "Digit8"], ["9", "9", "Digit9"],
   ["0", "0", "Digit0"]],
  [["−", "-", "Minus", "minus"], ["⌫", "Backspace", "Backspace", "Backspace"],
   ["Enter", "Enter", "Enter"], ["Space", " ", "Space", "Space", "wide"]],
];

for (const row of ROWS) {
  const line = document.createElement("div");
  line.className = "keypad-row";
  for (const [label, key, code, spoken, wide] of row) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = label;
    button.dataset.key = key;
    button.dataset.code = code;
    if (spoken) button.setAttribute("aria-label", spoken);
    if (wide) button.classList.add("wide");
    // Out of the Tab order: keyboard users have the keys themselves.
    button.tabIndex = -1;
    line.appendChild(button);
  }
  pad.appendChild(line);
}

pad.addEventListener("click", (event) => {
  const button = event.target.closest("button");
  if (!button) return;
  page.queueKey({ key: button.dataset.key, code: button.dataset.code }, true);
  // A physical keyboard, if there is one, keeps talking to the program.
  page.canvas.focus({ preventScroll: true });
});

let keySeen = false;
function show() {
  if (!pad.hidden) return;
  pad.hidden = false;
  document.body.classList.add("with-keypad");
  page.fit();
}
window.addEventListener("keydown", () => (keySeen = true), true);
window.addEventListener(
  "pointerdown",
  (event) => {
    if (event.pointerType === "touch" && !keySeen) show();
  },
  true
);
if (window.matchMedia && window.matchMedia("(pointer: coarse)").matches) show();
