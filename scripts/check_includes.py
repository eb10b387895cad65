#!/usr/bin/env python3
"""Checks the house's include directions: each folder includes only the
folders below it (ALLOWED), the layer knows neither SDL nor the browser, and
no chain of includes between the project's files comes back to where it
started. Prints each fault as FILE:LINE and exits 1 on any.

Usage: check_includes.py [ROOT]   (ROOT: the source tree, default: its parent folder)"""
import re
import subprocess
import sys
from pathlib import Path

# What each folder may include of the project, besides its own files. A
# "folder/file.h" entry allows that one header.
ALLOWED = {
    "platform": [],
    "hosts/desktop": ["platform"],
    "hosts/headless": ["platform"],
    "hosts/web": ["platform"],
    "model": [],
    "figures": ["model", "platform/palette.h", "platform/palette_projector.h"],
    "exercises": ["figures", "model"],
    "screens": ["platform", "model"],
    "dialogue": ["screens", "platform", "model"],
    "flow": ["dialogue", "screens", "figures", "platform", "model"],
    "apps/vantorel": ["flow", "hosts/desktop", "platform"],
    "apps/web": ["flow", "figures", "exercises", "screens", "dialogue", "platform", "model"],
    "apps/report": ["hosts/headless", "flow", "figures", "exercises", "screens", "platform", "model"],
    "apps/frames": ["hosts/headless", "flow", "platform", "model"],
    "tools": ["hosts/desktop/window_icon.h", "exercises", "figures", "screens", "platform", "model"],
}
# System headers of a window or a browser: the hosts' and the page's
# program's own, never the layer's or the program's stages'.
HOST_ONLY = re.compile(r"<(SDL2?/|SDL\.h|emscripten|X11/)")
STAGES = ("platform", "model", "figures", "exercises", "screens", "dialogue", "flow")
INCLUDE = re.compile(r'^\s*#\s*include\s+([<"])([^>"]+)[>"]')


def folder_of(path):
    """The ALLOWED folder a file belongs to, the longest that matches."""
    best = None
    for folder in ALLOWED:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    listed = subprocess.run(["git", "-C", str(root), "ls-files", "*.cpp", "*.h"],
                            capture_output=True, text=True, check=True).stdout.split()
    faults = []
    graph = {}
    for path in listed:
        folder = folder_of(path)
        includes = []
        for number, line in enumerate((root / path).read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted, name = match.group(1) == '"', match.group(2)
            where = f"{path}:{number}"
            if not quoted:
                if folder in STAGES and HOST_ONLY.match("<" + name):
                    faults.append(f"{where}: {folder}/ includes <{name}>, which only a host may")
                continue
            includes.append((name, where))
            if folder is None or name.startswith(folder + "/"):
                continue
            if not any(name == allowed or name.startswith(allowed + "/") for allowed in ALLOWED[folder]):
                faults.append(f"{where}: {folder}/ includes {name}, which is not below it")
        graph[path] = includes
    # Cycles of includes between the project's own files.
    state = {}

    def visit(path, chain):
        state[path] = "open"
        for name, where in graph.get(path, []):
            if name not in graph:
                continue
            if state.get(name) == "open":
                loop = chain[chain.index(name):] + [name] if name in chain else [path, name]
                faults.append(f"{where}: includes go round: {' -> '.join(loop)}")
            elif name not in state:
                visit(name, chain + [name])
        state[path] = "done"

    for path in graph:
        if path not in state:
            visit(path, [path])
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"includes: {len(graph)} files, every include points down, none goes round")
    return 0


if __name__ == "__main__":
    sys.exit(main())
