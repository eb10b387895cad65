#!/usr/bin/env python3
"""vantorel-report --worksheet: every answer in answers.json worked out again
independently with scikit-rf's transmission-line functions; the same seed
gives the same files byte for byte; every kind in an all-kinds sheet of ten;
no answer on worksheet.html; a link to the exercise mode for every problem.

Usage: worksheet_test.py VANTOREL_REPORT
"""
import cmath
import html.parser
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import warnings

warnings.filterwarnings("ignore")
import skrf.tlineFunctions as tline  # noqa: E402

REPORT = sys.argv[1]
KINDS = {"gamma", "input-impedance", "voltage-minimum", "slotted-line", "stub", "quarter-wave", "bounce"}
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def close(a, b, what, tolerance=1e-9):
    ok = abs(a - b) <= tolerance * max(1.0, abs(b))
    check(ok, f"{what}: {a} against {b}")


def half_wave(d):
    d = math.fmod(d, 0.5)
    return d + 0.5 if d < 0 else d


def close_distance(a, b, what):
    gap = abs(half_wave(a) - half_wave(b))
    check(min(gap, 0.5 - gap) <= 1e-9, f"{what}: {a} against {b} wavelengths")


def complex_of(value):
    return complex(value["r"], value["x"])


def parse_load(text):
    found = re.fullmatch(r"([0-9.e+-]+)([+-])j([0-9.e+-]+)", text)
    assert found, text
    x = float(found.group(3))
    return complex(float(found.group(1)), -x if found.group(2) == "-" else x)


# scikit-rf takes the complex electrical length gamma l: j beta l on a lossless line.
def zin(z0, zl, d):
    return complex(tline.zl_2_zin(z0, zl, 2j * math.pi * d)[0])


def gamma_at(gamma0, d):
    return complex(tline.reflection_coefficient_at_theta(gamma0, 2j * math.pi * d)[0])


def first_extreme(gamma0, want_minimum):
    """The first minimum or maximum of |1 + Gamma(d)| from the load, by a
    fine search and then golden-section refinement."""
    size = lambda d: abs(1 + gamma_at(gamma0, d)) * (1 if want_minimum else -1)  # noqa: E731
    steps = 2000
    best = min(range(steps), key=lambda i: size(i * 0.5 / steps))
    low, high = (best - 1) * 0.5 / steps, (best + 1) * 0.5 / steps
    ratio = (math.sqrt(5) - 1) / 2
    for _ in range(80):
        a, b = high - ratio * (high - low), low + ratio * (high - low)
        if size(a) < size(b):
            high = b
        else:
            low = a
    return half_wave((low + high) / 2)


def bounce_line(p):
    """A step on the line worked as waves stepping along eight cells of T/8,
    each end reflecting what meets it: the voltage and current at each node
    and time step, an eighth of a line delay apart."""
    z0, rg, rl, vs = p["z0_ohms"], p["rg_ohms"], parse_load(p["load"]).real, p["step_volts"]
    gl, gg, launch = (rl - z0) / (rl + z0), (rg - z0) / (rg + z0), vs * z0 / (rg + z0)
    forward, backward = [0.0] * 9, [0.0] * 9
    steps = []
    for _ in range(8 * 200 + 1):
        # Each end at this instant: the load turns back what meets it, the
        # generator launches its share of the step and turns back what returns.
        backward[8] = gl * forward[8]
        forward[0] = launch + gg * backward[0]
        steps.append([(forward[j] + backward[j], (forward[j] - backward[j]) / z0) for j in range(9)])
        forward = [0.0] + forward[:8]
        backward = backward[1:] + [0.0]
    return steps


