#!/usr/bin/env bash
# Makes the Debian package konwerter_<version>_amd64.deb from a build folder
# (default build/, built first), checks it with lintian (no error) and its
# AppStream metadata with appstreamcli, and prints its path.
# Usage: scripts/package-deb.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
build=${1:-build}
scripts/setup.sh dpkg-dev file lintian appstream >&2
[ -f "$build/CMakeCache.txt" ] || scripts/build.sh "$build" >&2
cmake --build "$build" >&2
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
package="$build/konwerter_${version}_amd64.deb"
rm -f "$package"
(cd "$build" && cpack -G DEB >&2)
[ -s "$package" ] || { echo "package-deb: $package was not made" >&2; exit 1; }

appstreamcli validate --no-net "$build/konwerter.metainfo.xml" >&2
# Errors fail; warnings and notes are shown.
lintian --fail-on error --info "$package" >&2
echo "$package"
