// Writes a WebAssembly module's files as features of the page's house
// (page/core/house.js), which a page loads as scripts:
//   node embed_module.mjs vantorel.wasm vantorel-embedded.js
// the module inside a script, for a page opened from disk, where the
// browser fetches nothing but scripts and images: the feature
// "vantorel-embedded" (the output's name), whose exports are the module's
// base64 text;
//   node embed_module.mjs --factory figures-glue.js vantorelFigures figures.js
// the factory emscripten wrote (MODULARIZE, its EXPORT_NAME given) as the
// feature "figures", whose exports are the factory, no global of its own.
import { readFileSync, writeFileSync } from "node:fs";
import path from "node:path";

const args = process.argv.slice(2);
if (args[0] === "--factory") {
  const [, input, factory, output] = args;
  const name = path.basename(output, ".js");
  const glue = readFileSync(input, "utf8");
  writeFileSync(output, `vantorel.define(${JSON.stringify(name)},[],function(){${glue}\nreturn ${factory}});\n`);
} else {
  const [input, output] = args;
  const name = path.basename(output, ".js");
  const base64 = readFileSync(input).toString("base64");
  writeFileSync(
    output,
    `// ${path.basename(input)}, for a page opened from disk only.\n` +
      `vantorel.define(${JSON.stringify(name)}, [], () => "${base64}");\n`
  );
}
