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
            # One rule: a number, inf where infinite, none where there is
            # none, empty where the value does not apply.
            if column == "load" or cell in ("", "inf", "none"):
                continue
            value = float(cell)
            check(math.isfinite(value), f"{where}: {column} = {cell}")
            limit = 12 if column.startswith("exact_") or column.endswith("_ohms") else 6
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
            check(row["exact_vswr"] == "inf" and exact["vswr"] is None, f"{where}: infinite VSWR")
        else:
            # Near total reflection 1 - |gamma| here loses digits the report keeps.
            check(close(float(row["exact_vswr"]), vswr, 1e-6), f"{where}: VSWR {row['exact_vswr']} against {vswr}")
            check(close(exact["vswr"], float(row["exact_vswr"]), 1e-11), f"{where}: JSON VSWR")
        z = zin[k]
        cells = (row["exact_zin_r_ohms"], row["exact_zin_x_ohms"])
        if z is None:
            check(cells == ("inf", "") and exact["zin_ohms"][k] is None, f"{where}: position {k} is infinite")
            continue
        got = complex(float(cells[0]), float(cells[1]))
        check(close(got, z, 1e-9, 1e-9 * z0), f"{where}: position {k}: {got} against {z}")
        from_json = complex(exact["zin_ohms"][k]["r"], exact["zin_ohms"][k]["x"])
        check(close(from_json, got, 1e-11, 1e-300), f"{where}: position {k}: JSON {from_json} against CSV {got}")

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
    check(not minima or (0 <= minima[0] < 0.5 and close(minima[1], minima[0] + 0.5, 1e-12)),
          f"{where}: minima {minima}")

