#!/bin/bash
# make install: under PREFIX, and under DESTDIR with PREFIX inside it; the
# programs stripped, with their man pages, menu entry, icon and AppStream data.
# Usage: install_test.sh   (uses make's run build, build-run/)
set -u
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
. "$here/../lib/checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

installed_files() { # installed_files ROOT: checks what one install put there
    local root=$1 app=io.github.vantorel.Vantorel
    local shown=${root#"$work"/}
    for f in bin/vantorel bin/vantorel-report share/man/man6/vantorel.6.gz \
        share/man/man1/vantorel-report.1.gz share/applications/$app.desktop \
        share/metainfo/$app.metainfo.xml share/icons/hicolor/scalable/apps/$app.svg; do
        check "$shown/$f is installed" test -s "$root/$f"
    done
    for program in vantorel vantorel-report; do
        check "$shown/bin/$program is stripped" sh -c "file '$root/bin/$program' | grep -q ', stripped'"
    done
}

check "make install PREFIX=... succeeds" \
    sh -c "make -C '$source' install PREFIX='$work/prefix' JOBS=\${JOBS:-4} > '$work/log' 2>&1 || { tail -20 '$work/log'; exit 1; }"
installed_files "$work/prefix"

check "make install PREFIX=/usr DESTDIR=... succeeds" \
    sh -c "DESTDIR='$work/dest' make -C '$source' install PREFIX=/usr JOBS=\${JOBS:-4} > '$work/log' 2>&1 || { tail -20 '$work/log'; exit 1; }"
installed_files "$work/dest/usr"
check "nothing is installed outside DESTDIR's /usr" \
    test "$(cd "$work/dest" && ls)" = "usr"

finish_checks
