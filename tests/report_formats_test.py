#!/usr/bin/env python3
"""vantorel-report's CSV, JSON and Smith chart SVG read back by Python's own
parsers, every exact figure and every point of the chart checked against the
lossless-line formulas worked out here.

Usage: report_formats_test.py VANTOREL_REPORT
"""
import cmath
import csv
import io
import json
import math
import re
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

REPORT = sys.argv[1]
LINES = [  # (z0, load)
    ("50", "100+j50"), ("75", "30.5 - j40"), ("50", "open"), ("50", "short"),
    ("50", "j50"), ("50", "-j50"), ("50", "50"), ("1", "1+j32767"),
    ("32767", "32767-j32767"), ("300", "0.001"), ("50", "0+J20"),
]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def run(*args):
    done = subprocess.run([REPORT, *args], capture_output=True, text=True, check=False)
    check(done.returncode == 0 and done.stderr == "", f"{args}: status {done.returncode}, {done.stderr}")
    return done.stdout


def expected(z0, load):
    """Gamma, VSWR and the impedance at positions 0..8 (None where infinite)."""
    if load == "open":
        gamma, zl = 1, None
    elif load == "short":
        gamma, zl = -1, 0j
    else:
        zl = parse_load(load)
        gamma = (zl - z0) / (zl + z0)
    zin = []
    for k in range(9):
        eighths = (8 - k) % 4
        if zl is None:  # open: the limit of a large load
            zin.append([None, -1j * z0, 0j, 1j * z0][eighths])
            continue
        if eighths == 2:
            zin.append(None if zl == 0 else z0 * z0 / zl)
            continue
        t = [0.0, 1.0, None, -1.0][eighths]
        below = z0 + 1j * zl * t
        zin.append(None if below == 0 else z0 * (zl + 1j * z0 * t) / below)
    magnitude = abs(gamma)
    vswr = None if magnitude >= 1 - 1e-15 else (1 + magnitude) / (1 - magnitude)
    return gamma, vswr, zin


def parse_load(text):
    """R+jX as written on the command line, into a complex number."""
    text = text.replace(" ", "").lower()
    match = re.fullmatch(r"([+-]?[\d.]+)?(?:([+-]?)j([\d.]+))?", text)
    real = float(match.group(1) or 0)
    imag = float(match.group(3) or 0) * (-1 if match.group(2) == "-" else 1)
    return complex(real, imag)


def close(a, b, relative, absolute=0.0):
    return abs(a - b) <= relative * max(abs(a), abs(b)) + absolute


def significant_digits(cell):
    mantissa = cell.lstrip("-").split("e")[0].replace(".", "").lstrip("0")
    return len(mantissa)


def no_constants(name):
    raise ValueError(f"not a JSON number: {name}")


