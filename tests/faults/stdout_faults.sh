#!/bin/bash
# Both programs' answers on a standard output that cannot take them: /dev/full
# (No space left on device) and a closed one (Bad file descriptor). Each run
# must exit with status 1 and one line on standard error giving the reason,
# for --help and --version and for the report's tables and chart.
# Usage: stdout_faults.sh VANTOREL_REPORT [VANTOREL]
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib/checks.sh"
report=${1:?usage: stdout_faults.sh VANTOREL_REPORT [VANTOREL]}
window=${2:-}
err=$(mktemp)
trap 'rm -f "$err"' EXIT

# expect_refused NAME REASON STATUS: a run with its standard output as the
# caller set it ended with STATUS, which must be 1, and one line naming REASON.
expect_refused() {
    local name=$1 reason=$2 status=$3
    check "$name: exit status 1 (got $status)" test "$status" -eq 1
    check "$name: one line, \"${reason}\" ($(head -c 200 "$err"))" \
        sh -c "[ \$(wc -l <'$err') -eq 1 ] && grep -q ': cannot write to standard output: $reason' '$err'"
}

runs=("$report --help" "$report --version" "$report --load 50-j20" "$report --format json"
      "$report --smith -")
[ -n "$window" ] && runs+=("$window --help" "$window -h" "$window --version")
for run in "${runs[@]}"; do

    name=$(basename "${run%% *}")" ${run#* }"
    # No display either: the window program must answer before it opens one.
    env -u DISPLAY -u WAYLAND_DISPLAY $run >/dev/full 2>"$err"
    expect_refused "$name >/dev/full" "No space left on device" $?
    env -u DISPLAY -u WAYLAND_DISPLAY $run >&- 2>"$err"
    expect_refused "$name >&-" "Bad file descriptor" $?
    env -u DISPLAY -u WAYLAND_DISPLAY $run >/dev/null 2>"$err"
    check "$name >/dev/null: status 0 and nothing on standard error" sh -c "[ $? -eq 0 ] && [ ! -s '$err' ]"
done
finish_checks