def check_problem(n, p):
    a = p["answers"]
    z0 = p["z0_ohms"]
    kind = p["kind"]
    what = f"problem {n} ({kind})"
    if kind == "slotted-line":
        s, dmin = p["vswr"], p["first_minimum_wavelengths"]
        size = (s - 1) / (s + 1)
        # At the minimum Gamma is -|Gamma|; back at the load it is turned by +2 beta d.
        gamma0 = -size * cmath.exp(2j * 2 * math.pi * dmin)
        zl = complex(tline.Gamma0_2_zl(z0, gamma0))
        close(a["gamma_magnitude"], size, what + " |Gamma|")
        close(a["gamma_angle"], math.degrees(cmath.phase(gamma0)), what + " angle", 1e-7)
        close(complex_of(a["load"]), zl, what + " load", 1e-8)
        close(complex_of(a["z_load"]), zl / z0, what + " z", 1e-8)
        return
    zl = parse_load(p["load"])
    gamma0 = complex(tline.zl_2_Gamma0(z0, zl))
    if kind == "bounce":
        rg, vs, rl = p["rg_ohms"], p["step_volts"], zl.real
        close(a["gamma_load"], gamma0.real, what + " gamma at the load")
        close(a["gamma_source"], (rg - z0) / (rg + z0), what + " gamma at the generator")
        close(a["v_launch"], vs * z0 / (rg + z0), what + " first wave")
        steps = bounce_line(p)
        node, step = round(8 * p["point"]), round(8 * p["time_delays"])
        close(a["v_at"], steps[step][node][0], what + " V at the point")
        close(a["i_at"], 1000 * steps[step][node][1], what + " I at the point")
        final = vs * rl / (rg + rl)
        close(a["v_final"], final, what + " final")
        # The arrivals at the load (t = 1, 3, 5 ... T) outside the band; the one after the last.
        outside = [k for k in range(1, 100) if abs(steps[8 * (2 * k - 1)][8][0] - final) > p["percent"] / 100 * abs(final)]
        check(a["echoes"] == (outside[-1] + 1 if outside else 1), f"{what}: echoes {a['echoes']}, outside at {outside}")
        return
    if kind == "gamma":
        close(complex_of(a["z_load"]), zl / z0, what + " z")
        close(a["gamma_magnitude"], abs(gamma0), what + " |Gamma|")
        close(a["gamma_angle"], math.degrees(cmath.phase(gamma0)), what + " angle", 1e-7)
        close(a["vswr"], float(tline.zl_2_swr(z0, zl)), what + " VSWR")
    elif kind == "input-impedance":
        d = p["distance_wavelengths"]
        close(a["beta_d"], 360 * d, what + " beta d")
        close(complex_of(a["z_in"]), zin(z0, zl, d), what + " Zin", 1e-8)
        close(complex_of(a["z_in_normalised"]), zin(z0, zl, d) / z0, what + " zin", 1e-8)
    elif kind == "voltage-minimum":
        close(a["gamma_angle"], math.degrees(cmath.phase(gamma0)), what + " angle", 1e-7)
        check(abs(a["d_min"] - first_extreme(gamma0, True)) < 1e-6, f"{what} first minimum {a['d_min']}")
        check(abs(a["d_max"] - first_extreme(gamma0, False)) < 1e-6, f"{what} first maximum {a['d_max']}")
    elif kind == "stub":
        close(complex_of(a["y_load"][0]), z0 / zl, what + " y")
        for k in range(2):
            d, b, length, open_length = a["d"][k], a["b"][k], a["l"][k], a["l_open"][k]
            check(0 <= d < 0.5 and 0 <= length < 0.5, f"{what} solution {k + 1} out of range")
            y_line = z0 / zin(z0, zl, d)
            close(y_line, complex(1, b), f"{what} solution {k + 1} y(d)", 1e-8)
            # The network itself: the line's admittance at d plus the stub's is Y0.
            for stub, ending in ((length, 0), (open_length, 1e300)):
                y_stub = z0 / zin(z0, ending, stub) if stub > 0 or ending == 0 else 0
                close(y_line + y_stub, 1, f"{what} solution {k + 1} matched, stub {ending}", 1e-7)
    elif kind == "quarter-wave":
        for k in range(2):
            d, r, z1 = a["d"][k], a["r"][k], a["z1"][k]
            z_at = zin(z0, zl, d)
            close(z_at, r, f"{what} solution {k + 1} R at d", 1e-8)
            close(zin(z1, r, 0.25), z0, f"{what} solution {k + 1} matched", 1e-8)
        check(a["d"][0] <= a["d"][1], f"{what}: nearest first")
    else:
        check(False, f"{what}: unknown kind")


class Text(html.parser.HTMLParser):
    """What a reader sees: the text outside the style sheet (whose 170mm is
    no figure of a problem), and the links."""
    def __init__(self):
        super().__init__()
        self.text, self.links, self.in_style = [], [], False

    def handle_data(self, data):
        if not self.in_style:
            self.text.append(data)

    def handle_endtag(self, tag):
        self.in_style = self.in_style and tag != "style"

    def handle_starttag(self, tag, attrs):
        self.in_style = self.in_style or tag == "style"
        if tag == "a":
            self.links.append(dict(attrs).get("href", ""))


def numbers_in(text):
    return [float(m) for m in re.findall(r"\d+(?:\.\d+)?(?:e[+-]?\d+)?", text)]