# The report's cases, each with what text, CSV and JSON must say. A CSV cell
# holds a number, inf where the value is infinite, none where there is none,
# and is empty where the value does not apply; JSON has null for infinite, []
# for none, and leaves out what does not apply. Each entry: the arguments,
# lines the text must hold, {(csv row, column): cell}, {json path: value}.
# A path is keys and indexes joined by "/"; ABSENT means the key is not there.
ABSENT = object()
CASES = [
    # A short: its R and X are 0, and its 32760s are marked as infinite.
    (["--load", "short"],
     ["Line 50 ohms, load short, one wavelength seen at nine points",
      "VSWR                    infinite",
      "  2  6/8          32760.0000 @ 180.00 [32760 180]*   infinite",
      "* 32760 is the program's infinite: an impedance too large to draw"],
     {(0, "load"): "short", (0, "load_r_ohms"): "0", (0, "load_x_ohms"): "0",
      (0, "exact_vswr"): "inf", (2, "impedance_infinite"): "1", (3, "impedance_infinite"): "0",
      (2, "exact_zin_r_ohms"): "inf", (2, "exact_zin_x_ohms"): "", (0, "exact_vmin1_wl"): "0",
      (0, "exact_vmin2_wl"): "0.5"},
     {"load/r_ohms": 0, "load/x_ohms": 0, "load/kind": "short", "exact/vswr": None,
      "exact/zin_ohms/2": None, "positions/2/impedance/infinite": True,
      "positions/3/impedance/infinite": False, "program_infinite_magnitude": 32760,
      "exact/voltage_minima_wavelengths": [0, 0.5]}),
    # An open: infinite, with no reactance to give.
    (["--load", "open"],
     ["  0  8/8          32760.0000 @ 180.00 [32760 180]*   infinite"],
     {(0, "load_r_ohms"): "inf", (0, "load_x_ohms"): "", (0, "exact_mismatch_loss_db"): "inf",
      (0, "exact_return_loss_db"): "0", (0, "impedance_infinite"): "1"},
     {"load/r_ohms": None, "load/x_ohms": ABSENT, "exact/mismatch_loss_db": None,
      "exact/voltage_minima_wavelengths": [0.25, 0.75]}),
    # Matched: no minima or maxima (none), an infinite return loss.
    (["--load", "50"],
     ["Voltage minima          none: the voltage is the same all along",
      "Return loss             infinite (no reflection)", "VSWR                    1.0000"],
     {(0, "load"): "50+j0", (0, "exact_vmin1_wl"): "none", (8, "exact_vmax2_wl"): "none",
      (0, "exact_return_loss_db"): "inf", (0, "exact_vswr"): "1", (0, "impedance_infinite"): "0"},
     {"exact/voltage_minima_wavelengths": [], "exact/voltage_maxima_wavelengths": [],
      "exact/return_loss_db": None, "envelope/minimum/wavelengths_from_load": []}),
    # Exponents, in the load and in Z0.
    (["--z0", "1e2", "--load", "2.5e1-j1e1"],
     ["Line 100 ohms, load 25-j10 ohms, one wavelength seen at nine points"],
     {(0, "z0_ohms"): "100", (0, "load"): "25-j10", (0, "load_r_ohms"): "25", (0, "load_x_ohms"): "-10"},
     {"z0_ohms": 100, "load/text": "25-j10", "load/r_ohms": 25, "load/x_ohms": -10}),
    (["--load", "1e3"], ["Line 50 ohms, load 1000+j0 ohms, one wavelength seen at nine points"],
     {(0, "load_r_ohms"): "1000"}, {"load/r_ohms": 1000}),
    # The smallest load: a VSWR far beyond 12 digits, in exponent form.
    (["--load", "1e-30"],
     ["VSWR                    5e+31", "Voltage minima          0.0000 and 0.5000 wavelengths from the load"],
     {(0, "load_r_ohms"): "1e-30", (0, "exact_vswr"): "5e+31"},
     {"exact/vswr": 5e31, "load/r_ohms": 1e-30}),
    # A huge but finite VSWR: twelve digits at most.
    (["--z0", "32767", "--load", "0.001"],
     ["VSWR                    32767000.0000"],
     {(0, "exact_vswr"): "32767000"}, {"exact/vswr": 32767000}),
    # A near-short: its first minimum, 3e-6 short of half a wavelength, is 0.
    (["--load", "0.001+j0.001"],
     ["Voltage minima          0.0000 and 0.5000 wavelengths from the load"],
     {(0, "exact_vmin1_wl"): "0.499996816901", (0, "exact_vmin2_wl"): "0.999996816901"},
     {"exact/voltage_minima_wavelengths": [0.499996816901, 0.999996816901]}),
    # A slotted line: the exact load, S and D in every format.
    (["--vswr", "1e9", "--vmin", "0.1"],
     ["Slotted line: Z0 50 ohms, VSWR 1000000000, first voltage minimum 0.1 wavelengths from the load",
      "  load: 7.639320225e-08 - j36.3271264003 ohms (exact, double precision)"],
     {(0, "measured_vswr"): "1000000000", (0, "measured_vmin_wl"): "0.1",
      (0, "measured_load"): "7.639320225e-08-j36.3271264003",
      (0, "measured_load_r_ohms"): "7.639320225e-08", (0, "measured_load_x_ohms"): "-36.3271264003",
      (0, "load"): "1-j36"},
     {"measurement/vswr": 1e9, "measurement/vmin_wavelengths": 0.1,
      "measurement/load/r_ohms": 7.639320225e-08, "measurement/load/x_ohms": -36.3271264003,
      "measurement/tables_load_rounded": True, "load/text": "1-j36"}),
    # The exact figures are those of the measured line: S = 2 and the minimum at
    # 0.1, where |V| = 2 / (S + 1) at 0 degrees (no rounding left in the angle)
    # and Z = Z0 / S; the tables' load is rounded.
    (["--vswr", "2", "--vmin", "0.1", "--at", "0.1"],
     ["Exact figures of the measured load, in double precision from the lossless-line formulas",
      "  V total                 0.666666666667 at 0 degrees",
      "VSWR                    2.0000",
      "Voltage minima          0.1000 and 0.6000 wavelengths from the load",
      "  Impedance               25 + j0 ohms",
      "Line 50 ohms, load 34-j24 ohms, one wavelength seen at nine points"],
     {(0, "exact_vswr"): "2", (0, "exact_vmin1_wl"): "0.1", (0, "load"): "34-j24"},
     {"exact/vswr": 2, "exact/voltage_minima_wavelengths": [0.1, 0.6],
      "at/0/v_total/magnitude": 2 / 3, "at/0/v_total/angle_degrees": 0, "at/0/zin_ohms/r": 25,
      "at/0/zin_ohms/x": 0, "load/text": "34-j24"}),
    (["--vswr", "inf", "--vmin", "0.1"],
     ["VSWR                    infinite"],
     {(0, "exact_vswr"): "inf", (0, "load"): "1-j36"},
     {"exact/vswr": None, "measurement/load/r_ohms": 0}),
    (["--vswr", "inf", "--vmin", "0"],
     ["  load: a short circuit (exact)"],
     {(0, "measured_vswr"): "inf", (0, "measured_load"): "short", (0, "measured_load_r_ohms"): "0",
      (0, "measured_load_x_ohms"): "0"},
     {"measurement/vswr": None, "measurement/load/kind": "short", "measurement/load/r_ohms": 0,
      "measurement/tables_load_rounded": False}),
    (["--vswr", "2", "--vmin", "0.25"],
     ["  load: 100 + j0 ohms (exact, double precision)"],
     {(0, "measured_load"): "100+j0", (0, "measured_vswr"): "2", (0, "measured_vmin_wl"): "0.25"},
     {"measurement/load/r_ohms": 100, "measurement/load/x_ohms": 0,
      "measurement/gamma/magnitude": 1 / 3}),
]
REFUSED = [  # arguments, part of the one line on standard error
    (["--load", "50 50"], '--load "50 50" is not a load: a space may stand only beside a sign'),
    (["--load", "100 50j"], '--load "100 50j" is not a load: a space may stand only beside a sign'),
    (["--load", "1e-46"], '--load "1e-46" is too small'),
    (["--load", "1e-400"], '--load "1e-400" is too small'),
    (["--load", "nan"], '--load "nan" is not a load'),
    (["--vswr", "nan", "--vmin", "0"], '--vswr "nan" is not a number'),
    (["--z0", "1e5"], '--z0 "1e5" is out of range'),
    (["--smith", "chart.txt"], '--smith "chart.txt" is not a file name ending in .svg or .png'),
    (["--smith", "chart.jpg"], '--smith "chart.jpg" is not a file name ending in .svg or .png'),
    (["--scale", "2"], "--scale needs --screens, --smith, --animate or --lattice"),
    (["--name", "x"], "--name needs --screens"),
]


