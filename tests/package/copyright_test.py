#!/usr/bin/env python3
"""debian/copyright read as the machine-readable (DEP-5) format it declares:
its paragraphs are whole, every file of the source falls under a Files
paragraph, every pattern names a file, each licence has its text, the texts
are those of LICENSE and NOTICE, and licensecheck finds no other licence in a
file than the one the copyright file gives it.
Usage: copyright_test.py SOURCE_DIR"""
import re
import shutil
import subprocess
import sys
from pathlib import Path

FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
# The lock file names the licences of the npm packages the page's browser
# tests install; none of them is part of the source or the package.
LISTS_OTHER_LICENCES = re.compile(r"(^|/)package-lock\.json$")

failures = []


def check(what, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + what + (f" ({detail})" if detail and not ok else ""))
    if not ok:
        failures.append(what)


def paragraphs(text):
    """The paragraphs as lists of (field, value) in order; a value's
    continuation lines are kept, each without its leading space."""
    out = []
    for block in re.split(r"\n[ \t]*\n", text.strip("\n")):
        fields = []
        for line in block.split("\n"):
            if line.startswith(("#",)):
                continue
            if line[:1] in (" ", "\t"):
                if not fields:
                    raise ValueError(f"continuation line before any field: {line!r}")
                name, value = fields[-1]
                fields[-1] = (name, value + "\n" + line[1:])
            else:
                name, sep, value = line.partition(":")
                if not sep or not re.fullmatch(r"[A-Za-z][A-Za-z0-9-]*", name):
                    raise ValueError(f"not a field: {line!r}")
                fields.append((name, value.strip()))
        out.append(fields)
    return out


def licence_text(value):
    """The text under a License field: its continuation lines, "." for an
    empty line, with runs of white space made one."""
    lines = value.split("\n")[1:]
    return " ".join(" ".join("" if l.strip() == "." else l for l in lines).split())


def pattern_regex(pattern):
    """A Files pattern: * is any run of characters (/ too), ? one character."""
    return re.compile("".join(".*" if c == "*" else "." if c == "?" else re.escape(c) for c in pattern) + r"\Z")


def main():
    source = Path(sys.argv[1]).resolve()
    if not (source / ".git").exists() or shutil.which("git") is None:
        print("skipped: the source's files are listed by git, and this is not a checkout")
        return 77
    files = subprocess.run(["git", "-C", str(source), "ls-files", "-z", "--cached", "--others", "--exclude-standard"], capture_output=True, check=True,
                           text=True).stdout.split("\0")
    files = [f for f in files if f and (source / f).exists()]

    try:
        parsed = paragraphs((source / "debian/copyright").read_text(encoding="utf-8"))
    except ValueError as error:
        check("debian/copyright parses as paragraphs of fields", False, str(error))
        return 1
    header, rest = dict(parsed[0]), parsed[1:]
    check("the header names the format", header.get("Format") == FORMAT, header.get("Format", "none"))
    check("the header names the program", header.get("Upstream-Name") == "Vantorel")

    file_paragraphs = [dict(p) for p in rest if "Files" in dict(p)]
    standalone = {}
    for p in (dict(p) for p in rest if "Files" not in dict(p)):
        check(f"a paragraph without Files is a licence ({sorted(p)})", set(p) <= {"License", "Comment"})
        name = p.get("License", "").split("\n")[0].strip()
        standalone[name] = licence_text(p.get("License", ""))

    used = set()
    for p in file_paragraphs:
        files_field = p["Files"].split()
        check(f"Files: {' '.join(files_field)} has Copyright and License",
              bool(p.get("Copyright")) and bool(p.get("License")))
        name = p.get("License", "").split("\n")[0].strip()
        for part in re.split(r"\s+(?:and|or)\s+", name):
            used.add(part)
            has_text = bool(licence_text(p.get("License", ""))) or bool(standalone.get(part))
            check(f"the licence {part} of Files: {' '.join(files_field)} has its text", has_text)
        for pattern in files_field:
            regex = pattern_regex(pattern)
            check(f"the pattern {pattern} names a file of the source", any(regex.match(f) for f in files))
    check("every stand-alone licence is used", set(standalone) <= used, ", ".join(set(standalone) - used))

    # The last paragraph that matches a file gives its licence.
    licence_of = {}
    for f in files:
        for p in file_paragraphs:
            if any(pattern_regex(pattern).match(f) for pattern in p["Files"].split()):
                licence_of[f] = p.get("License", "").split("\n")[0].strip()
    uncovered = [f for f in files if f not in licence_of]
    check(f"every one of the {len(files)} files of the source falls under a Files paragraph",
          not uncovered, " ".join(uncovered[:10]))

    def words(text):
        return " ".join(text.split())

    licence = (source / "LICENSE").read_text(encoding="utf-8")
    check("the Expat text is LICENSE's", words(licence[licence.index("Permission"):]) == standalone.get("Expat"))
    check("LICENSE names the copyright holder", "Copyright (c) 2026 The Vantorel authors" in licence)
    notice = (source / "NOTICE").read_text(encoding="utf-8")
    terms = words(notice[notice.index("This distribution of the Hershey Fonts"):])
    check("the Hershey text is NOTICE's usage terms", terms == standalone.get("Hershey"))

    if shutil.which("licensecheck") is None:
        print("note: licensecheck is not installed; the files' own licence statements are not compared")
    else:
        found = subprocess.run(["licensecheck", "--check", ".*", "--machine", "--shortname-scheme=debian", "--"]
                               + files, cwd=source, capture_output=True, text=True, check=True).stdout
        wrong = []
        for line in found.splitlines():
            name, _, detected = line.partition("\t")
            if detected == "UNKNOWN" or LISTS_OTHER_LICENCES.search(name):
                continue
            if detected not in licence_of.get(name, ""):
                wrong.append(f"{name}: {detected}, copyright file: {licence_of.get(name)}")
        check("licensecheck finds no licence in a file other than its copyright paragraph's", not wrong,
              "; ".join(wrong))

    print(f"{len(files)} files, {len(file_paragraphs)} Files paragraphs, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