for z0_text, load in LINES:
    where = f"--z0 {z0_text} --load {load}"
    z0 = float(z0_text)
    gamma, vswr, zin = expected(z0, load)
    rows = list(csv.DictReader(io.StringIO(run("--z0", z0_text, "--load", load, "--format", "csv"))))
    document = json.loads(run("--z0", z0_text, "--load", load, "--format", "json"),
                          parse_constant=no_constants)
    exact = document["exact"]
    check(len(rows) == 9, f"{where}: {len(rows)} csv rows")
    for k, row in enumerate(rows):
        for column, cell in row.items():
            if column == "load" or cell == "":
                continue
            value = float(cell)
            check(math.isfinite(value), f"{where}: {column} = {cell}")
            limit = 15 if column.startswith("exact_") or column.endswith("_ohms") else 6
            check(significant_digits(cell) <= limit, f"{where}: {column} = {cell} has noise")
        check(int(row["position"]) == k and int(row["eighths_from_load"]) == 8 - k, f"{where}: row {k}")
        check(float(row["z0_ohms"]) == z0, f"{where}: z0 column")
        check(close(float(row["exact_gamma_magnitude"]), abs(gamma), 1e-12, 1e-15),
              f"{where}: |gamma| {row['exact_gamma_magnitude']} against {abs(gamma)}")
        if abs(gamma) > 0:
            angle = math.degrees(cmath.phase(gamma))
            angle = 180.0 if angle <= -180 + 1e-9 else angle
            check(close(float(row["exact_gamma_angle_deg"]), angle, 1e-9, 1e-9),
                  f"{where}: angle {row['exact_gamma_angle_deg']} against {angle}")
        if vswr is None:
            check(row["exact_vswr"] == "" and exact["vswr"] is None, f"{where}: infinite VSWR")
        else:
            # Near total reflection 1 - |gamma| here loses digits the report keeps.
            check(close(float(row["exact_vswr"]), vswr, 1e-6), f"{where}: VSWR {row['exact_vswr']} against {vswr}")
            check(close(exact["vswr"], float(row["exact_vswr"]), 1e-14), f"{where}: JSON VSWR")
        z = zin[k]
        cells = (row["exact_zin_r_ohms"], row["exact_zin_x_ohms"])
        if z is None:
            check(cells == ("", "") and exact["zin_ohms"][k] is None, f"{where}: position {k} is infinite")
            continue
        got = complex(float(cells[0]), float(cells[1]))
        check(close(got, z, 1e-9, 1e-9 * z0), f"{where}: position {k}: {got} against {z}")
        from_json = complex(exact["zin_ohms"][k]["r"], exact["zin_ohms"][k]["x"])
        check(close(from_json, got, 1e-14, 1e-300), f"{where}: position {k}: JSON {from_json} against CSV {got}")

    # In JSON every figure is a number or null, never a word.
    def walk(node, path):
        if isinstance(node, dict):
            for key, value in node.items():
                walk(value, f"{path}.{key}")
        elif isinstance(node, list):
            for i, value in enumerate(node):
                walk(value, f"{path}[{i}]")
        elif isinstance(node, str):
            check(path in ("$.program", "$.version", "$.load.text", "$.load.kind")
                  or path.startswith("$.phasor_table_rows"), f"{where}: {path} is the string {node!r}")
    walk(document, "$")
    minima = exact["voltage_minima_wavelengths"]
    check(len(minima) == (0 if abs(gamma) == 0 else 2), f"{where}: minima {minima}")
    check(all(0 <= m < 1 for m in minima) and minima == sorted(minima), f"{where}: minima {minima}")

# The Smith chart: each point where its reflection coefficient puts it, in
# the chart's own coordinates, and all of them on the VSWR circle.
SVG = "{http://www.w3.org/2000/svg}"
with tempfile.TemporaryDirectory() as folder:
    for z0_text, load in LINES:
        where = f"--z0 {z0_text} --load {load} --smith"
        path = os.path.join(folder, "chart.svg")
        check(run("--z0", z0_text, "--load", load, "--smith", path) == "", f"{where}: printed a table")
        circles = {c.get("id"): c for c in ElementTree.parse(path).getroot().iter(SVG + "circle")}
        chart = circles["chart"]
        cx, cy, radius = (float(chart.get(a)) for a in ("cx", "cy", "r"))
        gamma = expected(float(z0_text), load)[0]
        for k in range(9):
            # Position k lies (8 - k) / 8 wavelengths from the load: gamma
            # turns back by 4 pi d there.
            turned = gamma * cmath.exp(-4j * math.pi * (8 - k) / 8)
            point = circles[f"position-{k}"]
            x, y = float(point.get("cx")), float(point.get("cy"))
            check(abs(x - (cx + radius * turned.real)) < 2e-3 and abs(y - (cy - radius * turned.imag)) < 2e-3,
                  f"{where}: position {k} at ({x}, {y}), gamma {turned}")
        check(abs(float(circles["vswr"].get("r")) - radius * abs(gamma)) < 2e-3, f"{where}: VSWR circle")
        load_point = circles["load"]
        check(abs(float(load_point.get("cx")) - (cx + radius * gamma.real)) < 2e-3, f"{where}: load point")

for failure in failures:
    print("FAIL", failure)
print(f"{len(LINES)} lines checked, {len(failures)} failures")
sys.exit(1 if failures else 0)
