#!/usr/bin/env bash
# Makes the Debian package konwerter_<version>_amd64.deb from a build folder
# (default build/, built first), checks it with lintian (no error) and its
# AppStream metadata with appstreamcli, copies it to dist/ with its digest in
# dist/SHA256SUMS, and prints its path in the build folder.
# SLO_CONTACT_EMAIL, SLO_PROJECT_PAGE and SLO_COPYRIGHT say who publishes it
# (scripts/packages.sh).
# Usage: scripts/package-deb.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
source scripts/packages.sh
build=${1:-build}
scripts/setup.sh dpkg-dev file lintian appstream >&2
if [ ! -f "$build/CMakeCache.txt" ] || [ ${#publisher_settings[@]} -gt 0 ]; then
  scripts/build.sh release "$build" "${publisher_settings[@]}" >&2
fi
cmake --build "$build" >&2
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
package="$build/konwerter_${version}_amd64.deb"
rm -f "$package"
(cd "$build" && cpack -G DEB >&2)
[ -s "$package" ] || { echo "package-deb: $package was not made" >&2; exit 1; }

appstreamcli validate --no-net "$build/konwerter.metainfo.xml" >&2
# Errors fail; warnings and notes are shown.
lintian --fail-on error --info "$package" >&2
unpacked=$(mktemp -d)
dpkg-deb -x "$package" "$unpacked"
dpkg-deb -e "$package" "$unpacked/DEBIAN"
warn_placeholders package-deb "$unpacked"
rm -rf "$unpacked"
mkdir -p dist
cp "$package" dist/
record_digests "dist/$(basename "$package")"
echo "$package"