def at_path(document, path):
    node = document
    for key in path.split("/"):
        if isinstance(node, list):
            node = node[int(key)]
        elif key not in node:
            return ABSENT
        else:
            node = node[key]
    return node


def same(got, want):
    if isinstance(want, float) and isinstance(got, (int, float)) and not isinstance(got, bool):
        return close(got, want, 1e-11)
    if isinstance(want, list) and isinstance(got, list):
        return len(got) == len(want) and all(same(g, w) for g, w in zip(got, want))
    return got is want if want is ABSENT or want is None or isinstance(want, bool) else got == want


for args, text_lines, cells, paths in CASES:
    where = " ".join(args)
    text = run(*args)
    for line in text_lines:
        check(line in text.splitlines(), f"{where}: text lacks {line!r}")
    # The line's table; an --at table follows it after a blank line.
    rows = list(csv.DictReader(io.StringIO(run(*args, "--format", "csv").split("\n\n")[0])))
    for (k, column), cell in cells.items():
        check(column in rows[k] and rows[k][column] == cell,
              f"{where}: csv row {k} {column} is {rows[k].get(column)!r}, not {cell!r}")
    for row in rows:
        for column, cell in row.items():
            if cell not in ("", "inf", "none") and not column.endswith("load"):
                check(significant_digits(cell) <= 12, f"{where}: {column} = {cell}")
    document = json.loads(run(*args, "--format", "json"), parse_constant=no_constants)
    for path, value in paths.items():
        got = at_path(document, path)
        check(same(got, value), f"{where}: json {path} is {got!r}, not {value!r}")
    for output in (text, json.dumps(document), str(rows)):
        check("nan" not in output.lower(), f"{where}: NaN in the output")
