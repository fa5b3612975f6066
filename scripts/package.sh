#!/usr/bin/env bash
# Builds the Debian package of the three programs into ./build/ (or
# $DRAVO_BUILD_DIR/): dravo-tune_<version>_<arch>.deb. Checks the desktop
# entry and the AppStream data and prints what lintian says of the package.
#
#   ./scripts/package.sh && sudo apt-get install ./build/dravo-tune_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DRAVO_BUILD_DIR:-$root/build}
"$root/scripts/setup-debian.sh" package
# Its own tree: the package installs under /usr, a development build under /usr/local.
cmake -S "$root" -B "$build/deb" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DDRAVO_BUILD_TESTS=OFF -DDRAVO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build/deb" --parallel "$(nproc)"
(cd "$build/deb" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/deb/dravo-tune_*.deb | head -n1)
cp "$deb" "$build/"
deb="$build/$(basename "$deb")"

desktop-file-validate "$root/packaging/org.dravotune.DravoTune.desktop"
appstreamcli validate --no-net "$root/packaging/org.dravotune.DravoTune.metainfo.xml" >/dev/null
echo "lintian:"
lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v "root privileges" | sed 's/^/  /' || true
echo "Package: $deb"
