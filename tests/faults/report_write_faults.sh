#!/bin/bash
# vantorel-report --screens DIR where the files cannot all be written: a
# read-only file system, a small ext2 image (1 KiB blocks, so a screen takes
# several) that fills up at points all through the four screens, and a
# file-size limit that stops a write in the middle of a file, by an error and
# by the signal that ends the program; and a folder
# where someone planted a symlink and a FIFO at the screens' names. A failed
# run must exit with status 1 and one line on standard error giving the
# system's reason, and leave the folder exactly as it was: the older set of
# screens whole and no temporary. On a full disk the worksheet, the GIF and
# the Smith chart fail the same way, and a run takes away the folders it made.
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
    for m in "$work"/mnt-* "$work"/ext2-*; do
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

# The screens of two loads, as runs that nothing stops write them.
"$report" --screens "$work/reference" >/dev/null 2>&1
"$report" --load open --screens "$work/old" >/dev/null 2>&1
for n in 1 2 3 4; do
    if [ ! -s "$work/reference/screen-$n.png" ] || [ ! -s "$work/old/screen-$n.png" ]; then
        echo "report_write_faults: vantorel-report cannot write its screens at all"
        exit 1
    fi
done

status=""
run_report() { # run_report DIR [OPTION...]: runs vantorel-report --screens DIR, sets status
    local dir=$1
    shift
    timeout 20 "$report" --screens "$dir" "$@" >"$work/out" 2>"$work/err"
    status=$?
}

# listing DIR: the names in DIR, one line.
listing() { (cd "$1" && ls -A | sort | tr '\n' ' '); }

# expect_unchanged WHAT DIR BEFORE REASON: the last run failed with status 1
# and one line naming REASON, and DIR holds the names BEFORE, with the old
# screens byte for byte.
expect_unchanged() {
    local what=$1 dir=$2 before=$3 reason=$4 n
    check "$what: exit status 1 (got $status)" test "$status" -eq 1
    check "$what: one line on standard error ($(head -c 200 "$work/err"))" \
        test "$(wc -l <"$work/err")" -eq 1 -a ! -s "$work/out"
    check "$what: the reason is \"$reason\"" grep -q "$reason" "$work/err"
    local found
    found=$(listing "$dir")
    check "$what: the folder holds [${before% }] (found [${found% }])" test "$found" = "$before"
    for n in 1 2 3 4; do
        if [ -e "$dir/screen-$n.png" ]; then
            check "$what: old screen $n is whole" cmp -s "$dir/screen-$n.png" "$work/old/screen-$n.png"
        fi
    done
}

# ---- A read-only file system, empty and holding an older set ----

tmpfs "$work/mnt-ro" ro,size=1m
run_report "$work/mnt-ro"
expect_unchanged "read-only folder" "$work/mnt-ro" "" "Read-only file system"
run_report "$work/mnt-ro/new/deeper"
expect_unchanged "new folder on a read-only file system" "$work/mnt-ro" "" "Read-only file system"

tmpfs "$work/mnt-ro-old" size=1m
cp "$work"/old/screen-*.png "$work/mnt-ro-old/"
mount -o remount,ro "$work/mnt-ro-old"
run_report "$work/mnt-ro-old"
expect_unchanged "read-only folder with older screens" "$work/mnt-ro-old" \
    "screen-1.png screen-2.png screen-3.png screen-4.png " "Read-only file system"

# ---- A disk that fills up part way through the set ----

# A 1 KiB-block ext2 image holding the older set; one-block spare files and
# a filler take every other block, then `free` spares are deleted, so the
# new screens run out of room after `free` blocks: at every point from the
# first block of screen 1 to the last of screen 4.
if mkfs_out=$(mkfs.ext2 -q -F -b 1024 -m 0 -N 64 "$work/disk.img" 512 2>&1) &&
    mkdir -p "$work/ext2-probe" && mount -o loop "$work/disk.img" "$work/ext2-probe" 2>/dev/null; then
    umount "$work/ext2-probe"
    blocks=0
    for n in 1 2 3 4; do
        blocks=$((blocks + ($(stat -c %s "$work/reference/screen-$n.png") + 1023) / 1024))
    done
    for ((free = 0; free < blocks; free += 2)); do
        dir="$work/ext2-$free"
        mkfs.ext2 -q -F -b 1024 -m 0 -N 64 "$work/disk-$free.img" 512 >/dev/null 2>&1
        mkdir -p "$dir"
        mount -o loop "$work/disk-$free.img" "$dir"
        cp "$work"/old/screen-*.png "$dir/"
        mkdir "$dir/spare"
        for ((i = 0; i < blocks; i++)); do head -c 1024 /dev/zero >"$dir/spare/$i"; done
        dd if=/dev/zero of="$dir/filler" bs=1024 status=none 2>/dev/null
        for ((i = 0; i < free; i++)); do rm "$dir/spare/$i"; done
        sync
        before=$(listing "$dir")
        run_report "$dir"
        expect_unchanged "disk full after $free of $blocks blocks" "$dir" "$before" \
            "No space left on device"
        umount "$dir"
    done