# An independent source: scikit-rf's transmission-line functions give the
# reflection coefficient and VSWR of each load, and the load of each slotted
# measurement, S and D giving Gamma = (S - 1) / (S + 1) at 720 D - 180 degrees.
try:
    import warnings
    warnings.filterwarnings("ignore")
    import numpy
    import skrf.tlineFunctions as tline
except ImportError:
    tline = None
    failures.append("scikit-rf is missing (python3-scikit-rf; run with Debian's python3)")
for args, _, _, _ in CASES if tline else []:
    where = " ".join(args)
    document = json.loads(run(*args, "--format", "json"))
    # The exact figures are the measured load's, not the tables' rounded one.
    z0, load = document["z0_ohms"], document.get("measurement", document)["load"]
    if load["kind"] == "user":
        zl = complex(load["r_ohms"], load["x_ohms"])
        gamma = complex(tline.zl_2_Gamma0(z0, zl)[0])
        got = cmath.rect(document["exact"]["gamma"]["magnitude"],
                         math.radians(document["exact"]["gamma"]["angle_degrees"]))
        check(close(got, gamma, 1e-11, 1e-15), f"{where}: gamma {got} against scikit-rf's {gamma}")
        if abs(gamma) < 1 - 1e-9:  # 1 - |gamma| loses digits near 1, as noted above
            swr = float(tline.zl_2_swr(z0, zl)[0])
            check(close(document["exact"]["vswr"], swr, 1e-6), f"{where}: VSWR against scikit-rf's {swr}")
    measured = document.get("measurement")
    if measured and measured["load"]["kind"] == "user" and measured["vswr"] is not None:
        s_ratio, d = measured["vswr"], measured["vmin_wavelengths"]
        gamma = cmath.rect((s_ratio - 1) / (s_ratio + 1), math.radians(720 * d - 180))
        zl = complex(tline.Gamma0_2_zl(z0, numpy.array([gamma]))[0])
        got = complex(measured["load"]["r_ohms"], measured["load"]["x_ohms"])
        check(close(got, zl, 1e-6, 1e-9), f"{where}: slotted load {got} against scikit-rf's {zl}")

# The Smith chart, its match and the moving line are the measured load's:
# the same as for that load given with --load, not the tables' rounded one.
MEASURED = ["--vswr", "2", "--vmin", "0.1"]
measured_load = json.loads(run(*MEASURED, "--format", "json"))["measurement"]["load"]["text"]
for chart in (["--smith", "-"], ["--smith", "-", "--match", "stub"]):
    measured_svg = run(*MEASURED, *chart)
    check(measured_svg == run("--load", measured_load, *chart), f"{chart}: not the measured load's chart")
    check(measured_svg != run("--load", "34-j24", *chart), f"{chart}: the tables' load's chart")

for args, message in REFUSED:
    done = subprocess.run([REPORT, *args], capture_output=True, text=True, check=False)
    check(done.returncode == 2 and done.stdout == "" and done.stderr.count("\n") == 1
          and message in done.stderr, f"{args}: status {done.returncode}, {done.stderr!r}")

# --smith - writes the SVG on standard output, and no file named "-".
with tempfile.TemporaryDirectory() as folder:
    done = subprocess.run([REPORT, "--load", "short", "--smith", "-", "--scale", "2"], cwd=folder,
                          capture_output=True, text=True, check=False)
    root = ElementTree.fromstring(done.stdout)
    check(done.returncode == 0 and root.tag == "{http://www.w3.org/2000/svg}svg"
          and root.get("width") == "1040" and os.listdir(folder) == [], f"--smith -: {done.stderr}")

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
        check(abs(float(circles["vswr-circle"].get("r")) - radius * abs(gamma)) < 2e-3, f"{where}: VSWR circle")
        load_point = circles["load"]
        check(abs(float(load_point.get("cx")) - (cx + radius * gamma.real)) < 2e-3, f"{where}: load point")

