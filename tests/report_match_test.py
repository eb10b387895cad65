#!/usr/bin/python3
"""vantorel-report --match checked by scikit-rf: every solution's network
(the load, the line up to d, then the stub across the line or in series, or
the quarter-wave section) is built from the report's JSON figures and its
input impedance, worked out by scikit-rf, must be Z0. The CSV carries the same
figures as the JSON, the text the same steps; loads that cannot be matched or
need nothing say so with status 0; bad values are one line and status 2.

Usage: report_match_test.py VANTOREL_REPORT
"""
import contextlib
import csv
import io
import json
import os
import subprocess
import sys
import tempfile
import warnings

import numpy

# Debian's scikit-rf 0.15 still names numpy.complex, which numpy 1.24 dropped.
if not hasattr(numpy, "complex"):
    numpy.complex = complex
warnings.filterwarnings("ignore")
with contextlib.redirect_stdout(io.StringIO()):  # its note that it cannot plot
    import skrf  # noqa: E402
    from skrf.media import DefinedGammaZ0  # noqa: E402

REPORT = sys.argv[1]
METHODS = ["stub", "series-stub", "quarter-wave"]
LOADS = [  # (z0, --load), above and below Z0, capacitive and inductive, extremes
    ("50", "60-j80"), ("50", "100+j80"), ("75", "30.5-j40"), ("50", "200"), ("50", "10"),
    ("50", "25-j25"), ("50", "49.999+j0.001"), ("600", "3.5+j1200.25"), ("1", "1+j32767"),
    ("32767", "32767-j32767"), ("300", "0.001"),
]
FREQUENCY = skrf.Frequency(1, 1, 1, "ghz")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def run(*args, status=0):
    done = subprocess.run([REPORT, *args], capture_output=True, text=True, check=False)
    check(done.returncode == status, f"{args}: status {done.returncode}, {done.stderr}")
    return done


def parse_load(text):
    text = text.replace(" ", "")
    for sign in "+-":
        at = text.rfind(sign + "j")
        if at > 0:
            return complex(float(text[:at]), float(sign + text[at + 2:]))
    return complex(float(text), 0)


def input_impedance(z0, load, method, solution, open_stub):
    """What the generator sees, worked out by scikit-rf from the report's figures."""
    media = DefinedGammaZ0(FREQUENCY, z0=z0, Z0=z0, gamma=1j)
    end = media.load((load - z0) / (load + z0))
    line = media.line(360 * solution["distance_wavelengths"], "deg") ** end
    if method == "quarter-wave":
        section = media.line(90, "deg", z0=solution["z1_ohms"], embed=True)
        return (section ** line).z[0, 0, 0]
    length = 360 * solution["open_stub_wavelengths" if open_stub else "short_stub_wavelengths"]
    if method == "stub":
        stub = media.shunt_delay_open(length, "deg") if open_stub else media.shunt_delay_short(length, "deg")
        return (stub ** line).z[0, 0, 0]
    stub = media.delay_open(length, "deg") if open_stub else media.delay_short(length, "deg")
    return (media.resistor(stub.z[0, 0, 0]) ** line).z[0, 0, 0]


