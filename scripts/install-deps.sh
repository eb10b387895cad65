#!/bin/sh
# Installs the Debian packages that building and testing need, if missing.
# Usage: install-deps.sh [--print] [run|package|test|web|bench]
#   run      what building and running vantorel and vantorel-report need
#   package  run, plus the man page and Debian package tools (make install, make package)
#   test     package, plus the test tools and the package checks
#   web      the page and its browser test
#   bench    run, plus what make bench-idle needs beside the window and the page
# With --print the list is printed, one package a line, and nothing is installed.
set -eu

print=""
if [ "${1:-}" = "--print" ]; then
    print=1
    shift
fi

packages="cmake g++ make pkg-config libsdl2-dev libx11-dev libcli11-dev libpng-dev hershey-fonts-data libgif-dev librsvg2-dev fonts-dejavu-core"
# Man pages are written with scdoc and the icons drawn at each size with
# rsvg-convert; the Debian package is built with debhelper, and its build
# runs the tests that need no display (GoogleTest, Python, bash-completion).
packaging="scdoc librsvg2-bin dpkg-dev debhelper file googletest libgtest-dev python3 bash-completion"
case "${1:-run}" in
package)
    packages="$packages $packaging"
    ;;
test)
    packages="$packages googletest libgtest-dev xvfb xdotool openbox clang-14 libclang-rt-14-dev libbenchmark-dev clang-format clang-tidy python3 e2fsprogs"
    # The report's figures checked against scikit-rf, its GIF decoded by PIL and
    # set beside what gifsicle makes of it, the line switched on against ngspice.
    packages="$packages python3-scikit-rf python3-pil gifsicle ngspice"
    # The package's checks: lintian, the menu entry, AppStream data, man
    # pages, the copyright file's licences, and autopkgtest with what
    # debian/tests/control's tests depend on.
    packages="$packages $packaging lintian desktop-file-utils appstream man-db licensecheck"
    packages="$packages autopkgtest x11-utils bash-completion"
    ;;
web)
    # The page (emcc needs node-acorn for its JavaScript optimiser; esbuild
    # minifies the page's scripts and style sheet) and its test in a headless
    # browser; a native build draws the reference screens, and poppler reads
    # back the page printed to PDF; Python's float is the links test's
    # oracle for the nearest double.
    packages="cmake g++ make pkg-config libpng-dev libcli11-dev libgif-dev librsvg2-dev fonts-dejavu-core hershey-fonts-data emscripten node-acorn esbuild chromium poppler-utils python3"
    command -v node >/dev/null || packages="$packages nodejs"
    command -v npm >/dev/null || packages="$packages npm"
    ;;
bench)
    # What waiting costs (make bench-idle): the window on a virtual X server
    # beside an idle reference program, and the page in headless Chromium.
    packages="$packages xvfb xdotool binutils dosbox emscripten node-acorn esbuild chromium"
    command -v node >/dev/null || packages="$packages nodejs"
    command -v npm >/dev/null || packages="$packages npm"
    ;;
esac

if [ -n "$print" ]; then
    printf '%s\n' $packages
    exit 0
fi

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    sudo=""
else
    sudo="sudo"
fi
echo "Installing:$missing"
$sudo apt-get update -q
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
