#!/bin/sh
# Checks the include directions (scripts/check_includes.py), that the C++
# sources are formatted and that clang-tidy's bugprone checks are quiet. Usage: lint.sh BUILD_DIR (a configured build with
# compile_commands.json).
set -eu
build=${1:?usage: lint.sh BUILD_DIR}
cd "$(dirname "$0")/.."

# Include directions: each folder includes only those below it, no cycles.
python3 scripts/check_includes.py

sources=$(git ls-files '*.cpp' '*.h')
# shellcheck disable=SC2086
clang-format --dry-run --Werror $sources

# The host-specific files of other targets (browser) are not in this build.
checked=$(git ls-files 'platform/*.cpp' 'hosts/*.cpp' 'flow/*.cpp' 'dialogue/*.cpp' 'model/*.cpp' \
    'screens/*.cpp' 'figures/*.cpp' 'apps/*.cpp' 'tools/*.cpp' | grep -v -e 'hosts/web/' -e 'apps/web/' -e 'tools/palette_css')
# shellcheck disable=SC2086
out=$(run-clang-tidy -quiet -p "$build" -j "$(nproc)" \
    -header-filter="$(pwd)/(platform|hosts|flow|dialogue|model|screens|figures|apps|tools)/" $checked 2>&1) || {
    echo "$out"
    exit 1
}
if echo "$out" | grep -q "warning:"; then
    echo "$out" | grep -A3 "warning:"
    exit 1
fi
echo "lint: formatted, and clang-tidy's bugprone checks are quiet"