def check_solutions(z0_text, load_text):
    z0, load = float(z0_text), parse_load(load_text)
    for method in METHODS:
        what = f"Z0 {z0_text}, load {load_text}, {method}"
        report = json.loads(run("--z0", z0_text, "--load", load_text, "--match", method,
                                "--format", "json").stdout)
        match = report["match"]
        check(match["method"] == method and match["outcome"] == "solved", f"{what}: {match}")
        check(len(match["solutions"]) == 2, f"{what}: {len(match['solutions'])} solutions")
        vswr = match["vswr"]
        # Figures carry 12 digits; near total reflection a digit of d moves
        # the line's impedance by about S times as much.
        tolerance = 1e-9 * max(1.0, vswr)
        distances = [s["distance_wavelengths"] for s in match["solutions"]]
        check(distances == sorted(distances) and all(0 <= d < 0.5 for d in distances),
              f"{what}: distances {distances}")
        for number, solution in enumerate(match["solutions"], 1):
            for open_stub in ([False] if method == "quarter-wave" else [False, True]):
                seen = input_impedance(z0, load, method, solution, open_stub)
                check(abs(seen - z0) <= tolerance * z0,
                      f"{what}, solution {number}{' open' if open_stub else ''}: "
                      f"scikit-rf sees {seen}")
                key = "check_ohms" if method == "quarter-wave" else (
                    "check_open_ohms" if open_stub else "check_short_ohms")
                check(abs(complex(solution[key]["r"], solution[key]["x"]) - z0) <= tolerance * z0,
                      f"{what}, solution {number}: the report's check {solution[key]}")

        # The CSV's match columns, the same on every row, hold the JSON's figures.
        rows = list(csv.DictReader(io.StringIO(run("--z0", z0_text, "--load", load_text, "--match",
                                                   method, "--format", "csv").stdout)))
        check(len(rows) == 9, f"{what}: {len(rows)} CSV rows")
        cells = {k: v for k, v in rows[0].items() if k.startswith("match")}
        check(all({k: r[k] for k in cells} == cells for r in rows), f"{what}: CSV rows differ")
        check(cells["match_method"] == method and cells["match_outcome"] == "solved", f"{what}: {cells}")
        for number, solution in enumerate(match["solutions"], 1):
            prefix = f"match{number}_"
            pairs = [("distance_wl", solution["distance_wavelengths"])]
            if method == "quarter-wave":
                pairs += [("r_ohms", solution["r_ohms"]), ("z1_ohms", solution["z1_ohms"])]
                check(cells[prefix + "at"] == solution["at"], f"{what}: at {cells[prefix + 'at']}")
            else:
                pairs += [("line_imag", solution["line_value"]["x"]),
                          ("short_stub_wl", solution["short_stub_wavelengths"]),
                          ("open_stub_wl", solution["open_stub_wavelengths"])]
            for name, value in pairs:
                check(float(cells[prefix + name]) == value, f"{what}: CSV {prefix + name} {cells[prefix + name]} != {value}")

        # The text's table shows the same figures to four decimals, in
        # wavelengths (a distance that rounds to 0.5 is 0), and a numbered
        # step for each solution.
        text = run("--z0", z0_text, "--load", load_text, "--match", method).stdout

        def wl(value):
            return f"{round(value, 4) % 0.5:.4f} \u03bb"

        for number, solution in enumerate(match["solutions"], 1):
            if method == "quarter-wave":
                cells = [str(number), wl(solution["distance_wavelengths"]), solution["at"],
                         f"{solution['z1_ohms']:.4f} \u03a9"]
            else:
                cells = [str(number), wl(solution["distance_wavelengths"]),
                         wl(solution["short_stub_wavelengths"]), wl(solution["open_stub_wavelengths"])]
            rows = [line.split() for line in text.split("\n")]
            check(any(" ".join(row) == " ".join(cells) for row in rows),
                  f"{what}: the table lacks {cells}")
            check(f". Solution {number}: d = {cells[1]} from the load" in text,
                  f"{what}: no step for solution {number}")


for z0_text, load_text in LOADS:
    check_solutions(z0_text, load_text)

# A textbook's shunt stub (60 - j80 on 50 ohms): d = 0.110 and 0.260
# wavelengths, where y = 1 +- j1.47, and stubs of 0.095 and 0.405
# wavelengths (short-circuited: -j cot 2 pi l = -+j1.47), read off a chart
# to a thousandth.
table = run("--load", "60-j80", "--match", "stub").stdout.split("\n")[1:4]
check(table[0].split() == ["Solution", "d", "Short", "stub", "l", "Open", "stub", "l"], f"table head {table[0]}")
for line, (d, short_l) in zip(table[1:], [(0.110, 0.095), (0.260, 0.405)]):
    cells = line.split()
    check(abs(float(cells[1]) - d) < 1e-3 and abs(float(cells[3]) - short_l) < 1e-3,
          f"60-j80 stub: {line} is not d {d}, short stub {short_l}")

# A slotted-line measurement gives the load: VSWR 3, first minimum 0.1
# wavelengths from the load, matched exactly (not the rounded tables' load).
measured = json.loads(run("--vswr", "3", "--vmin", "0.1", "--match", "stub", "--format", "json").stdout)
gamma = 0.5 * numpy.exp(1j * numpy.radians(720 * 0.1 - 180))
exact_load = 50 * (1 + gamma) / (1 - gamma)
for number, solution in enumerate(measured["match"]["solutions"], 1):
    seen = input_impedance(50.0, exact_load, "stub", solution, False)
    check(abs(seen - 50) < 1e-8, f"measured load, solution {number}: scikit-rf sees {seen}")

