// A node --test reporter for scripts/test-repeat.sh: one line a test,
// "PASS name" or "FAIL name :: the first line of its error".
export default async function* reporter(source) {
  for await (const event of source) {
    if (event.type !== "test:pass" && event.type !== "test:fail") continue;
    const { name, details, skip, todo } = event.data;
    if (details?.type === "suite" || skip || todo) continue;
    if (event.type === "test:pass") {
      yield `PASS ${name}\n`;
      continue;
    }
    const error = details?.error?.cause ?? details?.error;
    const why = String(error?.message ?? error ?? "").split("\n")[0];
    yield `FAIL ${name} :: ${why}\n`;
  }
}
