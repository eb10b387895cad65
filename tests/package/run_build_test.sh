#!/bin/bash
# make run's build on a machine without the test-only packages: every file
# that those packages put under /usr is hidden (an overlay with whiteouts, in
# a mount namespace of this script's own), then `make run-build` configures
# and builds as `make run` does. It must succeed and build the program alone
# (and the tool that renders its icon at build time).
# Usage: run_build_test.sh [BUILD_DIR]   (default: a temporary folder)
set -u
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)

if [ -z "${RUN_BUILD_NAMESPACE:-}" ]; then
    export RUN_BUILD_NAMESPACE=1
    if [ "$(id -u)" -eq 0 ] && unshare -m --propagation private true 2>/dev/null; then
        exec unshare -m --propagation private "$0" "$@"
    fi
    echo "skipped: hiding packages needs root for a mount namespace and whiteouts"
    exit 77
fi

. "$here/../lib/checks.sh"

work=$(mktemp -d)
build=${1:-$work/build}
trap 'umount /usr 2>/dev/null; umount "$work/overlay" 2>/dev/null; rm -rf "$work"' EXIT

# The packages to hide: those of the test and package lists that the run
# list does not have.
deps="$source/scripts/install-deps.sh"
hidden=$(comm -13 <("$deps" --print run | sort -u) \
    <({ "$deps" --print test; "$deps" --print package; } | sort -u))
[ -n "$hidden" ] || { echo "FAIL no test-only packages listed"; exit 1; }

# A whiteout for every non-folder file of theirs under /usr.
mkdir -p "$work/overlay"
mount -t tmpfs tmpfs "$work/overlay" || { echo "skipped: no tmpfs"; exit 77; }
upper=$work/overlay/upper
mkdir -p "$upper" "$work/overlay/work"
count=0
for p in $hidden; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || continue
    while IFS= read -r f; do
        case "$f" in /usr/*) ;; *) continue ;; esac
        if [ -L "$f" ] || { [ -e "$f" ] && [ ! -d "$f" ]; }; then
            mkdir -p "$upper/$(dirname "${f#/usr/}")"
            mknod "$upper/${f#/usr/}" c 0 0 2>/dev/null && count=$((count + 1))
        fi
    done < <(dpkg -L "$p")
done
mount -t overlay overlay -o "lowerdir=/usr,upperdir=$upper,workdir=$work/overlay/work" /usr ||
    { echo "skipped: overlay file systems cannot be mounted here"; exit 77; }
echo "hidden: $count files of $(echo $hidden | wc -w) packages"

check "GoogleTest's headers are hidden" test ! -e /usr/include/gtest/gtest.h
check "Google Benchmark's headers are hidden" test ! -e /usr/include/benchmark/benchmark.h
check "Xvfb, xdotool and clang-format are hidden" \
    sh -c '! command -v Xvfb && ! command -v xdotool && ! command -v clang-format'

check "make run-build succeeds without them" \
    sh -c "make -C '$source' run-build RUN_BUILD='$build' JOBS=\${JOBS:-4} > '$work/log' 2>&1 || { tail -30 '$work/log'; exit 1; }"

# The executables built, outside CMake's own probes: the program, and the
# tool that renders its window's icon during the build.
built=$(find "$build" -path '*/CMakeFiles' -prune -o -type f -perm -u+x -print |
    while read -r f; do head -c 4 "$f" | grep -q ELF && echo "${f#"$build"/}"; done | sort)
check "it builds the program alone, with its icon's build-time tool (built: $(echo $built))" \
    test "$(echo $built)" = "apps/vantorel/vantorel tools/render_icon"
check "GoogleTest was not looked for" sh -c "! grep -q '^GTest_DIR' '$build/CMakeCache.txt'"

finish_checks
