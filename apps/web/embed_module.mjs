// Writes the program's module as a script, for a page opened from disk,
// where the browser fetches nothing but scripts and images; a feature of
// the page's house (page/core/house.js) whose exports are the module's
// base64 text:
//   node embed_module.mjs vantorel.wasm vantorel-embedded.js
import { readFileSync, writeFileSync } from "node:fs";

const [input, output] = process.argv.slice(2);
const base64 = readFileSync(input).toString("base64");
writeFileSync(
  output,
  "// The program's module (vantorel.wasm), for a page opened from disk only.\n" +
    `vantorel.define("vantorel-embedded", [], () => "${base64}");\n`
);
