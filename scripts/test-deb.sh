#!/usr/bin/env bash
# Installs the Debian package into a clean root of its own (dpkg -x) and runs
# what it installed: slo on the shipped sample list, its manual page and
# completion, and konwerter under Xvfb converting the sample with the
# pictures of its installed copy. As root with APT_INSTALL=yes (a fresh CI
# machine), also installs it for real with apt and removes it again.
# Usage: scripts/test-deb.sh PACKAGE [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
package=$(realpath "$1")
build=${2:-build}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failed=0
check() { if ! "$@"; then echo "FAILED: $*" >&2; failed=1; fi; }

echo "test-deb: depends on $(dpkg-deb -f "$package" Depends)"
check bash -c "dpkg-deb -f '$package' Depends | grep -q libwxgtk3.2"
dpkg -x "$package" "$root"
slo="$root/usr/bin/slo" doc="$root/usr/share/doc/konwerter"
check test "$("$slo" --version)" = "slo $(dpkg-deb -f "$package" Version)"
check "$slo" convert "$doc/slowa-win.txt" "$root/slownik.slo" >/dev/null
check "$slo" check "$doc/slowa-win.txt" "$root/slownik.slo" >/dev/null
check test "$("$slo" find "$root/slownik.slo" "k?t*" --limit 3 | wc -l)" -eq 3
check zcat "$doc/changelog.gz" >/dev/null
check test -s "$doc/copyright"
if command -v man >/dev/null; then check man -l "$root/usr/share/man/man1/slo.1.gz" >/dev/null; fi
check bash -c "source '$root/usr/share/bash-completion/completions/slo' && complete -p slo >/dev/null"
check appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null
# The window from its installed copy, in a folder without pictures of its own.
check env KONWERTER="$root/usr/bin/konwerter" LOCAL_PICTURES=no scripts/screenshot.sh "$build" "$root/screenshots"

if [ "${APT_INSTALL:-no}" = yes ] && [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  check apt-get install -y -q "$package"
  check test "$(/usr/bin/slo --version)" = "slo $(dpkg-deb -f "$package" Version)"
  check /usr/bin/slo convert /usr/share/doc/konwerter/slowa-win.txt "$root/apt.slo" >/dev/null
  if command -v man >/dev/null; then check man -w slo; fi
  check env KONWERTER=/usr/bin/konwerter LOCAL_PICTURES=no scripts/screenshot.sh "$build" "$root/apt-screenshots"
  check apt-get remove -y -q konwerter
fi
[ "$failed" -eq 0 ] && echo "test-deb: installed and ran"
exit "$failed"
