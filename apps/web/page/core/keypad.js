// A key pad for devices without a keyboard: the keys the program reads, each
// sending the key event the keyboard would. It shows on a touch screen (a
// coarse pointer), or once a touch comes before any key. While one of the
// page's text fields has the focus (an exercise's step), the pad types into
// it instead: digits, − and . as written, ⌫ deletes, Enter sends the field's
// form (Check); the focus stays in the field.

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
  [["−", "-", "Minus", "minus"], [".", ".", "Period", "point"],
   ["⌫", "Backspace", "Backspace", "Backspace"],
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

// A text field the pad types into: the focused one, kept while a pad key is
// pressed (pointerdown keeps the focus where it is).
function typingField() {
  const active = document.activeElement;
  return active instanceof HTMLInputElement && active.closest("#exercise") !== null && !active.readOnly ? active : null;
}

function typeInto(field, key) {
  const start = field.selectionStart ?? field.value.length;
  const end = field.selectionEnd ?? start;
  if (key === "Enter") {
    field.form?.requestSubmit();
    return;
  }
  if (key === "Backspace") {
    const from = start === end ? Math.max(0, start - 1) : start;
    field.setRangeText("", from, end, "end");
  } else if (key === "-" || key === "." || /^[0-9]$/.test(key)) {
    field.setRangeText(key, start, end, "end");
  } else {
    return; // letters and Space are the program's
  }
  field.dispatchEvent(new Event("input", { bubbles: true }));
}

// Pressing a pad key must not take the focus from a field being typed into.
pad.addEventListener("pointerdown", (event) => {
  if (typingField() !== null && event.target.closest("button")) event.preventDefault();
});
pad.addEventListener("mousedown", (event) => {
  if (typingField() !== null && event.target.closest("button")) event.preventDefault();
});

pad.addEventListener("click", (event) => {
  const button = event.target.closest("button");
  if (!button) return;
  const field = typingField();
  if (field !== null && button.dataset.key !== " " && !/^[a-z]$/.test(button.dataset.key)) {
    typeInto(field, button.dataset.key);
    return;
  }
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
