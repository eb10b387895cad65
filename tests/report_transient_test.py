#!/usr/bin/env python3
"""vantorel-report --transient against Debian's ngspice: the same circuit (a
unit source, Rg, a lossless T line in two halves of 0.5 T, the load with its
series C or L) simulated, V(t) at the source end, the middle and the load
within 1e-3 of the first wave, for resistive, open, short, RC and RL loads, Rg
above, below and equal to Z0, step, pulse and sine sources. Also: with
Rg = Z0 the sine's phasors after one round trip are the report's own exact
figures (--at, the load at the sine's frequency); the JSON block holds just
the fields it documents and the CSV the same samples; the bounce diagram
labels each wave with its voltage; the GIF has a frame per sample; and bad
input is one line, status 2, with nothing written.

Usage: report_transient_test.py VANTOREL_REPORT   (Debian's python3, ngspice, PIL)
"""
import cmath
import csv
import io
import json
import math
import os
import re
import subprocess
import sys
import tempfile

from PIL import Image

REPORT = sys.argv[1]
Z0 = 50.0
UNTIL = 12.0
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def report(*args):
    done = subprocess.run([REPORT, *args], capture_output=True, text=True, check=False)
    check(done.returncode == 0 and done.stderr == "", f"{args}: status {done.returncode} {done.stderr}")
    return done.stdout


def spice(rg, load, element, tau, source, width, until):
    """V at the source end, the middle and the load, every ngspice time point."""
    # A front that rises in 1e-4 T and steps of at most 2e-4 T keep ngspice's
    # own error near 1e-5 of the first wave.
    rise = "0.1p"
    if source == "step":
        v = f"PULSE(0 1 0 {rise} {rise} 1 1)"
    elif source == "pulse":
        v = f"PULSE(0 1 0 {rise} {rise} {width}n 1)"
    else:
        v = "SIN(0 1 1G 0 0 0)"
    tiny = 1e-9
    lines = ["* the line switched on", f"V1 in 0 {v}", f"Rg in a {rg if rg > 0 else tiny}",
             f"T1 a 0 m 0 Z0={Z0} TD=0.5n", f"T2 m 0 b 0 Z0={Z0} TD=0.5n"]
    r = 0.0 if load == "short" else (None if load == "open" else float(load))
    if r is None:
        lines.append("Rl b 0 1e15")
    elif element is None:
        lines.append(f"Rl b 0 {r if r > 0 else tiny}")
    else:
        lines.append(f"Rl b c {r if r > 0 else tiny}")
        if element == "c":
            lines.append(f"C1 c 0 {tau * 1e-9 / Z0}")
        else:
            lines.append(f"L1 c 0 {tau * 1e-9 * Z0}")
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "v.txt")
        lines += [".options reltol=1e-6 abstol=1e-12 vntol=1e-9",
                  f".tran 0.001n {until}n 0 0.0002n", ".control", "run",
                  f"wrdata {out} v(a) v(m) v(b)", ".endc", ".end"]
        netlist = os.path.join(folder, "line.cir")
        with open(netlist, "w", encoding="ascii") as f:
            f.write("\n".join(lines) + "\n")
        subprocess.run(["ngspice", "-b", netlist], capture_output=True, check=False)
        rows = []
        with open(out, encoding="ascii") as f:
            for row in f:
                cells = row.split()
                rows.append((float(cells[0]) * 1e9, float(cells[1]), float(cells[3]), float(cells[5])))
    return rows


def at_time(rows, t):
    """ngspice's voltages at t, linear between its time points."""
    lo, hi = 0, len(rows) - 1
    while hi - lo > 1:
        mid = (lo + hi) // 2
        if rows[mid][0] <= t:
            lo = mid
        else:
            hi = mid
    a, b = rows[lo], rows[hi]
    w = (t - a[0]) / (b[0] - a[0]) if b[0] > a[0] else 0.0
    return [a[j] + (b[j] - a[j]) * w for j in (1, 2, 3)]


def near_front(t, z, width):
    """True within 0.01 T of a front (or a pulse's end) reaching z."""
    for n in range(int(UNTIL) + 2):
        for front in (z + 2 * n, 2 - z + 2 * n):
            for edge in (front, front + width if width else None):
                if edge is not None and abs(t - edge) < 0.01:
                    return True
    return False


