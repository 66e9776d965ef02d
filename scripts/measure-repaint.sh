#!/usr/bin/env bash
# How long the window's log goes at most without a paint while stage 3 runs
# on Debian's list (wpolish), on a virtual display: the Linux window, and
# with a Windows build's repaint_probe.exe (WINDOWS_PROBE) under wine too.
# Three runs each; prints what tests/repaint/repaint_probe prints.
#   scripts/measure-repaint.sh [BUILD_DIR]
#   cmake --build build-windows-package --target repaint_probe   # after scripts/package-windows.sh
#   WINDOWS_PROBE=build-windows-package/tests/repaint/repaint_probe.exe scripts/measure-repaint.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
probe=$build/tests/repaint/repaint_probe
[ -x "$probe" ] || { echo "no $probe: build the window first (scripts/build.sh)" >&2; exit 1; }
[ -f /usr/share/dict/polish ] || { echo "no /usr/share/dict/polish (wpolish)" >&2; exit 1; }
windows_probe=${WINDOWS_PROBE:+$(realpath "$WINDOWS_PROBE")}
work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$windows_probe" ] && WINEPREFIX=$work/wine wineserver -k 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp -r graf "$work/"
iconv -f UTF-8 -t WINDOWS-1250 /usr/share/dict/polish > "$work/polish.txt"
"$build/src/slo" convert "$work/polish.txt" "$work/polish.slo" --graph "$work/polish.nsk" --order "$work/polish.sas" > /dev/null

exec 3<> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
cd "$work"
for _ in 1 2 3; do echo "Linux: $("$probe" polish.nsk polish.sas window.slo 2> /dev/null)"; done
cmp -s window.slo polish.slo || echo "the window's dictionary differs from slo's" >&2
if [ -n "$windows_probe" ]; then
  export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wineboot -i > /dev/null 2>&1
  wineserver -w
  # Wine's own desktop, as the window test has it.
  for _ in 1 2 3; do
    echo "wine: $(wine explorer /desktop=probe,1024x768 "$windows_probe" polish.nsk polish.sas wine.slo 2> /dev/null | tr -d '\r')"
  done
  cmp -s wine.slo polish.slo || echo "the Windows window's dictionary differs from slo's" >&2
fi
