#!/bin/bash
# Runs each fuzzer for a bounded time each, from the seed corpus and what
# earlier runs in the same build folder found.
# Usage: fuzz/run.sh BUILD_DIR SECONDS
set -u
build=${1:?usage: run.sh BUILD_DIR SECONDS}
seconds=${2:?usage: run.sh BUILD_DIR SECONDS}
here=$(cd "$(dirname "$0")" && pwd)

# One fuzzer run, its log in the build folder and its status in a file.
run_one() {
    name=$1
    corpus="$build/fuzz/corpus-$name"
    log="$build/fuzz/$name.log"
    mkdir -p "$corpus"
    # A key run is one or more whole program passes: inputs long enough for
    # many passes from the start (no slow growth of the length), and far more
    # time for one input than it needs.
    length="-max_len=1024"
    [ "$name" = keys ] && length="-max_len=4096 -len_control=0"
    # shellcheck disable=SC2086
    "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=30 $length \
        -print_final_stats=1 -artifact_prefix="$build/fuzz/$name-" \
        "$corpus" "$here/seeds/$name" >"$log" 2>&1
    echo $? >"$build/fuzz/$name.status"
}

# The three at once, each on a core of its own, then their results in order.
names="keys graphics args"
for name in $names; do
    run_one "$name" &
done
wait

failed=0
for name in $names; do
    log="$build/fuzz/$name.log"
    status=$(cat "$build/fuzz/$name.status" 2>/dev/null || echo 1)
    runs=$(grep -o '^stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
    if [ "$status" -eq 0 ]; then
        echo "fuzz_$name: ${runs:-?} runs in ${seconds} s, nothing found"
    else
        failed=1
        echo "fuzz_$name FAILED (status $status); the input is $build/fuzz/$name-*; log $log:"
        grep -v -E '^#[0-9]+|^INFO:' "$log" | tail -n 60
    fi
done
exit "$failed"
