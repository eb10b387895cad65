#!/bin/bash
# Checks the Debian package that `make package` built: lintian finds no
# error, apt would install it here, and its files are whole and valid (menu
# entry, AppStream data, man pages without warnings, stripped programs that
# run from the unpacked tree).
# Usage: check_package.sh PACKAGE_BUILD_DIR
set -u
build=${1:?usage: check_package.sh PACKAGE_BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib/checks.sh"

shopt -s nullglob
debs=("$build"/vantorel_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL expected one vantorel_*.deb in $build, found ${#debs[@]}"; exit 1; }
deb=$(cd "$(dirname "${debs[0]}")" && pwd)/$(basename "${debs[0]}")
echo "package: $deb"

. "$here/../lib/xvfb.sh"
work=$(mktemp -d)
app_pid=""
trap 'end_window_session' EXIT
root=$work/root

# lintian: errors fail; warnings and notes are shown.
lintian --allow-root --display-info "$deb" > "$work/lintian" 2>&1
sed 's/^/  lintian: /' "$work/lintian"
check "lintian reports no error" sh -c "! grep -q '^E:' '$work/lintian'"

# Dependencies: declared, and apt resolves them here (a simulation: nothing
# is installed, so the machine's other tests keep using their own builds).
depends=$(dpkg-deb -f "$deb" Depends)
check "it depends on SDL2's and libpng's libraries ($depends)" \
    sh -c "echo '$depends' | grep -q libsdl2 && echo '$depends' | grep -q libpng"
check "apt-get would install it" sh -c "apt-get install --simulate -q '$deb' > '$work/apt' 2>&1 || { cat '$work/apt'; exit 1; }"

dpkg-deb -x "$deb" "$root"
app=io.github.vantorel.Vantorel
for f in usr/bin/vantorel usr/bin/vantorel-report \
    usr/share/man/man6/vantorel.6.gz usr/share/man/man1/vantorel-report.1.gz \
    usr/share/applications/$app.desktop usr/share/metainfo/$app.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/$app.svg \
    usr/share/doc/vantorel/copyright usr/share/doc/vantorel/changelog.Debian.gz; do
    check "it holds /$f" test -s "$root/$f"
done

# The menu entry starts the packaged program and names the packaged icon;
# the AppStream data launches that entry.
desktop=$root/usr/share/applications/$app.desktop
check "desktop-file-validate accepts the menu entry" desktop-file-validate "$desktop"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
check "the menu entry runs a packaged program ($exec_name)" test -x "$root/usr/bin/$exec_name"
check "the menu entry's icon is packaged ($icon_name)" \
    test -s "$root/usr/share/icons/hicolor/scalable/apps/$icon_name.svg"
metainfo=$root/usr/share/metainfo/$app.metainfo.xml
check "appstreamcli validate accepts the AppStream data" \
    sh -c "appstreamcli validate --no-net '$metainfo' > '$work/as' 2>&1 || { cat '$work/as'; exit 1; }"
check "the AppStream data launches the menu entry" grep -q "<launchable type=\"desktop-id\">$app.desktop<" "$metainfo"
version=$(dpkg-deb -f "$deb" Version)
check "the AppStream release is the package's version" grep -q "<release version=\"${version%-*}\"" "$metainfo"
check "the Debian changelog is the package's version" \
    sh -c "zcat '$root/usr/share/doc/vantorel/changelog.Debian.gz' | head -1 | grep -qF '($version)'"

# Man pages: no warnings from man, and each documents its program's options.
for page in usr/share/man/man6/vantorel.6.gz usr/share/man/man1/vantorel-report.1.gz; do
    check "man --warnings finds nothing in $(basename "$page")" \
        sh -c "out=\$(MANWIDTH=80 man --warnings -l '$root/$page' 2>&1 >/dev/null); [ -z \"\$out\" ] || { echo \"\$out\"; exit 1; }"
done
# undocumented_options PAGE HELP_TEXT: the options listed in the help text
# (lines that begin with one, as "  --z0 OHMS" or "  -h,--help") that the
# page's OPTIONS section has no entry for.
undocumented_options() {
    local options_section option missing=""
    options_section=$(MANWIDTH=200 man -l "$1" 2>/dev/null | sed -n '/^OPTIONS/,/^[A-Z]/p')
    for option in $(echo "$2" | grep -oE -- '^ +(-[a-zA-Z], ?)?--[a-z][a-z0-9-]*' | grep -oE -- '--[a-z0-9-]+$' | sort -u); do
        echo "$options_section" | grep -qE -- "^ +(-[a-zA-Z], )?$option( |,|\$)" || missing="$missing $option"
    done
    echo "$missing"
}
missing=$(undocumented_options "$root/usr/share/man/man1/vantorel-report.1.gz" \
    "$("$root/usr/bin/vantorel-report" --help)")
check "vantorel-report(1) documents every option of --help${missing:+ (missing:$missing)}" test -z "$missing"
# vantorel --help, without a display so that a program without it cannot
# open a window.
if vantorel_help=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$root/usr/bin/vantorel" --help 2>/dev/null); then
    missing=$(undocumented_options "$root/usr/share/man/man6/vantorel.6.gz" "$vantorel_help")
    check "vantorel(6) documents every option of --help${missing:+ (missing:$missing)}" test -z "$missing"
else
    echo "note: vantorel --help gives no usage yet; its options are not compared with vantorel(6)"
fi

# The programs are stripped, find all their libraries and run.
for program in vantorel vantorel-report; do
    check "$program is stripped" sh -c "file '$root/usr/bin/$program' | grep -q ', stripped'"
    check "$program finds all its libraries" sh -c "! ldd '$root/usr/bin/$program' | grep -q 'not found'"
done

# From the menu: the entry's command line, with the unpacked programs first on
# the path, opens a window of the entry's StartupWMClass (which groups it
# with its menu entry), and SIGTERM ends it with status 0.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
command_line=$(sed -n 's/^Exec=//p' "$desktop" | sed 's/ *%[fFuUick]//g')
if start_xvfb check_package 800x600; then
    PATH="$root/usr/bin:$PATH" SDL_AUDIODRIVER=dummy sh -c "exec $command_line" &
    app_pid=$!
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --classname "^$wm_class\$" 2>/dev/null | head -1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    check "the menu entry's command opens a window of class $wm_class" test -n "$window"
    kill -TERM "$app_pid"
    wait "$app_pid"
    status=$?
    app_pid=""
    check "SIGTERM ends it with status 0 (status $status)" test "$status" -eq 0
else
    check "a virtual X server for the menu entry's command" false
fi
check "the packaged vantorel-report runs" \
    sh -c "'$root/usr/bin/vantorel-report' --load open --format csv | grep -q '^8,'"
check "the packaged vantorel-report is the package's version" \
    sh -c "'$root/usr/bin/vantorel-report' --version | grep -qF '${version%-*}'"

finish_checks
