#!/bin/sh
# Installs the Debian packages that building and testing need, if missing.
# Usage: install-deps.sh [run|test|web]
set -eu

packages="cmake g++ make pkg-config libsdl2-dev libpng-dev hershey-fonts-data"
case "${1:-run}" in
test)
    packages="$packages googletest libgtest-dev xvfb xdotool clang-14 libclang-rt-14-dev libbenchmark-dev clang-format clang-tidy"
    ;;
web)
    # The page (emcc needs node-acorn for its JavaScript optimiser) and its
    # test in a headless browser; a native build draws the reference screens.
    packages="cmake g++ make libpng-dev hershey-fonts-data emscripten node-acorn chromium"
    command -v node >/dev/null || packages="$packages nodejs"
    command -v npm >/dev/null || packages="$packages npm"
    ;;
esac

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
