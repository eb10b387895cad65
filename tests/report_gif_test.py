#!/usr/bin/env python3
"""vantorel-report --animate's GIF read by a real decoder (PIL): 48 frames of
640 x 444 pixels at the scale asked, 40 ms each, looping for ever, in the 16
colours of the screens or, with --contrast, of the projector palette; and no
bigger than gifsicle -O3 makes the same frames.

Usage: report_gif_test.py VANTOREL_REPORT [more]
With "more", the loads in MORE instead of those in LOADS: two tests that
ctest can run at once.
"""
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

REPORT = sys.argv[1]
# (z0, load, scale, contrast): loads with a resistance and purely reactive
# ones, at two scales, in both palettes; then the ends of the range (a short,
# an open, a matched load), reactances small to large, and another Z0.
LOADS = [("50", "100+j50", 1, False), ("50", "short", 1, True), ("50", "75-j20", 2, False),
         ("50", "j50", 1, False)]
MORE = [("50", "open", 1, False), ("50", "j1", 1, False), ("50", "-j50", 1, False),
        ("50", "j500", 1, False), ("50", "50", 1, False), ("75", "j50", 1, False),
        ("75", "30-j80", 1, False)]
FRAMES, WIDTH, HEIGHT, DELAY_MS = 48, 640, 444, 40
# 6-bit colour values of the 16 start-up colours, as the screens show them.
STARTUP = [0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def rgb(value):
    return tuple(((value >> s) & 1) * 0xAA + ((value >> (s + 3)) & 1) * 0x55 for s in (2, 1, 0))


def frames_of(path):
    with Image.open(path) as image:
        check(image.n_frames == FRAMES, f"{path}: {image.n_frames} frames")
        check(image.info.get("loop") == 0, f"{path}: does not loop for ever")
        shown = []
        for f in range(image.n_frames):
            image.seek(f)
            check(image.info.get("duration") == DELAY_MS, f"{path}: frame {f} lasts {image.info.get('duration')} ms")
            shown.append(image.convert("RGB"))
        return shown


gifsicle = shutil.which("gifsicle")
check(gifsicle is not None, "gifsicle is missing (a test package)")
with tempfile.TemporaryDirectory() as folder:
    for z0, load, scale, contrast in MORE if sys.argv[2:] == ["more"] else LOADS:
        where = f"--z0 {z0} --load {load} --scale {scale}{' --contrast' if contrast else ''}"
        path = os.path.join(folder, "line.gif")
        args = [REPORT, "--z0", z0, "--load", load, "--animate", path, "--scale", str(scale)]
        done = subprocess.run(args + (["--contrast"] if contrast else []), capture_output=True, text=True)
        check(done.returncode == 0 and done.stdout == "" and done.stderr == "", f"{where}: {done}")
        shown = frames_of(path)
        check(all(f.size == (WIDTH * scale, HEIGHT * scale) for f in shown), f"{where}: size {shown[0].size}")
        check(all(ImageChops.difference(a, b).getbbox() is not None for a, b in zip(shown, shown[1:])),
              f"{where}: two frames in a row the same")
        # The colours: the start-up ones, or with --contrast brighter ones of
        # the same hues on the same black.
        colours = {c for frame in shown[:4] for _, c in frame.getcolors(1 << 16)}
        startup = {rgb(v) for v in STARTUP}
        check((colours <= startup) != contrast and (0, 0, 0) in colours, f"{where}: colours {sorted(colours)}")
        if gifsicle:
            full = os.path.join(folder, "full.gif")
            optimised = os.path.join(folder, "o3.gif")
            subprocess.run([gifsicle, "--unoptimize", path, "-o", full], check=True)
            subprocess.run([gifsicle, "-O3", full, "-o", optimised], check=True)
            ours, theirs = os.path.getsize(path), os.path.getsize(optimised)
            # The same frames, as gifsicle shows them after undoing ours.
            again = frames_of(full)
            check(all(ImageChops.difference(a, b).getbbox() is None for a, b in zip(shown, again)),
                  f"{where}: gifsicle shows other frames")
            check(ours <= theirs, f"{where}: {ours} bytes, gifsicle -O3 {theirs}")
            print(f"{where}: {ours} bytes, gifsicle -O3 {theirs}")

for failure in failures:
    print("FAIL", failure)
sys.exit(1 if failures else 0)
