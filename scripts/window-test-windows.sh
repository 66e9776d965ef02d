#!/usr/bin/env bash
# The Windows program as a user meets it, under wine on a virtual display:
# unpacks the zip into a fresh folder, starts konwerter.exe from another
# working folder (so that its pictures must come from beside the exe), gives
# the dictionary a name with Polish letters, clicks the three arrows
# (answering Yes at the second), compares the three files with what the
# Linux slo writes for the same list, and saves a screenshot after each step.
# Usage: scripts/window-test-windows.sh ZIP LINUX_SLO [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
zip=$(realpath "$1")
linux_slo=$(realpath "$2")
out=$(realpath -m "${3:-out/screenshots-windows}")
for tool in wine Xvfb twm xdotool xprop import unzip; do
  command -v "$tool" >/dev/null || { echo "window-test: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  WINEPREFIX=$work/wine wineserver -k 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "window-test: FAILED: $*" >&2
  import -window root "$out/failed.png" 2>/dev/null || true
  [ -f "$work/konwerter.log" ] && cat "$work/konwerter.log" >&2
  exit 1
}

mkdir -p "$out" "$work/unpacked" "$work/run"
unzip -q "$zip" -d "$work/unpacked"
program=$(find "$work/unpacked" -name konwerter.exe -print -quit)
[ -n "$program" ] || fail "no konwerter.exe in $zip"
cp "$(dirname "$program")/slowa-win.txt" "$work/run/"
dictionary="słownik-żółw.slo"

exec 3<> "$work/display"
Xvfb -displayfd 3 -screen 0 640x640x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
printf 'UsePPosition "on"\nRandomPlacement\nNoGrabServer\nDecorateTransients\n' > "$work/twmrc"
twm -f "$work/twmrc" >/dev/null 2>&1 &
pids+=($!)
wineboot -i >/dev/null 2>&1 || fail "wine could not make its prefix"
wineserver -w

(cd "$work/run" && exec wine "$program") >"$work/konwerter.log" 2>&1 &
pids+=($!)
window=$(timeout 60 xdotool search --sync --onlyvisible --name 'Sylabator' | head -n1) || true
[ -n "$window" ] || fail "the window did not show"
sleep 2
title=$(xprop -id "$window" _NET_WM_NAME | sed 's/^[^=]*= //')
echo "window-test: window title: $title"
[ "$title" = '"Ornik'"'"'s Sylabator PL - konwerter słowników"' ] || fail "wrong title $title"

# Wine's window holds the menu bar above the client area, where the arrows
# sit at (15, 71), (15, 121) and (15, 171), 50 x 28 each, and the dictionary
# field at (10, 200), 300 x 20.
X=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $NF}')
Y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $NF}')
menuBar=${MENU_BAR_HEIGHT:-19}
click() { xdotool mousemove $((X + $1)) $((Y + menuBar + $2)) click 1; }
import -window root "$out/1-start.png"

click 150 210; sleep 0.3
xdotool key --clearmodifiers End shift+Home; sleep 0.2
xdotool type --delay 50 "$dictionary"; sleep 0.5

click 40 85
for _ in $(seq 60); do [ -s "$work/run/slowa.nsk" ] && break; sleep 0.5; done
sleep 1
click 40 135
question=$(timeout 20 xdotool search --sync --onlyvisible --name 'Wyszukiwanie optymalnych' | head -n1) || true
[ -n "$question" ] || fail "the stage-2 question did not show"
sleep 1
import -window root "$out/2-question.png"
xdotool windowactivate --sync "$question" 2>/dev/null || xdotool windowfocus --sync "$question"
xdotool key --clearmodifiers Return
for _ in $(seq 60); do [ -s "$work/run/slowa.sas" ] && break; sleep 0.5; done
sleep 1
click 40 185
for _ in $(seq 60); do [ -s "$work/run/$dictionary" ] && break; sleep 0.5; done
sleep 2
import -window root "$out/3-converted.png"

for file in slowa.nsk slowa.sas "$dictionary"; do
  [ -s "$work/run/$file" ] || fail "$file was not written"
done
"$linux_slo" convert "$work/run/slowa-win.txt" "$work/linux.slo" --graph "$work/linux.nsk" --order "$work/linux.sas" >/dev/null
cmp "$work/run/slowa.nsk" "$work/linux.nsk" || fail "the graph file differs from the Linux build's"
cmp "$work/run/slowa.sas" "$work/linux.sas" || fail "the order file differs from the Linux build's"
cmp "$work/run/$dictionary" "$work/linux.slo" || fail "the dictionary differs from the Linux build's"
echo "window-test: $dictionary ($(stat -c %s "$work/run/$dictionary") bytes) is the Linux build's; pictures in $out"
