#!/usr/bin/env python3
"""vantorel-report --at against scikit-rf: the reflection coefficient and the
impedance seen through a line of the same electrical length cascaded onto the
load (skrf's own network algebra), the voltage and current as 1 + Gamma and
1 - Gamma, the chart's reading from Gamma's angle. Also: the CSV table and the
text carry the same figures as the JSON, the figures repeat each half
wavelength, and bad distances are refused.

Usage: report_at_test.py VANTOREL_REPORT   (Debian's python3, with python3-scikit-rf)
"""
import cmath
import csv
import io
import json
import math
import subprocess
import sys
import warnings
from fractions import Fraction

warnings.filterwarnings("ignore")
import skrf  # noqa: E402
from skrf.media import DefinedGammaZ0  # noqa: E402

REPORT = sys.argv[1]
LINES = [("50", "100+j50"), ("75", "30-j40"), ("50", "open"), ("50", "short"),
         ("50", "0+j50"), ("50", "50"), ("300", "0.001"), ("1", "32767+j32767")]
DISTANCES = [0, 0.01, 0.1, 0.125, 0.2, 0.25, 0.3, 0.37, 0.4999, 0.5, 0.77, 1, 1.3, 2.61]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def run(*args):
    done = subprocess.run([REPORT, *args], capture_output=True, text=True, check=False)
    check(done.returncode == 0 and done.stderr == "", f"{args}: status {done.returncode} {done.stderr}")
    return done.stdout


def load_gamma(z0, load):
    if load == "open":
        return 1
    if load == "short":
        return -1
    zl = complex(load.replace("j", "") + "j") if "j" in load else complex(float(load), 0)
    return (zl - z0) / (zl + z0)


def near(a, b, tolerance, what):
    check(abs(a - b) <= tolerance, f"{what}: {a} against {b}")


def angle_near(a, b, tolerance, what):
    check(abs(math.remainder(a - b, 360)) <= tolerance, f"{what}: {a} against {b} degrees")


FREQUENCY = skrf.Frequency(1, 1, 1, unit="ghz")

for z0_text, load in LINES:
    z0 = float(z0_text)
    media = DefinedGammaZ0(frequency=FREQUENCY, z0=z0)
    gamma_load = load_gamma(z0, load)
    at = ",".join(str(d) for d in DISTANCES)
    report = json.loads(run("--z0", z0_text, "--load", load, "--at", at, "--format", "json"))
    points = report["at"]
    check([p["wavelengths_from_load"] for p in points] == DISTANCES, f"{load}: distances")
    for d, point in zip(DISTANCES, points):
        what = f"{z0_text} ohms, {load}, {d} wavelengths"
        network = media.line(360 * d, unit="deg") ** media.load(gamma_load)
        gamma = complex(network.s[0, 0, 0])
        near(point["gamma"]["magnitude"], abs(gamma), 1e-11, what + " |Gamma|")
        if abs(gamma) > 1e-12:
            angle_near(point["gamma"]["angle_degrees"], math.degrees(cmath.phase(gamma)), 1e-8,
                       what + " Gamma angle")
            reading = (180 - math.degrees(cmath.phase(gamma))) / 720 % 0.5
            check(abs(math.remainder(point["wavelengths_toward_generator"] - reading, 0.5)) < 1e-10,
                  f"{what}: toward generator {point['wavelengths_toward_generator']} against {reading}")
        else:
            check("wavelengths_toward_generator" not in point, what + ": a matched line has no reading")
        for key, total in (("v_total", 1 + gamma), ("i_total", 1 - gamma)):
            near(point[key]["magnitude"], abs(total), 1e-11, f"{what} |{key}|")
            if abs(total) > 1e-6:
                angle_near(point[key]["angle_degrees"], math.degrees(cmath.phase(total)),
                           1e-8 / abs(total), f"{what} {key} angle")
        if abs(1 - gamma) < 1e-9:
            check(point["zin_ohms"] is None, f"{what}: impedance {point['zin_ohms']}, not infinite")
            continue
        z = z0 * (1 + gamma) / (1 - gamma)
        if abs(1 - gamma) < 1e-5 or point["zin_ohms"] is None:
            check(point["zin_ohms"] is None or abs(complex(point["zin_ohms"]["r"], point["zin_ohms"]["x"])) > 1e4,
                  f"{what}: {point['zin_ohms']} near an infinite impedance")
            continue
        got = complex(point["zin_ohms"]["r"], point["zin_ohms"]["x"])
        near(got, z, 1e-9 * (abs(z) + z0) / abs(1 - gamma), what + " impedance")

    # Each half wavelength on, the same figures to the digits written.
    base = json.loads(run("--z0", z0_text, "--load", load, "--at", "0.3,0.8,1.3,5.3", "--format", "json"))["at"]
    for other in base[1:]:
        for key in ("v_total", "i_total", "gamma"):
            for part in ("magnitude", "angle_degrees"):
                near(other[key][part], base[0][key][part], 1e-9, f"{load}: {key} {part} half a wavelength on")

    # The CSV table after the main one, and the text, say what the JSON says.
    text_csv = run("--z0", z0_text, "--load", load, "--at", at, "--format", "csv")
    main, blank, rest = text_csv.partition("\n\n")
    check(blank == "\n\n" and len(main.splitlines()) == 10, f"{load}: CSV main table then a blank line")
    rows = list(csv.DictReader(io.StringIO(rest)))
    check(len(rows) == len(DISTANCES), f"{load}: one CSV row per distance")
    for row, point in zip(rows, points):
        check(float(row["at_wavelengths_from_load"]) == point["wavelengths_from_load"], f"{load}: CSV distance")
        check(float(row["v_total_magnitude"]) == point["v_total"]["magnitude"], f"{load}: CSV |V|")
        check(float(row["gamma_angle_deg"]) == point["gamma"]["angle_degrees"], f"{load}: CSV Gamma angle")
        if point["zin_ohms"] is None:
            check(row["zin_r_ohms"] == "inf" and row["zin_x_ohms"] == "", f"{load}: CSV infinite impedance")
        else:
            check(float(row["zin_x_ohms"]) == point["zin_ohms"]["x"], f"{load}: CSV reactance")
        reading = point.get("wavelengths_toward_generator")
        check(row["wavelengths_toward_generator"] == ("none" if reading is None else row["wavelengths_toward_generator"])
              and (reading is None or float(row["wavelengths_toward_generator"]) == reading), f"{load}: CSV reading")
    text = run("--z0", z0_text, "--load", load, "--at", "0.3")
    block = text.split("At 0.3 wavelengths from the load")[1].split("\n\n")[0]
    check(f"V total                 {rows[6]['v_total_magnitude']} at {rows[6]['v_total_angle_deg']} degrees" in block,
          f"{load}: text V total in {block!r}")
    r, x = rows[6]["zin_r_ohms"], rows[6]["zin_x_ohms"]
    impedance = "infinite" if r == "inf" else f"{r} {'-' if x.startswith('-') else '+'} j{x.lstrip('-')} ohms"
    check(f"Impedance               {impedance}\n" in block, f"{load}: text impedance {impedance} in {block!r}")

