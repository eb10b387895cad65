#!/bin/bash
# make install: under PREFIX, and under DESTDIR with PREFIX inside it; the
# programs stripped, with their man pages, menu entry, icons, AppStream data,
# bash completion and licence. make uninstall then removes all of it.
# Usage: install_test.sh   (uses make's run build, build-run/)
set -u
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
. "$here/../lib/checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
app=io.github.vantorel.vantorel
expected="bin/vantorel bin/vantorel-report share/man/man1/vantorel.1.gz share/man/man1/vantorel-report.1.gz
share/applications/$app.desktop share/metainfo/$app.metainfo.xml share/icons/hicolor/scalable/apps/$app.svg
share/icons/hicolor/48x48/apps/$app.png share/icons/hicolor/64x64/apps/$app.png
share/icons/hicolor/128x128/apps/$app.png share/icons/hicolor/256x256/apps/$app.png
share/bash-completion/completions/vantorel share/bash-completion/completions/vantorel-report
share/doc/vantorel/LICENSE share/doc/vantorel/NOTICE"

installed_files() { # installed_files ROOT: checks what one install put there
    local root=$1 f
    local shown=${root#"$work"/}
    for f in $expected; do
        check "$shown/$f is installed" test -s "$root/$f"
    done
    check "$shown's report completion is a link to vantorel's" \
        test "$(readlink "$root/share/bash-completion/completions/vantorel-report")" = vantorel
    for program in vantorel vantorel-report; do
        check "$shown/bin/$program is stripped" sh -c "file '$root/bin/$program' | grep -q ', stripped'"
    done
}
# no_files_left TOP: make uninstall left no file under TOP.
no_files_left() {
    local left
    left=$(find "$1" ! -type d | sed "s|^$work/||")
    [ -z "$left" ] || { echo "left:" $left; return 1; }
}

check "make install PREFIX=... succeeds" \
    sh -c "make -C '$source' install PREFIX='$work/prefix' JOBS=\${JOBS:-4} > '$work/log' 2>&1 || { tail -20 '$work/log'; exit 1; }"
installed_files "$work/prefix"
check "make uninstall succeeds" \
    sh -c "make -C '$source' uninstall > '$work/log' 2>&1 || { tail -20 '$work/log'; exit 1; }"
check "make uninstall leaves no file in PREFIX" no_files_left "$work/prefix"
check "make uninstall removes the documentation folder" test ! -e "$work/prefix/share/doc/vantorel"

check "make install PREFIX=/usr DESTDIR=... succeeds" \
    sh -c "DESTDIR='$work/dest' make -C '$source' install PREFIX=/usr JOBS=\${JOBS:-4} > '$work/log' 2>&1 || { tail -20 '$work/log'; exit 1; }"
installed_files "$work/dest/usr"
check "nothing is installed outside DESTDIR's /usr" \
    test "$(cd "$work/dest" && ls)" = "usr"
# Without DESTDIR now: uninstall removes the staged files, not the machine's.
check "make uninstall succeeds" \
    sh -c "env -u DESTDIR make -C '$source' uninstall > '$work/log' 2>&1 || { tail -20 '$work/log'; exit 1; }"
check "make uninstall leaves no file in the DESTDIR it was installed to" no_files_left "$work/dest"
check "make uninstall removes nothing outside DESTDIR" grep -q "Removing $work/dest/usr/bin/vantorel\$" "$work/log"

finish_checks
