#!/bin/bash
# The Debian package as Debian's tools build, judge and install it: make
# package (dpkg-buildpackage on a copy of the checkout, which stays as it
# was), lintian with every tag shown, then apt-get installs it here and the
# installed files are checked (menu entry, AppStream data, man pages, icons,
# bash completion, hardened and stripped programs that name their licence),
# and the package is removed again. autopkgtest runs debian/tests on it.
# Without root the package is unpacked instead of installed, and what needs
# it installed (dpkg -L, man by name, removal) is skipped.
# Usage: check_package.sh PACKAGE_BUILD_DIR
set -u
build=${1:?usage: check_package.sh PACKAGE_BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
. "$here/../lib/checks.sh"
. "$here/../lib/xvfb.sh"
work=$(mktemp -d)
app_pid=""
installed=""
apt_options=(-y -q --no-install-recommends -o DPkg::Lock::Timeout=300)
remove_package() {
    [ -n "$installed" ] || return 0
    DEBIAN_FRONTEND=noninteractive apt-get purge "${apt_options[@]}" vantorel > "$work/purge" 2>&1
    local status=$?
    installed=""
    return $status
}
trap 'remove_package; end_window_session' EXIT
app=io.github.vantorel.vantorel

# The build, from the checkout's files, leaving the checkout as it was.
status_before=$(git -C "$source" status --porcelain 2>/dev/null)
check "make package builds the package with dpkg-buildpackage" \
    sh -c "make -C '$source' package PACKAGE_BUILD='$build' JOBS=\${JOBS:-\$(nproc)} > '$work/build.log' 2>&1 || { tail -40 '$work/build.log'; exit 1; }"
grep -E '% tests passed|^The following tests did not run|\((Skipped|Not Run)\)$' "$work/build.log" | sed 's/^/  dh_auto_test: /'
check "the hardened build gives no compiler warning ($(grep -m3 ': warning: ' "$work/build.log" | tr '\n' '|'))" \
    sh -c "! grep -q ': warning: ' '$work/build.log'"
check "the checkout is as it was (git status)" \
    test "$(git -C "$source" status --porcelain 2>/dev/null)" = "$status_before"
check "nothing was written beside the checkout" \
    sh -c "! ls '$source'/../vantorel_*.deb '$source'/../vantorel_*.changes 2>/dev/null | grep -q ."

shopt -s nullglob
debs=("$build"/vantorel_*.deb)
changes=("$build"/vantorel_*.changes)
[ ${#debs[@]} -eq 1 ] && [ ${#changes[@]} -eq 1 ] ||
    { echo "FAIL expected one vantorel_*.deb and one .changes in $build"; finish_checks; }
deb=$(cd "$build" && pwd)/$(basename "${debs[0]}")
changes=$(cd "$build" && pwd)/$(basename "${changes[0]}")
echo "package: $deb"
version=$(dpkg-deb -f "$deb" Version)
check "the package's version is the project's ($version)" \
    grep -q "project(vantorel VERSION ${version%%-*} " "$source/CMakeLists.txt"

# lintian, every tag shown: none may appear, on the .deb, the .changes or
# the source package.
dsc=$(cd "$build" && pwd)/vantorel_${version}.dsc
lintian --allow-root --info --pedantic "$deb" "$changes" > "$work/lintian" 2>&1
sed 's/^/  lintian: /' "$work/lintian"
check "lintian --info --pedantic has no tag for the .deb and the .changes" \
    sh -c "! grep -qE '^[EWIPXCO]: ' '$work/lintian'"
lintian --allow-root --info --pedantic "$dsc" > "$work/lintian-source" 2>&1
sed 's/^/  lintian: /' "$work/lintian-source"
check "lintian --info --pedantic has no tag for the source package" \
    sh -c "test -s '$dsc' && ! grep -qE '^[EWIPXCO]: ' '$work/lintian-source'"

# Everything the build depends on is what install-deps.sh package installs.
build_depends=$(awk '/^Build-Depends:/ {on = 1; sub(/^Build-Depends:/, ""); print; next}
    on && /^[ \t]/ {print; next} {on = 0}' "$source/debian/control")
package_list=$("$source/scripts/install-deps.sh" --print package)
unlisted=""
for p in $(echo "$build_depends" | tr ',' '\n' | sed -E 's/[(<].*//; s/^ *//; s/ *$//' | sed 's/^debhelper-compat$/debhelper/'); do
    echo "$package_list" | grep -qx "$p" || unlisted="$unlisted $p"
done
check "every build dependency is in install-deps.sh's package list${unlisted:+ (not:$unlisted)}" test -z "$unlisted"
depends=$(dpkg-deb -f "$deb" Depends)
check "it depends on SDL2's and libpng's libraries ($depends)" \
    sh -c "echo '$depends' | grep -q libsdl2 && echo '$depends' | grep -q libpng"

# Installed with apt as a user would, or unpacked without root.
if [ "$(id -u)" -eq 0 ]; then
    check "apt-get install ./$(basename "$deb") installs it" \
        sh -c "DEBIAN_FRONTEND=noninteractive apt-get install ${apt_options[*]} '$deb' > '$work/apt' 2>&1 || { cat '$work/apt'; exit 1; }"
    dpkg-query -W -f='${Status}' vantorel 2>/dev/null | grep -q "install ok installed" && installed=1
    root=""
    listed=$(dpkg -L vantorel 2>/dev/null)
else
    echo "note: not root, so the package is unpacked, not installed"
    check "apt-get would install it" sh -c "apt-get install --simulate -q '$deb' > '$work/apt' 2>&1 || { cat '$work/apt'; exit 1; }"
    root=$work/root
    dpkg-deb -x "$deb" "$root"
    listed=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's/^\.//')
fi

# autopkgtest: debian/tests/control's tests against the built package, as
# Debian's CI would run them. In a schroot when one is named
# (VANTOREL_AUTOPKGTEST_SCHROOT), else as root on this machine through
# autopkgtest's null server (the package is installed here already); without
# root, the test scripts themselves against the unpacked package.
if [ -n "${VANTOREL_AUTOPKGTEST_SCHROOT:-}" ] || [ -n "$installed" ]; then
    if [ -n "${VANTOREL_AUTOPKGTEST_SCHROOT:-}" ]; then
        server=(schroot "$VANTOREL_AUTOPKGTEST_SCHROOT")
    else
        server=(null)
    fi
    autopkgtest --output-dir "$work/autopkgtest" "$deb" "$dsc" -- "${server[@]}" > "$work/autopkgtest.log" 2>&1
    autopkgtest_status=$?
    grep -E '^(report-tables|window|completion) ' "$work/autopkgtest.log" | sed 's/^/  autopkgtest: /'
    check "autopkgtest (${server[0]}) passes every test of debian/tests (status $autopkgtest_status)" \
        sh -c "[ $autopkgtest_status -eq 0 ] || { tail -40 '$work/autopkgtest.log'; exit 1; }"
    for t in report-tables window completion; do
        check "autopkgtest ran $t and it passed" grep -qE "^$t +PASS" "$work/autopkgtest.log"
    done
else
    for t in report-tables window; do
        check "debian/tests/$t passes against the unpacked package" \
            sh -c "cd '$source' && PATH='$root/usr/bin:'\"\$PATH\" debian/tests/$t > '$work/$t.log' 2>&1 || { cat '$work/$t.log'; exit 1; }"
    done
fi

wanted="/usr/bin/vantorel /usr/bin/vantorel-report
/usr/share/man/man1/vantorel.1.gz /usr/share/man/man1/vantorel-report.1.gz
/usr/share/applications/$app.desktop /usr/share/metainfo/$app.metainfo.xml
/usr/share/icons/hicolor/scalable/apps/$app.svg
/usr/share/bash-completion/completions/vantorel /usr/share/bash-completion/completions/vantorel-report
/usr/share/doc/vantorel/copyright /usr/share/doc/vantorel/changelog.gz"
for size in 48 64 128 256; do
    wanted="$wanted /usr/share/icons/hicolor/${size}x$size/apps/$app.png"
done
for f in $wanted; do
    check "it holds $f" sh -c "echo '$listed' | grep -qx '$f' && test -s '$root$f'"
done
check "the report's completion is a link to vantorel's" \
    test "$(readlink "$root/usr/share/bash-completion/completions/vantorel-report")" = vantorel
check "every file it holds is one of those" \
    sh -c "for f in \$(echo '$listed'); do [ -d '$root'\"\$f\" ] && continue; echo '$wanted' | tr ' ' '\n' | grep -qx \"\$f\" || { echo \"unexpected: \$f\"; exit 1; }; done"
for size in 48 64 128 256; do
    png=$root/usr/share/icons/hicolor/${size}x$size/apps/$app.png
    check "the ${size}px icon is a $size x $size PNG" sh -c "file '$png' | grep -q 'PNG image data, $size x $size,'"
done
check "the Debian changelog is the package's version" \
    sh -c "zcat '$root/usr/share/doc/vantorel/changelog.gz' | head -1 | grep -qF '($version)'"

# Both programs say their version and licence.
for program in vantorel vantorel-report; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/$program" --version 2>&1)
    check "$program --version names its version and the MIT licence" \
        sh -c "echo '$out' | head -1 | grep -qx '$program ${version%%-*}' && echo '$out' | grep -q 'MIT licence'"
done

# The menu entry starts the packaged program and names the packaged icon;
# the AppStream data launches that entry, has no warning, and lists its notes.
desktop=$root/usr/share/applications/$app.desktop
check "desktop-file-validate accepts the menu entry" desktop-file-validate "$desktop"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
check "the menu entry runs a packaged program ($exec_name)" test -x "$root/usr/bin/$exec_name"
check "the menu entry's icon is the application id ($icon_name)" test "$icon_name" = "$app"
metainfo=$root/usr/share/metainfo/$app.metainfo.xml
appstreamcli validate --pedantic --no-net "$metainfo" > "$work/as" 2>&1
as_status=$?
sed 's/^/  appstreamcli: /' "$work/as"
check "appstreamcli validate --pedantic passes with no warning or error" \
    sh -c "[ $as_status -eq 0 ] && ! grep -qE '^[EW]: ' '$work/as'"
check "the AppStream data launches the menu entry" grep -q "<launchable type=\"desktop-id\">$app.desktop<" "$metainfo"
check "the AppStream licence is MIT" grep -q '<project_license>MIT</project_license>' "$metainfo"
date=$(date -u -d "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Date)" +%F)
check "the newest AppStream release is the package's version and date ($date)" \
    sh -c "grep -m1 '<release ' '$metainfo' | grep -qF '<release version=\"${version%%-*}\" date=\"$date\"'"
shots=$(grep -oE '<image[^>]*>[^<]+' "$metainfo" | sed 's/.*>//')
check "the AppStream data shows screenshots" test -n "$shots"
for shot in $shots; do
    check "screenshot $(basename "$shot") is one make screenshots draws" test -s "$source/docs/screens/$(basename "$shot")"
done

# Man pages: found by name in section 1 when installed, no warnings from
# man, and each documents its program's options.
for page in vantorel vantorel-report; do
    file=$root/usr/share/man/man1/$page.1.gz
    if [ -n "$installed" ]; then
        check "man finds $page in section 1" test "$(man -w "$page" 2>/dev/null)" = "/usr/share/man/man1/$page.1.gz"
    fi
    check "man --warnings finds nothing in $page(1)" \
        sh -c "out=\$(MANWIDTH=80 man --warnings -l '$file' 2>&1 >/dev/null); [ -z \"\$out\" ] || { echo \"\$out\"; exit 1; }"
    # Narrow, where a formatter would most want to, no line ends in a hyphen:
    # option names and values are never broken (FOR-MAT, --hide-an-swers).
    for width in 50 60 80; do
        check "$page(1) at $width columns breaks no word at a hyphen" \
            sh -c "! MANWIDTH=$width man -l '$file' 2>/dev/null | LC_ALL=C grep -P '[[:alnum:]](-|\xe2\x80\x90)\$'"
    done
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
for program in vantorel vantorel-report; do
    help=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$root/usr/bin/$program" --help 2>/dev/null)
    missing=$(undocumented_options "$root/usr/share/man/man1/$program.1.gz" "$help")
    check "$program(1) documents every option of --help${missing:+ (missing:$missing)}" test -z "$missing"
done

# Bash completion from where bash-completion loads it by the command's name.
if [ -n "$installed" ]; then
    for program in vantorel vantorel-report; do
        check "bash-completion loads the completion of $program on demand" \
            bash -c ". /usr/share/bash-completion/bash_completion; __load_completion $program && complete -p $program | grep -q _vantorel"
    done
fi
check "the installed completion completes both installed programs" \
    sh -c "'$here/completion_test.sh' '$root/usr/share/bash-completion/completions/vantorel-report' \
        '$root/usr/bin/vantorel' '$root/usr/bin/vantorel-report' > '$work/completion' 2>&1 || { cat '$work/completion'; exit 1; }"

# The programs are stripped, hardened, find all their libraries and run.
for program in vantorel vantorel-report; do
    binary=$root/usr/bin/$program
    check "$program is stripped" sh -c "file '$binary' | grep -q ', stripped'"
    check "$program finds all its libraries" sh -c "! ldd '$binary' | grep -q 'not found'"
    check "$program is a position-independent executable" sh -c "readelf -h '$binary' | grep -q 'Type: *DYN'"
    check "$program is linked with full RELRO" \
        sh -c "readelf -lW '$binary' | grep -q GNU_RELRO && readelf -dW '$binary' | grep -q 'BIND_NOW'"
    check "$program has the stack protector and fortified calls" \
        sh -c "readelf --dyn-syms -W '$binary' | grep -q __stack_chk_fail && readelf --dyn-syms -W '$binary' | grep -qE '__[a-z_]+_chk@'"
done

# From the menu: the entry's command line, with the packaged programs first
# on the path, opens a window of the entry's StartupWMClass (which groups it
# with its menu entry), and SIGTERM ends it with status 0. It runs with a
# home of its own, where it must leave no settings (caches aside).
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
command_line=$(sed -n 's/^Exec=//p' "$desktop" | sed 's/ *%[fFuUick]//g')
if start_xvfb check_package 800x600; then
    home=$work/home
    mkdir -p "$home"
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
        XDG_STATE_HOME=$home/.local/state XDG_CACHE_HOME=$home/.cache \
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
    written=$(find "$home" -path "$home/.cache" -prune -o ! -type d -print)
    check "it wrote no settings to remember its options by${written:+ (wrote: $written)}" test -z "$written"
else
    check "a virtual X server for the menu entry's command" false
fi
check "the packaged vantorel-report runs" \
    sh -c "'$root/usr/bin/vantorel-report' --load open --format csv | grep -q '^8,'"

# Removed again, nothing of it is left.
if [ -n "$installed" ]; then
    check "apt-get purge removes it" sh -c "DEBIAN_FRONTEND=noninteractive apt-get purge ${apt_options[*]} vantorel > '$work/purge' 2>&1 || { cat '$work/purge'; exit 1; }"
    installed=""
    check "none of its files is left" sh -c "for f in $(echo $wanted); do [ ! -e \"\$f\" ] || { echo \"left: \$f\"; exit 1; }; done"
    check "dpkg knows it no more" sh -c "! dpkg-query -W -f='\${Status}' vantorel 2>/dev/null | grep -q installed"
fi

finish_checks
