// Runs a link command (the rest of the arguments) and writes the lines in
// which Asyncify says which functions it makes able to unwind, and why, to
// the file named first; the page test reads them. Everything else the link
// prints passes through.
//   node link_advice.mjs ADVICE_FILE COMMAND ARGS...
import { spawnSync } from "node:child_process";
import { writeFileSync } from "node:fs";

const [advice, command, ...args] = process.argv.slice(2);
const run = spawnSync(command, args, { encoding: "utf8", stdio: ["inherit", "pipe", "inherit"] });
if (run.error) throw run.error;
const lines = run.stdout.split("\n");
const said = lines.filter((line) => line.startsWith("[asyncify]"));
process.stdout.write(lines.filter((line) => !line.startsWith("[asyncify]")).join("\n"));
if (run.status === 0) writeFileSync(advice, said.join("\n") + "\n");
process.exit(run.status ?? 1);