# Nothing to do, or nothing that can be done: said plainly, status 0.
for load_text, outcome in [("open", "cannot-match"), ("short", "cannot-match"), ("j50", "cannot-match"),
                           ("-j50", "cannot-match"), ("0", "cannot-match"), ("50", "already-matched")]:
    for method in METHODS:
        match = json.loads(run("--load", load_text, "--match", method, "--format", "json").stdout)["match"]
        check(match["outcome"] == outcome and match["solutions"] == [], f"{load_text} {method}: {match}")
        row = next(csv.DictReader(io.StringIO(run("--load", load_text, "--match", method, "--format", "csv").stdout)))
        check(row["match_outcome"] == outcome and row["match1_distance_wl"] == "", f"{load_text} {method}: {row}")
        text = run("--load", load_text, "--match", method).stdout
        said = "can match it" if outcome == "cannot-match" else "needs nothing"
        check(said in text.split("\n\n")[0], f"{load_text} {method}: the text does not say {said!r}")
        check("solution" not in text.split("\n\n")[0], f"{load_text} {method}: solutions shown")

# Near total reflection: a tiny resistance beside a reactance is either matched
# with every check within 1e-6 of Z0, or said to be too close to total
# reflection (or, once |Gamma| is 1, not matchable), alike in text, CSV and
# JSON, and "shows Z0" is never printed over a check that misses it.
WHY_NOT = {"too-near-total-reflection": "too close to total reflection", "cannot-match": "can match it"}
seen_outcomes = set()
for exponent in range(6, 16):
    for reactance in ["+j50", "-j50", "+j1", "-j3000"]:
        load_text = f"1e-{exponent}{reactance}"
        for method in METHODS:
            what = f"{load_text} {method}"
            match = json.loads(run("--load", load_text, "--match", method, "--format", "json").stdout)["match"]
            row = next(csv.DictReader(io.StringIO(run("--load", load_text, "--match", method, "--format", "csv").stdout)))
            text = run("--load", load_text, "--match", method).stdout.split("\n\n")[0]
            outcome = match["outcome"]
            seen_outcomes.add(outcome)
            check(row["match_outcome"] == outcome, f"{what}: CSV {row['match_outcome']}, JSON {outcome}")
            if outcome == "solved":
                keys = ["check_ohms"] if method == "quarter-wave" else ["check_short_ohms", "check_open_ohms"]
                for solution in match["solutions"]:
                    for key in keys:
                        got = complex(solution[key]["r"], solution[key]["x"])
                        check(abs(got - 50) <= 1e-6 * 50, f"{what}: solved, yet the check is {got}")
                check("shows Z0" in text, f"{what}: solved without its check")
            else:
                check(outcome in WHY_NOT and WHY_NOT[outcome] in text, f"{what}: {outcome}, text {text!r}")
                check(match["solutions"] == [] and row["match1_distance_wl"] == "", f"{what}: solutions given")
                check("shows Z0" not in text and "solution" not in text, f"{what}: a match shown")
check(seen_outcomes == {"solved", "too-near-total-reflection", "cannot-match"},
      f"near total reflection: outcomes {seen_outcomes}")

# --smith with --match draws the match over the chart; without it, none.
with tempfile.TemporaryDirectory() as folder:
    chart = os.path.join(folder, "chart.svg")
    for method in METHODS:
        run("--load", "60-j80", "--match", method, "--smith", chart)
        with open(chart, encoding="utf-8") as svg_file:
            svg = svg_file.read()
        for wanted in ['id="vswr-circle"', 'id="wtg-scale"', 'id="match-path-1"', 'id="match-path-2"']:
            check(wanted in svg, f"--smith --match {method}: no {wanted}")
    run("--load", "60-j80", "--smith", chart)
    with open(chart, encoding="utf-8") as svg_file:
        svg = svg_file.read()
    check('id="wtg-scale"' in svg and "match-" not in svg, "--smith alone: a match drawn")

# Bad values: one line on standard error, status 2, nothing on standard output.
for args in [["--match", "wire"], ["--match"], ["--match", ""], ["--match", "stub", "--match", "stub"],
             ["--match", "stub", "--load", "-5+j2"], ["--match", "quarter-wave", "--vswr", "0.5", "--vmin", "0"]]:
    done = run(*args, status=2)
    check(done.stdout == "" and done.stderr.count("\n") == 1, f"{args}: {done.stdout!r} {done.stderr!r}")

if failures:
    print("\n".join(failures[:40]))
    print(f"{len(failures)} failures")
    sys.exit(1)
print("report --match: all checks passed")
