#!/bin/bash
# Builds the Debian package with dpkg-buildpackage from a copy of the
# checkout's files (those git tracks and the new ones it does not ignore, as
# a clone with these changes would hold) in OUT/vantorel-VERSION/.
# dpkg-source and dpkg-buildpackage write the .dsc, .deb, .changes and
# .buildinfo beside the tree they build, so they land in OUT/ and the
# checkout is left as it was.
# Usage: build-package.sh OUT [JOBS]
set -euo pipefail
out=${1:?usage: build-package.sh OUT [JOBS]}
jobs=${2:-$(nproc)}
source=$(cd "$(dirname "$0")/.." && pwd)
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)

mkdir -p "$out"
out=$(cd "$out" && pwd)
tree=$out/vantorel-$version
rm -rf "$tree" "$out"/vantorel_* "$out"/vantorel-dbgsym_*
mkdir -p "$tree"
if git -C "$source" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    # A file deleted but not yet committed is left out (--ignore-failed-read).
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        tar --null --files-from=- --ignore-failed-read --warning=no-failed-read -cf -) |
        tar -xf - -C "$tree"
else
    tar -C "$source" --exclude='./build*' --exclude=node_modules --exclude=.git -cf - . |
        tar -xf - -C "$tree"
fi

cd "$tree"
# The source package first, from the clean tree (OUT/vantorel_VERSION.dsc
# and its tarball), then the binary package.
dpkg-source -b .
dpkg-buildpackage -us -uc -b -j"$jobs"
# The tree and its build folder are done with; the package files stay.
cd "$out"
rm -rf "$tree"
ls -1 "$out"/vantorel_"$version"[._]*
