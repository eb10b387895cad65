#!/bin/bash
# Runs each browser test file and each window test REPEAT times, JOBS runs at
# once, each in a process of its own, and says how many runs of each failed
# and which tests failed how often. Not part of make test: for anyone who
# touches a wait, and for a hunt for tests that fail by chance.
#
# Usage: test-repeat.sh REPEAT JOBS PAGE_DIR BUILD_DIR [CTEST_REGEX [FILE...]]
#   PAGE_DIR     the page's folder, which holds test/*.test.mjs and node_modules
#   BUILD_DIR    a desktop build with tests, for the CTest tests
#   CTEST_REGEX  the CTest tests to repeat (default: the window tests);
#                "" runs none
#   FILE...      the browser test files (default: all of PAGE_DIR/test)
# The browser tests read VANTOREL_WEB_SITE, VANTOREL_REPORT and
# VANTOREL_FRAMES. Logs stay in the folder named at the end; the status is 1
# when any run failed.
set -u

usage="usage: test-repeat.sh REPEAT JOBS PAGE_DIR BUILD_DIR [CTEST_REGEX [FILE...]]"
repeat=${1:?$usage}
jobs=${2:?$usage}
page_dir=$(cd "${3:?$usage}" && pwd) || exit 2
build_dir=$(cd "${4:?$usage}" && pwd) || exit 2
ctest_regex=${5-^(e2e_window|e2e_window_options)$}
shift $(($# < 5 ? $# : 5))
here=$(cd "$(dirname "$0")" && pwd)

files=("$@")
[ ${#files[@]} -eq 0 ] && files=("$page_dir"/test/*.test.mjs)
ctests=()
if [ -n "$ctest_regex" ]; then
    mapfile -t ctests < <(ctest --test-dir "$build_dir" -N -R "$ctest_regex" | sed -n 's/^ *Test *#[0-9]*: //p')
    if [ ${#ctests[@]} -eq 0 ]; then
        echo "test-repeat: no CTest test in $build_dir matches $ctest_regex"
        exit 2
    fi
fi

out=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-repeat.XXXXXX")
export page_dir build_dir out here

# One run: writes RUN.log and RUN.result, a "PASS name" or "FAIL name" line a
# test (for a window test, its name and a line for each failed check).
run_one() { # run_one web|ctest NAME N
    local kind=$1 name=$2 n=$3 run status
    run="$out/$(basename "$name").$n"
    if [ "$kind" = web ]; then
        (cd "$page_dir" && timeout 900 node --test --test-reporter="$here/repeat-reporter.mjs" \
            --test-reporter-destination="$run.result" --test-reporter=tap \
            --test-reporter-destination=stdout "$name") >"$run.log" 2>&1
        status=$?
        # A file that fails outside its tests (a hook, a crash) has no FAIL line.
        if [ $status -ne 0 ] && ! grep -q '^FAIL ' "$run.result" 2>/dev/null; then
            echo "FAIL (the file, status $status)" >>"$run.result"
        fi
    else
        timeout 900 ctest --test-dir "$build_dir" -R "^$name\$" --output-on-failure >"$run.log" 2>&1
        status=$?
        if [ $status -eq 0 ]; then
            echo "PASS $name" >"$run.result"
        else
            # The checks that failed, without the figures they quote.
            { echo "FAIL $name"; sed -n 's/^FAIL /FAIL   /p' "$run.log" | sed 's/ ([^)]*)//g'; } >"$run.result"
        fi
    fi
    echo "$kind $name run $n: $([ $status -eq 0 ] && echo passed || echo "FAILED, $run.log")"
}
export -f run_one

start=$SECONDS
{
    for n in $(seq "$repeat"); do
        for f in "${files[@]}"; do echo "web $(realpath "$f") $n"; done
        for t in "${ctests[@]}"; do echo "ctest $t $n"; done
    done
} | xargs -P "$jobs" -L 1 bash -c 'run_one "$@"' _

echo
echo "== $repeat runs each, $jobs at once, in $((SECONDS - start)) s (load average now: $(cut -d' ' -f1-3 /proc/loadavg))"
failed=0
for f in "${files[@]}" "${ctests[@]}"; do
    base=$(basename "$f")
    bad=$(grep -l '^FAIL' "$out/$base".*.result 2>/dev/null | wc -l)
    runs=$(ls "$out/$base".*.result 2>/dev/null | wc -l)
    echo "$base: $bad of $runs runs failed"
    [ "$bad" -gt 0 ] && failed=1
    # Each failing test (or check) with how many runs it failed in.
    cat "$out/$base".*.result 2>/dev/null | sed -n 's/^FAIL//; T; s/ :: .*//; p' |
        sort | uniq -c | sort -rn | sed 's/^/    /'
done
echo "logs: $out"
exit $failed