# Far from the load: each distance is reduced modulo half a wavelength from
# its decimal text, exactly (Python's Fraction), so its figures are those of
# the reduced distance to the last bit, and it is written back digit for digit.
FAR = [  # text, as written back
    ("1000000.3", "1000000.3"), ("1000000000000.3", "1000000000000.3"),
    ("1000000000000000.3", "1000000000000000.3"), ("1e15+0.3", None),
    ("100000000.3", "100000000.3"), ("123456789012345.123456789012345", "123456789012345.123456789012345"),
    ("7.77e14", "777000000000000"), ("2.50000000000000000000000000001", "2.50000000000000000000000000001"),
    ("0.30e1", "3"), ("1e999", "1e+999"), ("1", "1"), ("1e-400", "0"), ("0.000000000000000000000000000000999", "0"),
]
for z0_text, load in [("50", "100+j50"), ("75", "30-j40"), ("50", "open")]:
    for text, written in FAR:
        if written is None:
            continue
        exact = Fraction(text) % Fraction(1, 2)
        reduced = float(exact)
        far = json.loads(run("--z0", z0_text, "--load", load, "--at", text, "--format", "json"))["at"][0]
        near_one = json.loads(run("--z0", z0_text, "--load", load, "--at", repr(reduced), "--format", "json"))["at"][0]
        raw = run("--z0", z0_text, "--load", load, "--at", text, "--format", "json")
        check(f'"wavelengths_from_load": {written},' in raw, f"{text}: written back as {written}")
        far.pop("wavelengths_from_load")
        near_one.pop("wavelengths_from_load")
        check(far == near_one, f"{load} at {text}: {far} against the exact reduction {reduced}: {near_one}")
        gamma = load_gamma(float(z0_text), load) * cmath.exp(-4j * math.pi * reduced)
        near(far["gamma"]["magnitude"], abs(gamma), 1e-11, f"{load} at {text}: |Gamma|")
        if abs(gamma) > 1e-12:
            angle_near(far["gamma"]["angle_degrees"], math.degrees(cmath.phase(gamma)), 1e-9, f"{load} at {text}: Gamma angle")
text = run("--at", "1,0,1e15", "--load", "open")
check("At 1 wavelength from the load" in text and "At 0 wavelengths" in text and "At 1e15 " not in text
      and "At 1000000000000000 wavelengths" in text, "text: 1 wavelength, 0 wavelengths, every digit")

# Refusals: one line naming --at and why, status 2, nothing on standard output.
for bad, why in [("-0.1", "out of range"), ("x", "not a number"), ("inf", "not a number"),
                 ("nan", "not a number"), ("0.1,,0.2", "not a number"), ("", "needs a value"),
                 ("1e15+0.3", "not a number"),
                 ("1234567890123456789012345678901", "more than 30 significant digits"),
                 ("0.1234567890123456789012345678901", "more than 30 significant digits"),
                 ("1e99999999999", "too large to write back exactly")]:
    done = subprocess.run([REPORT, "--at", bad], capture_output=True, text=True, check=False)
    check(done.returncode == 2 and done.stdout == "" and done.stderr.count("\n") == 1 and "--at" in done.stderr
          and why in done.stderr, f"--at {bad!r}: status {done.returncode}, {done.stderr!r}")

for failure in failures[:30]:
    print("FAIL:", failure)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