def answer_values(p):
    out = []
    for name, value in p["answers"].items():
        for v in value if isinstance(value, list) else [value]:
            if isinstance(v, dict):
                out += [abs(v["r"]), abs(v["x"])]
            else:
                out.append(abs(v))
    givens = [p["z0_ohms"], p.get("vswr", -1), p.get("first_minimum_wavelengths", -1), p.get("distance_wavelengths", -1)]
    if "load" in p:
        zl = parse_load(p["load"])
        givens += [abs(zl.real), abs(zl.imag), abs(zl.real / p["z0_ohms"]), abs(zl.imag / p["z0_ohms"])]
    return [v for v in out if v > 0], givens


def sheet(folder, *args):
    done = subprocess.run([REPORT, "--worksheet", folder, *args], capture_output=True, text=True, check=False)
    check(done.returncode == 0 and done.stderr == "", f"{args}: status {done.returncode}, {done.stderr.strip()}")
    files = {}
    for name in ("worksheet.html", "answers.html", "answers.json"):
        with open(os.path.join(folder, name), "rb") as f:
            files[name] = f.read()
    return files


with tempfile.TemporaryDirectory() as tmp:
    for seed in ("1", "2", "77", "2026"):
        first = sheet(os.path.join(tmp, "a" + seed), "--problems", "10", "--seed", seed)
        again = sheet(os.path.join(tmp, "b" + seed), "--problems", "10", "--seed", seed)
        check(first == again, f"seed {seed}: the same seed gave other files")
        problems = json.loads(first["answers.json"])
        check(len(problems) == 10, f"seed {seed}: {len(problems)} problems")
        check({p["kind"] for p in problems} == KINDS, f"seed {seed}: kinds {sorted({p['kind'] for p in problems})}")
        for n, p in enumerate(problems, 1):
            check_problem(n, p)
        page = Text()
        page.feed(first["worksheet.html"].decode("utf-8"))
        shown = numbers_in(" ".join(page.text))
        for n, p in enumerate(problems, 1):
            values, givens = answer_values(p)
            for v in values:
                for digits in (4, 6, 12):
                    text = f"{v:.{digits}g}"
                    # A figure as short as 1.2 or 0.5 says nothing of an answer,
                    # and one the givens write is theirs.
                    if len(text.replace(".", "").lstrip("0")) >= 3 and all(abs(float(text) - g) > 1e-9 for g in givens):
                        check(float(text) not in shown, f"seed {seed}: problem {n}'s answer {v} is on the worksheet")
        exercise_links = [h for h in page.links if "exercise=" in h]
        check(len(exercise_links) == 10, f"seed {seed}: {len(exercise_links)} exercise links")
        for p, href in zip(problems, exercise_links):
            check(f"exercise={p['kind']}" in href, f"seed {seed}: link {href} for {p['kind']}")
        for name in ("worksheet.html", "answers.html"):
            check(b"@media print" in first[name] and b"@page" in first[name], f"{name}: no print style")
    other = sheet(os.path.join(tmp, "c"), "--problems", "10", "--seed", "3")
    check(other != sheet(os.path.join(tmp, "d"), "--problems", "10", "--seed", "4"), "seeds 3 and 4 gave one sheet")
    # One kind only, and a sheet of one.
    only = json.loads(sheet(os.path.join(tmp, "e"), "--problems", "5", "--seed", "9", "--kinds", "stub,quarter-wave")["answers.json"])
    check({p["kind"] for p in only} == {"stub", "quarter-wave"}, f"--kinds: {[p['kind'] for p in only]}")
    # Refused values: one line, status 2, nothing written.
    for args in (["--problems", "0"], ["--problems", "101"], ["--problems", "x"], ["--seed", "-1"],
                 ["--kinds", "stubs"], ["--kinds", ""], ["--seed", "1.5"],
                 # A printed link opens only an http, https or file address.
                 ["--page", "javascript:alert(1)"], ["--page", "JavaScript:alert(1)//"],
                 ["--page", "data:text/html,<b>x</b>"], ["--page", "data:text/html;base64,PGI+"],
                 ["--page", "vbscript:x"], ["--page", "https://"], ["--page", "//host/page"],
                 ["--page", "https://x.org/?answers=hidden"], ["--hide-answers", "--hide-answers"]):
        folder = os.path.join(tmp, "refused")
        done = subprocess.run([REPORT, "--worksheet", folder, *args], capture_output=True, text=True, check=False)
        check(done.returncode == 2 and done.stderr.count("\n") == 1 and not os.path.exists(folder),
              f"{args}: status {done.returncode}, {done.stderr!r}")
    # --hide-answers: every link, and only then, asks the page to hide the
    # answers; --page keeps the address as given.
    for page_args in ([], ["--page", "file:///srv/vantorel/index.html"], ["--page", "HTTP://localhost:8000/"]):
        for hidden in (False, True):
            files = sheet(os.path.join(tmp, f"hide{len(page_args)}{hidden}"), "--problems", "8", *page_args,
                          *(["--hide-answers"] if hidden else []))
            page = Text()
            page.feed(files["worksheet.html"].decode("utf-8"))
            links = [h for h in page.links if "exercise=" in h]
            start = page_args[1] if page_args else "https://vantorel.github.io/"
            check(len(links) == 8 and all(h.startswith(start + "?exercise=") for h in links),
                  f"{page_args}: links {links}")
            check(all(h.endswith("&answers=hidden") == hidden and h.count("answers=") == hidden for h in links),
                  f"{page_args} hidden {hidden}: links {links}")
    # Printed by headless Chromium on A4: 8 problems on at most 3 pages with
    # the default work space, more with a larger one; every problem's link on
    # one printed line, and a blank chart per problem with --chart.
    def printed(folder, *args):
        sheet(folder, "--problems", "8", *args)
        pdf = os.path.join(folder, "worksheet.pdf")
        subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-pdf-header-footer",
                        f"--print-to-pdf={pdf}", "file://" + os.path.join(folder, "worksheet.html")],
                       capture_output=True, check=False, timeout=120)
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=False).stdout
        pages = int(re.search(r"Pages:\s+(\d+)", info).group(1))
        lines = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True,
                               check=False).stdout.split("\n")
        page = Text()
        with open(os.path.join(folder, "worksheet.html"), encoding="utf-8") as f:
            page.feed(f.read())
        hrefs = [h for h in page.links if "exercise=" in h]
        return pages, [line.strip() for line in lines], hrefs

    # Every kind's link whole on its line, a bounce's five more givens and
    # answers=hidden included.
    for seed, hidden in (("1", []), ("2", ["--hide-answers"]), ("77", []), ("3", ["--hide-answers"])):
        pages, lines, hrefs = printed(os.path.join(tmp, "print" + seed), "--seed", seed, *hidden)
        check(pages <= 3, f"seed {seed}: 8 problems on {pages} A4 pages")
        links = [lines[n + 1] for n, line in enumerate(lines[:-1]) if line == "Check your steps at"]
        short = r"https://vantorel\.github\.io/\?exercise=[^&~]+~[^&]*" + ("&answers=hidden" if hidden else "")
        check(len(links) == 8 and links == hrefs and all(re.fullmatch(short, h) for h in links),
              f"seed {seed}: printed links {links}, the sheet's {hrefs}")
    wide, _, _ = printed(os.path.join(tmp, "space"), "--space", "9")
    check(wide > 3, f"--space 9: {wide} pages")
    sheet(os.path.join(tmp, "chart"), "--problems", "8", "--chart", "--space", "0")
    with open(os.path.join(tmp, "chart", "worksheet.html"), encoding="utf-8") as f:
        text = f.read()
    check(text.count('<img class="chart"') == 8 and "data:image/svg+xml," in text, "--chart: no chart per problem")
    check('class="space"' in text and "height: 0cm" in text, "--space 0: the space's height")
    for args in (["--space", "-1"], ["--space", "26"], ["--space", "x"], ["--space", "nan"], ["--chart", "--chart"]):
        done = subprocess.run([REPORT, "--worksheet", os.path.join(tmp, "refused"), *args], capture_output=True,
                              text=True, check=False)
        check(done.returncode == 2 and done.stderr.count("\n") == 1 and not os.path.exists(os.path.join(tmp, "refused")),
              f"{args}: status {done.returncode}, {done.stderr!r}")
    for args in (["--problems", "5"], ["--seed", "5"], ["--kinds", "stub"], ["--hide-answers"], ["--chart"],
                 ["--space", "3"]):
        done = subprocess.run([REPORT, *args], capture_output=True, text=True, check=False)
        check(done.returncode == 2 and "--worksheet" in done.stderr, f"{args} alone: status {done.returncode}")

if failures:
    print("\n".join(failures))
    print(f"{len(failures)} checks failed")
    sys.exit(1)
print("worksheets checked")
