#!/usr/bin/env bash
# Wall time and peak memory of the three stages on Debian's full Polish list,
# each stage as its own process through its files, beside marisa-build on the
# same list in the same run. Best of $RUNS runs (default 3) for each.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh wpolish marisa time
# A folder of its own, so that the main build keeps its window.
scripts/build.sh build-bench -DSLO_BUILD_GUI=OFF >/dev/null

runs=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
list=$work/polish-win.txt
iconv -f UTF-8 -t WINDOWS-1250 /usr/share/dict/polish > "$list"
slo=build-bench/src/slo

# best wall seconds and peak KB of a command over $runs runs
measure() {
  local best_time="" best_memory=""
  for _ in $(seq "$runs"); do
    sync
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || { cat "$work/stderr" >&2; exit 1; }
    read -r seconds memory < "$work/time"
    if [ -z "$best_time" ] || awk "BEGIN{exit !($seconds < $best_time)}"; then best_time=$seconds; fi
    if [ -z "$best_memory" ] || [ "$memory" -gt "$best_memory" ]; then best_memory=$memory; fi
  done
  echo "$best_time $best_memory"
}

printf 'list: %s lines, %s bytes\n' "$(wc -l < "$list")" "$(stat -c %s "$list")"
read -r marisa_time marisa_memory < <(measure marisa-build -o "$work/polish.marisa" "$list")
read -r s1_time s1_memory < <(measure "$slo" stage1 "$list" "$work/slowa.nsk")
read -r s2_time s2_memory < <(measure "$slo" stage2 "$work/slowa.nsk" "$work/slowa.sas")
read -r s3_time s3_memory < <(measure "$slo" stage3 "$work/slowa.nsk" "$work/slowa.sas" "$work/slownik.slo")
total=$(awk "BEGIN{print $s1_time + $s2_time + $s3_time}")
records=$(( $(stat -c %s "$work/slownik.slo") / 5 ))

row() { printf '%-22s %8s s %8d MB %8s\n' "$1" "$2" "$(( $3 / 1024 ))" "$4"; }
ratio() { awk "BEGIN{printf \"%.2f\", $1 / $marisa_time}"; }
printf '%-22s %10s %11s %8s\n' "" "wall" "peak" "ratio"
row "marisa-build" "$marisa_time" "$marisa_memory" "1.00"
row "slo stage1" "$s1_time" "$s1_memory" "$(ratio "$s1_time")"
row "slo stage2" "$s2_time" "$s2_memory" "$(ratio "$s2_time")"
row "slo stage3" "$s3_time" "$s3_memory" "$(ratio "$s3_time")"
printf '%-22s %8s s %11s %8s\n' "slo stages 1-3" "$total" "" "$(ratio "$total")"
printf 'dictionary: %d records (%d bytes)\n' "$records" "$(stat -c %s "$work/slownik.slo")"

# The minimal layout in place of stages 2 and 3: one convert (stage 1 included)
# beside the three stages, and its size beside theirs; it must pass the check.
read -r min_time min_memory < <(measure "$slo" convert "$list" "$work/minimal.slo" --minimal)
"$slo" check "$list" "$work/minimal.slo" >/dev/null || { echo "bench: the minimal dictionary fails slo check" >&2; exit 1; }
row "slo convert --minimal" "$min_time" "$min_memory" "$(ratio "$min_time")"
printf 'minimal dictionary: %d records (%d bytes), %s of the three stages'"'"' records\n' \
  "$(( $(stat -c %s "$work/minimal.slo") / 5 ))" "$(stat -c %s "$work/minimal.slo")" \
  "$(awk "BEGIN{printf \"%.1f%%\", 100 * $(stat -c %s "$work/minimal.slo") / $(stat -c %s "$work/slownik.slo")}")"