# rg, load, series element, its tau, source, pulse width
CASES = [
    (50, "25", None, 0, "step", None),      # Rg = Z0
    (100, "open", None, 0, "step", None),   # Rg > Z0
    (20, "short", None, 0, "step", None),   # Rg < Z0
    (150, "300", None, 0, "step", None),
    (100, "25", "c", 0.7, "step", None),    # R + C
    (20, "0", "c", 2.0, "step", None),      # C alone
    (50, "30", "l", 0.8, "step", None),     # R + L
    (10, "short", "l", 1.5, "step", None),  # L alone
    (80, "40", None, 0, "pulse", 0.5),
    (20, "100", "c", 0.3, "pulse", 1.3),
    (100, "25", "c", 0.7, "sine", None),
    (25, "75", "l", 0.5, "sine", None),
    (50, "open", None, 0, "sine", None),
]

for rg, load, element, tau, source, width in CASES:
    args = ["--transient", source, "--rg", str(rg), "--load", load, "--until", str(UNTIL),
            "--format", "json"]
    if element:
        args += [f"--load-{element}", str(tau)]
    if width:
        args += ["--width", str(width)]
    block = json.loads(report(*args))["transient"]
    first = Z0 / (rg + Z0)
    rows = spice(rg, load, element, tau, source, width, UNTIL)
    worst = 0.0
    for sample in block["samples"]:
        t = sample["t"]
        if t < 0.02:
            continue
        simulated = at_time(rows, t)
        for j, (k, z) in enumerate(((0, 0.0), (4, 0.5), (8, 1.0))):
            if near_front(t, z, width):
                continue
            worst = max(worst, abs(sample["v"][k] - simulated[j]) / first)
    check(worst < 1e-3, f"{args}: off ngspice by {worst:.2e} of the first wave")
    print(f"rg {rg:>4} load {load:>5} {element or '-'} {tau:<4} {source:<6} worst {worst:.1e} of the first wave")

# The JSON block: its fields, its bounces and the CSV's samples.
step = json.loads(report("--transient", "step", "--rg", "100", "--load", "open", "--format", "json"))
block = step["transient"]
check(set(block) == {"rg_ohms", "gamma_source", "gamma_load", "final_voltage", "bounces", "samples"},
      f"step fields {sorted(block)}")
check(block["final_voltage"] == 1 and abs(block["gamma_source"] - 1 / 3) < 1e-12 and block["gamma_load"] == 1,
      "step figures")
check([b["toward"] for b in block["bounces"][:3]] == ["load", "generator", "load"], "directions")
check(abs(block["bounces"][1]["current"] + 1 / 150) < 1e-12, "a wave toward the generator carries its current back")
check(len(block["samples"]) == round(block["samples"][-1]["t"] / 0.05) + 1, "a sample every 0.05 T")
last = block["samples"][-1]
check(all(abs(v - 1) < 1e-3 * (1 / 3) for v in last["v"]), "settled at the end of the default run")
reactive = json.loads(report("--transient", "sine", "--load", "25", "--load-c", "0.4", "--format", "json"))
check(set(reactive["transient"]) == {"rg_ohms", "gamma_source", "gamma_load", "bounces", "samples",
                                     "phasors", "steady_state"}, f"sine fields {sorted(reactive['transient'])}")
check(reactive["transient"]["gamma_load"] is None, "a reactive load has no one gamma")
ringing = json.loads(report("--transient", "sine", "--rg", "0", "--load", "short", "--until", "6", "--format", "json"))
check(ringing["transient"]["steady_state"] is None, "an ideal source into a short never settles")

table = report("--transient", "step", "--rg", "100", "--load", "open", "--format", "csv")
parts = table.split("\n\n")
samples = list(csv.DictReader(io.StringIO(parts[-1])))
check(len(samples) == len(block["samples"]), "csv has the json's samples")
for row, sample in zip(samples, block["samples"]):
    check(all(abs(float(row[f"v{k}"]) - sample["v"][k]) < 1e-11 for k in range(9)), f"csv sample at {row['t']}")
bounces = list(csv.DictReader(io.StringIO(parts[-2])))
check([float(b["voltage"]) for b in bounces] == [b["voltage"] for b in block["bounces"]], "csv bounces")

# With Rg = Z0 the sine's phasors after one round trip are the exact line's
# voltage, against the incident wave of 0.5 at the generator, at the load at
# the sine's frequency (here R + jwL, with wL = 2 pi 0.1 Z0).
distances = ",".join(str((8 - k) / 8) for k in range(9))
both = json.loads(report("--transient", "sine", "--load", "100", "--load-l", "0.1", "--at", distances,
                         "--format", "json"))