# The Smith chart's labels: none covers another, a point or the load's ring,
# or leaves the drawing, measured with the font's own glyphs (PIL), for a
# short, an open, a matched load, extreme ones and a spread of others. The
# caption's figures are the text report's.
try:
    from PIL import ImageFont
    FONTS = {bold: ImageFont.truetype(f"/usr/share/fonts/truetype/dejavu/DejaVuSans{'-Bold' if bold else ''}.ttf", 100)
             for bold in (False, True)}
except (ImportError, OSError) as error:
    FONTS = None
    failures.append(f"PIL or the DejaVu fonts are missing: {error}")


def chart_marks(svg):
    texts, marks = [], []

    def walk(node, bold):
        bold = bold or node.get("font-weight") == "bold"
        if node.tag == SVG + "text":
            size, x, y = (float(node.get(a)) for a in ("font-size", "x", "y"))
            font, scale = FONTS[bold], size / 100
            left, top, right, bottom = font.getbbox(node.text, anchor="ls")
            width = font.getlength(node.text) * scale
            start = {"start": x, "end": x - width}.get(node.get("text-anchor"), x - width / 2)
            texts.append((node.text, (start + left * scale, y + top * scale, start + right * scale,
                                      y + bottom * scale)))
        if node.tag == SVG + "circle" and (node.get("id") or "").startswith(("position-", "load")):
            marks.append((node.get("id"), float(node.get("cx")), float(node.get("cy")), float(node.get("r")) + 1))
        for child in node:
            walk(child, bold)
    walk(ElementTree.fromstring(svg), False)
    return texts, marks


def boxes_meet(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def box_meets_circle(box, cx, cy, r):
    nx, ny = min(max(cx, box[0]), box[2]), min(max(cy, box[1]), box[3])
    return (nx - cx) ** 2 + (ny - cy) ** 2 < r * r


CHARTS = [("50", "short"), ("50", "open"), ("50", "50"), ("1", "1+j32767"), ("1", "32767-j32767"),
          ("32767", "1e-30"), ("300", "18.2146+j32767"), ("50", "0.001+j0.001"), ("75", "75-j0.001")]
CHARTS += [("50", "j50"), ("50", "-j50"), ("50", "100+j50"), ("50", "25-j100"), ("1", "1000"),
           ("300", "10+j300"), ("75", "32767+j1"), ("50", "0.5+j3"), ("32767", "1-j32767"), ("50", "50+j1")]
# The match's labels and markers too.
CHARTS += [(z0, load, "--match", method) for z0, load in [("50", "100+j50"), ("50", "short"), ("75", "30.5-j40"), ("50", "10")]
           for method in ("stub", "series-stub", "quarter-wave")]
for z0_text, load, *more in CHARTS if FONTS else []:
    where = f"--z0 {z0_text} --load {load} {' '.join(more)} --smith -"
    svg = run("--z0", z0_text, "--load", load, *more, "--smith", "-")
    texts, marks = chart_marks(svg)
    for i, (content, box) in enumerate(texts):
        check(box[0] >= 0 and box[1] >= 0 and box[2] <= 520 and box[3] <= 520, f"{where}: {content!r} leaves the chart")
        for other, other_box in texts[i + 1:]:
            check(not boxes_meet(box, other_box), f"{where}: {content!r} covers {other!r}")
        for name, cx, cy, r in marks:
            check(not box_meets_circle(box, cx, cy, r), f"{where}: {content!r} covers {name}")
    report_text = run("--z0", z0_text, "--load", load)
    gamma_line = next(line for line in report_text.splitlines() if line.startswith("Reflection coefficient"))
    vswr_line = next(line for line in report_text.splitlines() if line.startswith("VSWR"))
    magnitude, angle = gamma_line.split()[2], gamma_line.split()[4]
    caption = " ".join(content for content, _ in texts if content.startswith(("Z0 = ", "|\u0393| = ")))
    check(f"|\u0393| = {magnitude} at {angle}\u00b0, VSWR {vswr_line.split()[1]}" in caption,
          f"{where}: caption {caption!r} against the text's {gamma_line!r}, {vswr_line!r}")

for failure in failures:
    print("FAIL", failure)
print(f"{len(LINES)} lines checked, {len(failures)} failures")
sys.exit(1 if failures else 0)
