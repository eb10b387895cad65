#!/bin/bash
# vantorel-report --screens DIR where the files cannot all be written: a
# read-only file system, a file system that fills up after 0 to 3 of the four
# screens, and a file-size limit that stops a write in the middle of a file.
# Each run must exit with status 2 and one line on standard error, leave no
# partial file, leave the screens it finished whole, and leave an older
# screen it could not replace as it was.
# Usage: report_write_faults.sh VANTOREL_REPORT
set -u
report=${1:?usage: report_write_faults.sh VANTOREL_REPORT}
report=$(cd "$(dirname "$report")" && pwd)/$(basename "$report")

# The file systems are mounted in a mount namespace of this script's own, so
# they vanish with it whatever happens here. Root gets one with unshare -m;
# anyone else may get one inside a user namespace.
if [ -z "${REPORT_FAULTS_NAMESPACE:-}" ]; then
    export REPORT_FAULTS_NAMESPACE=1
    if [ "$(id -u)" -eq 0 ] && unshare -m --propagation private true 2>/dev/null; then
        exec unshare -m --propagation private "$0" "$@"
    elif unshare -r -m true 2>/dev/null; then
        exec unshare -r -m "$0" "$@"
    fi
    echo "skipped: no mount namespace can be made here (neither unshare -m nor unshare -r -m)"
    exit 77
fi

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib/checks.sh"

work=$(mktemp -d)
cleanup() {
    for m in "$work"/mnt-*; do
        mountpoint -q "$m" 2>/dev/null && umount "$m"
    done
    rm -rf "$work"
}
trap cleanup EXIT

# tmpfs FOLDER OPTIONS: a fresh tmpfs at FOLDER, or a skip when none can be mounted.
tmpfs() {
    mkdir -p "$1"
    if ! mount -t tmpfs -o "$2" tmpfs "$1" 2>"$work/mount.err"; then
        echo "skipped: cannot mount a tmpfs here: $(cat "$work/mount.err")"
        exit 77
    fi
}

# The screens as a run that nothing stops writes them.
"$report" --screens "$work/reference" >/dev/null 2>&1
for n in 1 2 3 4; do
    if [ ! -s "$work/reference/screen-$n.png" ]; then
        echo "report_write_faults: vantorel-report cannot write its screens at all"
        exit 1
    fi
done
PAGE=$(getconf PAGESIZE)
for n in 1 2 3 4; do
    if [ "$(stat -c %s "$work/reference/screen-$n.png")" -gt "$PAGE" ]; then
        echo "report_write_faults: a screen no longer fits one page; the full-disk cases need new sizes"
        exit 1
    fi
done

status=""
run_report() { # run_report DIR: runs vantorel-report --screens DIR, sets status
    "$report" --screens "$1" >"$work/out" 2>"$work/err"
    status=$?
}

# expect_failure WHAT DIR FINISHED [EXTRA_FILE]: the last run failed and left
# DIR holding exactly screens 1 to FINISHED, whole, and EXTRA_FILE if given.
expect_failure() {
    local what=$1 dir=$2 finished=$3 extra=${4:-}
    check "$what: exit status 2 (got $status)" test "$status" -eq 2
    check "$what: one line on standard error ($(head -c 100 "$work/err"))" \
        test "$(wc -l <"$work/err")" -eq 1 -a ! -s "$work/out"
    local expected="" n
    for ((n = 1; n <= finished; n++)); do
        expected+="screen-$n.png "
    done
    [ -n "$extra" ] && expected+="$extra "
    local found
    found=$(cd "$dir" 2>/dev/null && ls -A | sort | tr '\n' ' ')
    expected=$(echo "$expected" | tr ' ' '\n' | sed '/^$/d' | sort | tr '\n' ' ')
    check "$what: the folder holds [${expected% }] (found [${found% }])" \
        test "$found" = "$expected"
    for ((n = 1; n <= finished; n++)); do
        check "$what: screen $n is whole" cmp -s "$dir/screen-$n.png" "$work/reference/screen-$n.png"
    done
}

# ---- A read-only file system ----

tmpfs "$work/mnt-ro" ro,size=1m
run_report "$work/mnt-ro"
expect_failure "read-only folder" "$work/mnt-ro" 0
run_report "$work/mnt-ro/new/deeper"
expect_failure "new folder on a read-only file system" "$work/mnt-ro" 0

# ---- A file system that is full after k screens ----

# Each screen takes one page; a filler takes the rest but k pages.
for k in 0 1 2 3; do
    dir="$work/mnt-full-$k"
    tmpfs "$dir" "size=$(((k + 1) * PAGE))"
    head -c "$PAGE" /dev/zero >"$dir/filler"
    run_report "$dir"
    expect_failure "disk full after $k screens" "$dir" "$k" filler
done

# ---- A write that stops in the middle of a file ----

# A file-size limit below one screen: the first write lands in part, the
# next fails with EFBIG (SIGXFSZ is ignored, so the program sees the error).
# The folder already holds a whole screen 1 from an earlier run, which must
# survive.
dir="$work/limited"
mkdir -p "$dir"
cp "$work/reference/screen-1.png" "$dir/"
(
    trap '' XFSZ
    ulimit -f 2
    "$report" --screens "$dir" >"$work/out" 2>"$work/err"
)
status=$?
expect_failure "file-size limit in mid-file" "$dir" 1

finish_checks