check(abs(both["load"]["x_ohms"] - 2 * math.pi * 0.1 * Z0) < 1e-9, "the tables' load at the sine's frequency")
one_trip = both["transient"]["phasors"][0]
for k in range(9):
    exact = both["at"][k]
    d = (8 - k) / 8
    incident = 0.5 * cmath.exp(2j * math.pi * d)
    expected = incident * cmath.rect(exact["v_total"]["magnitude"], math.radians(exact["v_total"]["angle_degrees"]))
    got = complex(one_trip[k]["re"], one_trip[k]["im"])
    steady = both["transient"]["steady_state"][k]
    check(abs(got - expected) < 1e-9, f"point {k}: {got} against the exact block's {expected}")
    check(abs(complex(steady["re"], steady["im"]) - got) < 1e-11, f"point {k}: one round trip is the steady state")

# The bounce diagram, the GIF, and bad input.
with tempfile.TemporaryDirectory() as folder:
    svg_path = os.path.join(folder, "lattice.svg")
    report("--transient", "step", "--rg", "100", "--load", "25", "--lattice", svg_path, "--until", "6")
    svg = open(svg_path, encoding="utf-8").read()
    waves = json.loads(report("--transient", "step", "--rg", "100", "--load", "25", "--until", "6",
                              "--format", "json"))["transient"]["bounces"]
    for n, wave in enumerate(waves):
        label = re.search(rf'id="lattice-label-{n}"[^>]*>([^<]*)<', svg)
        check(f'id="lattice-wave-{n}"' in svg, f"wave {n} drawn")
        check(label is not None and label.group(1) == f"{wave['voltage']:+.4g} V",
              f"wave {n} labelled {label and label.group(1)}, its voltage {wave['voltage']}")
    check(f'id="lattice-wave-{len(waves)}"' not in svg, "no wave beyond --until")
    png_path = os.path.join(folder, "lattice.png")
    report("--transient", "step", "--lattice", png_path, "--scale", "2")
    check(Image.open(png_path).size[0] == 1280, "the PNG at scale 2")
    gif_path = os.path.join(folder, "line.gif")
    report("--transient", "sine", "--rg", "100", "--load", "25", "--until", "4", "--animate", gif_path)
    gif = Image.open(gif_path)
    check(gif.size == (640, 280) and gif.n_frames == 81, f"GIF {gif.size} {gif.n_frames} frames")

    out = os.path.join(folder, "bad")
    os.mkdir(out)
    BAD = [
        (["--load-c", "0.5"], "--load-c needs --transient"),
        (["--rg", "10"], "--rg needs --transient"),
        (["--lattice", f"{out}/l.svg"], "--lattice needs --transient"),
        (["--transient", "step", "--rg", "-5"], "--rg \"-5\" is out of range"),
        (["--transient", "step", "--rg", "1e9"], "--rg \"1e9\" is out of range"),
        (["--transient", "step", "--rg", "nan"], "--rg \"nan\" is not a number"),
        (["--transient", "pulse", "--width", "0"], "--width \"0\" is out of range"),
        (["--transient", "pulse", "--width", "-1"], "--width \"-1\" is out of range"),
        (["--transient", "pulse", "--width", "1e6"], "--width \"1e6\" is out of range"),
        (["--transient", "step", "--width", "1"], "--width needs --transient pulse"),
        (["--transient", "step", "--until", "0"], "--until \"0\" is out of range"),
        (["--transient", "step", "--until", "201"], "--until \"201\" is out of range"),
        (["--transient", "step", "--load-c", "0"], "--load-c \"0\" is out of range"),
        (["--transient", "step", "--load-l", "-2"], "--load-l \"-2\" is out of range"),
        (["--transient", "step", "--load-l", "1e5"], "--load-l \"1e5\" is out of range"),
        (["--transient", "step", "--load-c", "1", "--load-l", "1"], "cannot both be given"),
        (["--transient", "step", "--load", "open", "--load-c", "1"], "cannot stand in series with an open"),
        (["--transient", "step", "--load", "50+j20"], "is a resistance, open or short"),
        (["--transient", "square"], "--transient \"square\" is not a source"),
        (["--transient", "step", "--match", "stub"], "--match cannot be given with --transient"),
    ]
    for args, message in BAD:
        done = subprocess.run([REPORT, *args, "--lattice", f"{out}/l.svg", "--animate", f"{out}/a.gif"]
                              if "--lattice" not in args else [REPORT, *args],
                              capture_output=True, text=True, check=False)
        check(done.returncode == 2 and done.stdout == "" and done.stderr.count("\n") == 1
              and message in done.stderr, f"{args}: status {done.returncode}, {done.stderr!r}")
    check(os.listdir(out) == [], f"bad input wrote {os.listdir(out)}")

for failure in failures:
    print("FAIL:", failure)
print(f"{len(CASES)} circuits against ngspice; {len(failures)} failures")
sys.exit(1 if failures else 0)
