#!/usr/bin/env bash
# The Windows program as a user meets it, under wine on a virtual display:
# unpacks the zip into a fresh folder, takes graf/ away and starts
# konwerter.exe from another working folder (so that its arrows and icon
# must come from the program itself), gives
# the dictionary a name with Polish letters, clicks the three arrows
# (answering Yes at the second), runs the third again onto the file it wrote
# (which must be replaced), compares the three files with what the Linux slo
# writes for the same list, and saves a screenshot after each step, of the
# About box and of the open dialog too.
# Usage: scripts/window-test-windows.sh ZIP LINUX_SLO [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
zip=$(realpath "$1")
linux_slo=$(realpath "$2")
out=$(realpath -m "${3:-out/screenshots-windows}")
scripts/setup.sh wine64 unzip xclip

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
rm -f "$out/failed.png"
unzip -q "$zip" -d "$work/unpacked"
program=$(find "$work/unpacked" -name konwerter.exe -print -quit)
[ -n "$program" ] || fail "no konwerter.exe in $zip"
cp "$(dirname "$program")/slowa-win.txt" "$work/run/"
rm -r "$(dirname "$program")/graf"
dictionary="słownik-żółw.slo"

exec 3<> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
wineboot -i >/dev/null 2>&1 || fail "wine could not make its prefix"
wineserver -w

# Wine's own desktop draws the title bars as Windows does (with the title's
# Polish letters), where an X window manager would draw its own.
(cd "$work/run" && exec wine explorer /desktop=konwerter,1024x768 "$program") >"$work/konwerter.log" 2>&1 &
pids+=($!)
# The window stands at (50, 50): wait until it covers wine's desktop there.
shown=""
for _ in $(seq 120); do
  sleep 0.5
  import -window root "$work/probe.png" 2>/dev/null || continue
  read -r corner here < <(convert "$work/probe.png" -format '%[hex:p{5,5}] %[hex:p{300,200}]\n' info:)
  [ "$corner" != 000000 ] && [ "$here" != "$corner" ] && { shown=yes; break; }
done
[ -n "$shown" ] || fail "the window did not show"
sleep 2

# The client area starts at (54, 92) on wine's desktop, below the title and
# the menu bar; the arrows sit at (15, 71), (15, 121) and (15, 171) in it,
# 50 x 28 each, the dictionary field at (10, 200), 300 x 20.
clientX=${CLIENT_X:-54} clientY=${CLIENT_Y:-92}
click() { xdotool mousemove $((clientX + $1)) $((clientY + $2)) click 1; }
import -window root "$out/1-start.png"
# The arrow pictures come from the program: green in each button.
for top in 71 121 171; do
  green=$(convert "$out/1-start.png" -crop "50x28+$((clientX + 15))+$((clientY + top))" +repage \
          -fx 'g > r + 0.15 && g > b + 0.15' -format '%[fx:round(100 * mean)]' info:)
  [ "$green" -ge 5 ] || fail "the arrow at $top shows no picture ($green% green)"
done

# Pasted: typed, a letter off the keyboard map now and then gets lost.
printf %s "$dictionary" | xclip -selection clipboard -quiet >/dev/null 2>&1 &
pids+=($!)
click 150 210; sleep 0.3
xdotool key --clearmodifiers End shift+Home; sleep 0.2
xdotool key --clearmodifiers ctrl+v; sleep 0.5

click 40 85
for _ in $(seq 60); do [ -s "$work/run/slowa.nsk" ] && break; sleep 0.5; done
sleep 1
click 40 135; sleep 2
import -window root "$out/2-question.png"
# Its default button is Yes.
xdotool key --clearmodifiers Return
for _ in $(seq 60); do [ -s "$work/run/slowa.sas" ] && break; sleep 0.5; done
sleep 1
click 40 185
for _ in $(seq 60); do [ -s "$work/run/$dictionary" ] && break; sleep 0.5; done
[ -s "$work/run/$dictionary" ] || fail "$dictionary was not written"
# Once more onto the file now there: the new one must replace it.
touch -d '2000-01-01' "$work/run/$dictionary"
sleep 1
click 40 185
for _ in $(seq 60); do [ "$(stat -c %Y "$work/run/$dictionary")" -gt 946684800 ] && break; sleep 0.5; done
[ "$(stat -c %Y "$work/run/$dictionary")" -gt 946684800 ] || fail "a second stage 3 did not replace $dictionary"
sleep 2
xdotool mousemove 900 700; sleep 1
import -window root "$out/3-converted.png"
# The About box, then the system's own open dialog of the first browse button.
xdotool key F1; sleep 2
import -window root "$out/4-about.png"
xdotool key --clearmodifiers Return; sleep 1
click 360 60; sleep 3
import -window root "$out/5-open-dialog.png"
xdotool key --clearmodifiers Escape; sleep 1

for file in slowa.nsk slowa.sas "$dictionary"; do
  [ -s "$work/run/$file" ] || fail "$file was not written"
done
"$linux_slo" convert "$work/run/slowa-win.txt" "$work/linux.slo" --graph "$work/linux.nsk" --order "$work/linux.sas" >/dev/null
cmp "$work/run/slowa.nsk" "$work/linux.nsk" || fail "the graph file differs from the Linux build's"
cmp "$work/run/slowa.sas" "$work/linux.sas" || fail "the order file differs from the Linux build's"
cmp "$work/run/$dictionary" "$work/linux.slo" || fail "the dictionary differs from the Linux build's"
echo "window-test: $dictionary ($(stat -c %s "$work/run/$dictionary") bytes) is the Linux build's; pictures in $out"
