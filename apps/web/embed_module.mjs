// Writes the program's module as a script, for a page opened from disk,
// where the browser fetches nothing but scripts and images:
//   node embed_module.mjs vantorel.wasm vantorel-embedded.js
import { readFileSync, writeFileSync } from "node:fs";

const [input, output] = process.argv.slice(2);
const base64 = readFileSync(input).toString("base64");
writeFileSync(
  output,
  "// The program's module (vantorel.wasm), for a page opened from disk only.\n" +
    `window.vantorelModuleBase64 = "${base64}";\n`
);
