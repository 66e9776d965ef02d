#!/usr/bin/env bash
# A word list dragged from another window and dropped on konwerter's first
# field through the system's drag and drop (XDND on a virtual display); the
# first arrow then reads that list. The working folder holds no list of the
# field's first name, so only the dropped path can give a graph file.
# Usage: real_drop_test.sh KONWERTER DRAG_SOURCE SOURCE_DIR
set -euo pipefail
konwerter=$1 source=$2 tree=$3
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/run/graf" "$work/lists"
cp "$tree/graf/icon1.ico" "$tree/graf/konw.jpg" "$work/run/graf/"
printf 'kot\nkotek\n' > "$work/lists/moja lista.txt"

exec 3<> "$work/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")" NO_AT_BRIDGE=1 LC_ALL=C.UTF-8

(cd "$work/run" && exec "$konwerter") >"$work/konwerter.log" 2>&1 &
pids+=($!)
"$source" "$work/lists/moja lista.txt" >"$work/source.log" 2>&1 &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --class konwerter | head -n1)
from=$(timeout 20 xdotool search --sync --onlyvisible --name "drag source" | head -n1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"; windowX=$X windowY=$Y
eval "$(xdotool getwindowgeometry --shell "$from")"; fromX=$X fromY=$Y
menuBar=25

# Press in the source, move in steps (as a hand does) onto the first field, let go.
xdotool mousemove $((fromX + 50)) $((fromY + 50)) mousedown 1
sleep 0.5
for step in $(seq 10); do xdotool mousemove_relative -- -$((step * 5)) 5; sleep 0.05; done
xdotool mousemove $((windowX + 150)) $((windowY + menuBar + 60)); sleep 0.3
xdotool mousemove $((windowX + 152)) $((windowY + menuBar + 60)); sleep 0.3
xdotool mouseup 1
sleep 1
xdotool mousemove $((windowX + 40)) $((windowY + menuBar + 85)) click 1
for _ in $(seq 50); do [ -s "$work/run/slowa.nsk" ] && break; sleep 0.1; done

# kot and kotek: the nodes k o t e k and node 0, 10 bytes each.
if [ "$(stat -c %s "$work/run/slowa.nsk" 2>/dev/null)" != 60 ]; then
  echo "FAILED: the dropped list gave no graph file of its words" >&2
  cat "$work/source.log" "$work/konwerter.log" >&2
  ls -l "$work/run" >&2
  exit 1
fi
echo "real drop: the dropped list went through stage 1"
