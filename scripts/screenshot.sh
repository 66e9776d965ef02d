#!/usr/bin/env bash
# Starts konwerter under Xvfb (with a small window manager, so that titles
# show), converts the sample list by clicking its three arrows as a user
# would, answers Yes to the stage-2 question, and saves a picture of the
# screen after each step, then an arrow's tooltip and the refusal of an
# output that is the input. Usage: scripts/screenshot.sh [BUILD_DIR] [OUT_DIR]
# KONWERTER=path runs another copy (an installed one); with LOCAL_PICTURES=no
# the working folder gets no graf/, so the program must find its own.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-out/screenshots}")
program=${KONWERTER:-$build/src/app/konwerter}
[ -x "$program" ] || { echo "screenshot: build konwerter first ($program)" >&2; exit 1; }
for tool in Xvfb twm xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing; run scripts/setup.sh" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$out" "$work/graf"
[ "${LOCAL_PICTURES:-yes}" = no ] || cp graf/icon1.ico graf/konw.jpg "$work/graf/"
cp data/slowa-win.txt "$work/"

exec 3<> "$work/display"
Xvfb -displayfd 3 -screen 0 640x640x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
export NO_AT_BRIDGE=1 LC_ALL=C.UTF-8

printf 'UsePPosition "on"\nRandomPlacement\nNoGrabServer\nDecorateTransients\n' > "$work/twmrc"
twm -f "$work/twmrc" >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

(cd "$work" && exec "$program") >"$work/konwerter.log" 2>&1 &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --class konwerter | head -n1)
[ -n "$window" ] || { echo "screenshot: the window did not show" >&2; cat "$work/konwerter.log" >&2; exit 1; }
sleep 1

# The client area starts below the menu bar; the arrows sit at (15, 71),
# (15, 121) and (15, 171) in it, 50 x 28 each.
X=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $NF}')
Y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $NF}')
menuBar=${MENU_BAR_HEIGHT:-25}
# This window manager cannot draw a UTF-8 title, so the title is read back instead.
echo "screenshot: window title: $(xprop -id "$window" _NET_WM_NAME | sed 's/^[^=]*= //')"
if xprop -id "$window" _NET_WM_ICON | grep -q 'Icon ('; then echo "screenshot: window icon set"; else echo "screenshot: no window icon"; fi
click() { xdotool mousemove $((X + $1)) $((Y + menuBar + $2)) click 1; }

import -window root "$out/1-start.png"
click 40 85; sleep 2
click 40 135; sleep 1
import -window root "$out/2-question.png"
xdotool key --clearmodifiers Return; sleep 3
click 40 185; sleep 3
import -window root "$out/3-converted.png"
xdotool key F1; sleep 1
import -window root "$out/4-about.png"
xdotool key Return; sleep 0.5
# The help menu open, its first item under the pointer: its help in the status bar.
xdotool mousemove $((X + 70)) $((Y + 12)) click 1; sleep 0.5
xdotool mousemove $((X + 90)) $((Y + 38)); sleep 0.5
import -window root "$out/5-menu.png"
xdotool key Escape; sleep 0.3
# The pointer resting on the second arrow: its tooltip names the stage.
xdotool mousemove $((X + 40)) $((Y + menuBar + 135)); sleep 0.3
xdotool mousemove $((X + 42)) $((Y + menuBar + 137)); sleep 2
import -window root "$out/6-tooltip.png"

for file in slowa.nsk slowa.sas slownik.slo; do
  [ -s "$work/$file" ] || { echo "screenshot: $file was not written" >&2; cat "$work/konwerter.log" >&2; exit 1; }
done
echo "screenshot: sample converted ($(stat -c %s "$work/slownik.slo") bytes); pictures in $out"
xdotool mousemove $((X + 200)) $((Y + menuBar + 300)); sleep 0.3
# The graph field naming the word list: the first arrow refuses, in the log
# and in an error dialog, before anything runs.
xdotool mousemove $((X + 150)) $((Y + menuBar + 110)) click --repeat 3 1; sleep 0.3
xdotool key --clearmodifiers ctrl+a; xdotool type --delay 20 slowa-win.txt; sleep 0.3
click 40 85; sleep 1.5
import -window root "$out/7-same-file.png"
xdotool key Return; sleep 0.3