else
    echo "skipped: no loop-mounted ext2 image here: $mkfs_out"
fi

# ---- A full disk under the other writers, in folders the run makes ----

# A tmpfs with no room left: each writer's run fails with the system's
# reason and takes away the folders it made; an older worksheet it would have
# replaced stays whole.
tmpfs "$work/mnt-full" size=256k
mkdir "$work/mnt-full/kept"
"$report" --worksheet "$work/mnt-full/kept" --problems 2 >/dev/null 2>&1
cp -r "$work/mnt-full/kept" "$work/kept-before"
dd if=/dev/zero of="$work/mnt-full/filler" bs=4k status=none 2>/dev/null
for writer in "--worksheet new/deeper" "--animate new/deeper/line.gif" "--screens new/deeper" \
    "--worksheet kept" "--smith new.svg"; do
    option=${writer%% *}
    target=$work/mnt-full/${writer#* }
    # --animate makes no folder: its folder is there before and taken after.
    made_here=""
    [ "$option" = --animate ] && made_here=1 && mkdir -p "$work/mnt-full/new/deeper"
    timeout 60 "$report" "$option" "$target" >"$work/out" 2>"$work/err"
    status=$?
    check "full disk, $writer: exit status 1 (got $status)" test "$status" -eq 1
    check "full disk, $writer: one line naming No space left on device ($(head -c 200 "$work/err"))" \
        sh -c "[ \$(wc -l <'$work/err') -eq 1 ] && grep -q 'No space left on device' '$work/err'"
    [ -n "$made_here" ] && rmdir "$work/mnt-full/new/deeper" "$work/mnt-full/new"
    check "full disk, $writer: no new folder or file left ($(listing "$work/mnt-full"))" \
        test "$(listing "$work/mnt-full")" = "filler kept "
done
check "full disk: the older worksheet is whole" diff -r "$work/kept-before" "$work/mnt-full/kept"

# ---- A write that stops in the middle of a file ----

# A file-size limit below one screen: the first write lands in part, the
# next fails with EFBIG (SIGXFSZ is ignored, so the program sees the error).
dir="$work/limited"
mkdir -p "$dir"
cp "$work"/old/screen-*.png "$dir/"
(
    trap '' XFSZ
    ulimit -f 2
    "$report" --screens "$dir" >"$work/out" 2>"$work/err"
)
status=$?
expect_unchanged "file-size limit in mid-file" "$dir" \
    "screen-1.png screen-2.png screen-3.png screen-4.png " "File too large"

# ---- A signal that ends the program in the middle of a file ----

# The same limit with SIGXFSZ left to end the program: it dies of the signal,
# and still leaves no temporary and the older set as it was.
dir="$work/killed"
mkdir -p "$dir"
cp "$work"/old/screen-*.png "$dir/"
(
    ulimit -f 2
    exec "$report" --screens "$dir" >"$work/out" 2>"$work/err"
)
status=$?
check "killed in mid-file: ended by SIGXFSZ (status $status)" test "$status" -eq $((128 + $(kill -l XFSZ)))
check "killed in mid-file: the folder holds the older set only" \
    test "$(listing "$dir")" = "screen-1.png screen-2.png screen-3.png screen-4.png "
for n in 1 2 3 4; do
    check "killed in mid-file: old screen $n is whole" cmp -s "$dir/screen-$n.png" "$work/old/screen-$n.png"
done

# ---- Planted entries at the screens' names ----

# A symlink to a file of someone else's and a FIFO with no reader: both are
# replaced by new screens, the link's target is untouched, nothing hangs.
dir="$work/planted"
mkdir -p "$dir"
echo precious >"$work/victim"
ln -s "$work/victim" "$dir/screen-1.png"
mkfifo "$dir/screen-2.png"
run_report "$dir"
check "planted: exit status 0 (got $status: $(head -c 200 "$work/err"))" test "$status" -eq 0
check "planted: the link's target is untouched" test "$(cat "$work/victim")" = precious
for n in 1 2 3 4; do
    check "planted: screen $n is a new whole file" \
        sh -c "[ -f '$dir/screen-$n.png' ] && [ ! -L '$dir/screen-$n.png' ] &&
               cmp -s '$dir/screen-$n.png' '$work/reference/screen-$n.png'"
done
check "planted: nothing else in the folder" \
    test "$(listing "$dir")" = "screen-1.png screen-2.png screen-3.png screen-4.png "

finish_checks
