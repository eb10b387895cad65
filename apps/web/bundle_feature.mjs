// Bundles one feature folder of the page (apps/web/page/NAME/, from its
// index.js) into one minified script of the site:
//   node bundle_feature.mjs ESBUILD apps/web/page/NAME build-web/site/NAME.js NAMES.js
// NAMES.js is the names module generated from the program's C++ tables
// (tools/page_names); the core imports it as "vantorel-names" and hands it
// on (core/index.js), so that the other folders import it from the core.
// Imports inside the folder are bundled in. An import of another folder
// ("../core/index.js") stays out: the script defines the feature with the
// page's house (core/house.js), which loads those folders first and hands
// their exports over:
//   vantorel.define("NAME", ["core"], function (require) { ... });
// The core is the page's first script and imports no other folder; its
// script runs as it is and makes the house.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";

const [esbuild, folder, output, names] = process.argv.slice(2);
const name = path.basename(folder);
const others = readdirSync(path.dirname(folder), { withFileTypes: true })
  .filter((entry) => entry.isDirectory() && entry.name !== name && existsSync(path.join(path.dirname(folder), entry.name, "index.js")))
  .map((entry) => entry.name);
const scratch = mkdtempSync(path.join(os.tmpdir(), "vantorel-bundle-"));
try {
  const bundled = path.join(scratch, "bundle.js");
  const meta = path.join(scratch, "meta.json");
  execFileSync(esbuild, [
    path.join(folder, "index.js"),
    "--bundle",
    "--minify",
    "--format=iife",
    ...(name === "core" ? [] : ["--global-name=feature"]),
    ...others.map((other) => `--external:../${other}/index.js`),
    `--alias:vantorel-names=${path.resolve(names)}`,
    "--log-level=warning",
    `--metafile=${meta}`,
    `--outfile=${bundled}`,
  ], { stdio: "inherit" });
  const { inputs, outputs } = JSON.parse(readFileSync(meta, "utf8"));
  // Another folder's module bundled in would be a second copy of it.
  for (const input of Object.keys(inputs)) {
    if (path.resolve(input) === path.resolve(names)) {
      if (name !== "core") throw new Error(`${name} imports vantorel-names: the other folders import the names from ../core/index.js`);
      continue;
    }
    if (path.relative(folder, path.resolve(input)).startsWith("..")) {
      throw new Error(`${name} imports ${input}: another folder is imported through its index.js only`);
    }
  }
  const needs = new Set();
  for (const out of Object.values(outputs)) {
    for (const imported of out.imports) {
      if (imported.external) needs.add(imported.path.split("/")[1]);
    }
  }
  let code = readFileSync(bundled, "utf8").trimEnd();
  if (name === "core") {
    if (needs.size > 0) throw new Error(`core imports ${[...needs].join(", ")}: the core imports no other folder`);
  } else {
    code = `vantorel.define(${JSON.stringify(name)},${JSON.stringify([...needs])},function(require){${code}\nreturn feature});\n`;
  }
  writeFileSync(output, code.endsWith("\n") ? code : code + "\n");
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
