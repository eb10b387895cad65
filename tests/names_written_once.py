#!/usr/bin/env python3
"""Each name the page shares with the program is written once: in the one
C++ table it comes from, and in the page's names module generated from it
(tools/page_names), nowhere else in the C++ sources nor in the page's.

Usage: names_written_once.py PAGE_NAMES SOURCE_ROOT
(PAGE_NAMES: the page_names tool of this build.) Prints each copy found as
FILE: what, and exits 1 on any."""
import re
import subprocess
import sys
import tempfile
from pathlib import Path

# Where each table lives: the one C++ source that may write its names.
TABLES = {
    "load kind": "model/load.h",
    "match method": "model/line_match.h",
    "match outcome": "model/line_match.h",
    "exercise kind": "exercises/problems.h",
    "stage": "platform/narration.h",
}
# The same word meaning something else: (file, word).
OTHER_MEANINGS = {
    ("figures/line_animation.cpp", "stub"),  # the id of the stub's mark in the line in motion
    ("figures/smith_chart.cpp", "open"),  # the chart's label at the open circuit's point
    ("figures/smith_chart.cpp", "short"),  # and at the short circuit's
    ("apps/web/page/line/match.js", "stub"),  # the prefix of the stub's marks' ids
    ("apps/web/page/line/animation.js", "d"),  # a dot, as the figures module marks it
    ("apps/web/page/transient/switch-on.js", "d"),  # and here
    ("apps/web/page/transient/switch-on.js", "l"),  # the inductor among the load's elements
}
# The exercise mode's list of the steps whose answer may be negative (SIGNED),
# which no C++ table holds yet: its step names are not checked.
STEPS_UNCHECKED = {"apps/web/page/exercise/exercise.js"}
# Link parameters of the exercise mode that are also a step's name.
LINK_PARAMETERS = {"vswr", "load"}


def read_module(text):
    """The names of the generated module, by table."""
    def strings(pattern):
        found = re.search(pattern, text, re.S)
        assert found, pattern
        return re.findall(r'"([^"]*)"', found.group(1))

    names = {
        "load kind": strings(r"export const LOAD_KIND = Object\.freeze\(\{(.*?)\}\);"),
        "match method": re.findall(r'\{ name: "([^"]+)", label:', text),
        "match outcome": strings(r"export const MATCH_OUTCOME = Object\.freeze\(\{(.*?)\}\);"),
        "exercise kind": re.findall(r'\{ name: "([^"]+)", title:', text),
    }
    labels = re.findall(r'label: "([^"]+)"', text) + re.findall(r'title: "([^"]+)"', text)
    steps = set()
    for listed in re.findall(r"steps: Object\.freeze\(\[(.*?)\]\)", text):
        steps.update(re.findall(r'"([^"]+)"', listed))
    numbers = {}
    for table in ("STAGE", "NARRATE"):
        body = re.search(r"export const %s = Object\.freeze\(\{(.*?)\}\);" % table, text).group(1)
        numbers[table] = [(k, int(v)) for k, v in re.findall(r"(\w+): (-?\d+)", body)]
    screens = int(re.search(r"export const RESULT_SCREENS = (\d+);", text).group(1))
    return names, labels, steps, numbers, screens


def without_comments(text, html=False):
    if html:
        return re.sub(r"<!--.*?-->", "", text, flags=re.S)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"(^|[^:\\])//[^\n]*", r"\1", text)


def literal(word):
    """The word as a whole string literal, in either quote, or a template."""
    return re.compile(r"""(["'`])%s\1""" % re.escape(word))


def main():
    tool, root = sys.argv[1], Path(sys.argv[2])
    with tempfile.TemporaryDirectory() as scratch:
        out = Path(scratch) / "names.js"
        subprocess.run([tool, str(out)], check=True)
        module = out.read_text(encoding="utf-8")
    names, labels, steps, numbers, screens = read_module(module)
    listed = subprocess.run(["git", "-C", str(root), "ls-files"], capture_output=True, text=True,
                            check=True).stdout.split()
    faults = []

    # The C++ sources of the program, the report and the page's modules.
    cpp = [p for p in listed if p.endswith((".cpp", ".h")) and not p.startswith(("tests/", "bench/"))]
    homes = {}
    for table, words in names.items():
        for word in words:
            homes.setdefault(word, set()).add(TABLES[table])
    for path in cpp:
        text = without_comments((root / path).read_text(encoding="utf-8"))
        for word, home in homes.items():
            if path not in home and (path, word) not in OTHER_MEANINGS and literal(word).search(text):
                faults.append(f'{path}: "{word}" is written here as well as in {", ".join(sorted(home))}')
    for table, home in TABLES.items():
        if table in names and not names[table]:
            faults.append(f"{home}: the module holds no {table}")

    # The page's own sources; the tests' support too, for the stages.
    page = [p for p in listed if p.startswith("apps/web/page/") and "/node_modules/" not in p and
            (p.endswith((".js", ".html")) and "/test/" not in p or p.endswith("test/support.mjs"))]
    words = {w for ws in names.values() for w in ws} | set(labels) | (steps - LINK_PARAMETERS)
    for path in page:
        words_here = words - steps if path in STEPS_UNCHECKED else words
        raw = (root / path).read_text(encoding="utf-8")
        text = without_comments(raw, html=path.endswith(".html"))
        if path.endswith(".html"):
            for word in words_here:
                if re.search(r"""=\s*["']%s["']""" % re.escape(word), text) or re.search(
                        r">\s*%s\s*<" % re.escape(word), text):
                    faults.append(f'{path}: "{word}" belongs to the names module')
            continue
        for word in sorted(words_here):
            if (path, word) not in OTHER_MEANINGS and literal(word).search(text):
                faults.append(f'{path}: "{word}" belongs to the names module')
        for word in [w for ws in names.values() for w in ws]:
            if re.fullmatch(r"[A-Za-z_]\w*", word) and re.search(r"[{,]\s*%s\s*:" % word, text):
                faults.append(f"{path}: {word}: as a key belongs to the names module")
        for table, pairs in numbers.items():
            for key, value in pairs:
                camel = re.sub(r"_(.)", lambda m: m.group(1).upper(), key.lower())
                for spelled in {key, camel}:
                    if re.search(r"""\b%s\s*:\s*["']?%d["']?(?!\d)""" % (spelled, value), text):
                        faults.append(f"{path}: {table}.{key} = {value} belongs to the names module")
        for said in (rf"\bof {screens}\b", rf"\b{screens - 1} or {screens}\b", rf"\b1 to {screens}\b",
                     rf",\s*1,\s*{screens}\)"):
            found = re.search(said, text)
            if found:
                faults.append(f'{path}: "{found.group(0)}" counts the result screens; '
                              "use RESULT_SCREENS of the names module")
    if any(Path(p).name == "names.js" for p in listed if p.startswith("apps/web/page/")):
        faults.append("apps/web/page: a names.js among the sources; the module is generated")

    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"names: {sum(len(w) for w in names.values())} names, {len(steps)} step names, "
          f"the stages and the {screens} result screens each written once")
    return 0


if __name__ == "__main__":
    sys.exit(main())
