#!/usr/bin/env bash
# Wall time and peak memory, in one run and on the same words, of the three
# stages (each its own process through its files), slo convert, slo convert
# --minimal, marisa-build, and sort + dawgdic-build (sorting included, since
# slo takes the list unsorted): Debian's Polish list cut to words of at most
# 15 bytes, so that every tool stores the same set, and lists two and four
# times larger made from it for the scaling of convert and --minimal. Every
# command runs RUNS times (default 5), the commands taking turns, and the
# median is printed, with the goals beside the figures as ratios of this run.
# The commands run on the processors CPUS (default 0,1: two cores, as on the
# test machine; CPUS=all for no pinning); SLO names another slo to measure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh wpolish marisa dawgdic-tools time
runs=${RUNS:-5}
cpus=${CPUS:-0,1}
# SLO names another build of slo to measure; otherwise one is built in a
# folder of its own, so that the main build keeps its window.
slo=${SLO:-$PWD/build-bench/src/slo}
if [ -z "${SLO:-}" ]; then
  source scripts/jobs.sh
  cmake --preset bench >/dev/null
  cmake --build --preset bench >/dev/null
fi
slo=$(realpath "$slo")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

pin=()
[ "$cpus" = all ] || pin=(taskset -c "$cpus")

iconv -f UTF-8 -t WINDOWS-1250 /usr/share/dict/polish | LC_ALL=C awk 'length($0) <= 15' > list1.txt
for growth in 2 4; do
  LC_ALL=C awk -v GROWTH="$growth" -f "$OLDPWD/bench/grow_list.awk" list1.txt list1.txt > "list$growth.txt"
done

# name -> command; every command is timed once per round, in this order.
names=() commands=()
add() { names+=("$1"); commands+=("$2"); }
add stage1 "$slo stage1 list1.txt slowa.nsk"
add stage2 "$slo stage2 slowa.nsk slowa.sas"
add stage3 "$slo stage3 slowa.nsk slowa.sas stages.slo"
add convert "$slo convert list1.txt convert.slo"
add minimal "$slo convert list1.txt minimal.slo --minimal"
add marisa "marisa-build -o list1.marisa list1.txt"
add sort "env LC_ALL=C sort -u -o sorted.txt list1.txt"
add dawgdic "dawgdic-build sorted.txt list1.dawg"
for growth in 2 4; do
  add "convert$growth" "$slo convert list$growth.txt convert$growth.slo"
  add "minimal$growth" "$slo convert list$growth.txt minimal$growth.slo --minimal"
done

: > times
for round in $(seq 0 "$runs"); do  # round 0 warms the caches and is not counted
  for at in "${!names[@]}"; do
    sync
    # shellcheck disable=SC2086  # the command is split into its words
    if ! /usr/bin/time -f "%e %M" -o time.txt "${pin[@]}" ${commands[$at]} >out.txt 2>&1; then
      cat out.txt >&2
      echo "bench: ${names[$at]} failed" >&2
      exit 1
    fi
    [ "$round" -eq 0 ] || echo "${names[$at]} $round $(cat time.txt)" >> times
  done
done

cmp -s stages.slo convert.slo || { echo "bench: slo convert and the three stages wrote different dictionaries" >&2; exit 1; }
for growth in 1 2 4; do
  suffix=${growth#1}
  "$slo" check "list$growth.txt" "minimal$suffix.slo" >/dev/null ||
    { echo "bench: the minimal dictionary of list$growth.txt fails slo check" >&2; exit 1; }
done

# median wall seconds / peak KB of a name (the median of the per-round sum
# for several names)
median() {
  awk -v names=" $* " 'index(names, " " $1 " ") { wall[$2] += $3; if ($4 > peak[$2]) peak[$2] = $4 }
    END { for (r in wall) print wall[r], peak[r] }' times |
    sort -n | awk '{ wall[NR] = $1; peak[NR] = $2 } END { m = int((NR + 1) / 2); print wall[m], peak[m] }'
}
wall() { median "$@" | cut -d' ' -f1; }
peak() { median "$@" | cut -d' ' -f2; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
records() { echo $(( $(stat -c %s "$1") / 5 )); }

printf 'lists (words of at most 15 bytes): 1x %s words, 2x %s, 4x %s; %s counted runs each' \
  "$(wc -l < list1.txt)" "$(wc -l < list2.txt)" "$(wc -l < list4.txt)" "$runs"
[ "$cpus" = all ] && echo ", no pinning" || echo ", on processors $cpus"
printf '%-26s %8s %9s\n' "" "wall s" "peak MB"
row() { printf '%-26s %8s %9d\n' "$1" "$(wall "${@:2}")" "$(( $(peak "${@:2}") / 1024 ))"; }
row "slo stage1" stage1
row "slo stage2" stage2
row "slo stage3" stage3
row "three stages as processes" stage1 stage2 stage3
row "slo convert" convert
row "slo convert --minimal" minimal
row "marisa-build" marisa
row "sort -u" sort
row "dawgdic-build" dawgdic
row "sort + dawgdic-build" sort dawgdic
row "slo convert, 2x list" convert2
row "slo convert, 4x list" convert4
row "slo convert --minimal, 2x" minimal2
row "slo convert --minimal, 4x" minimal4
printf 'records: three stages %d (2x %d, 4x %d); --minimal %d (2x %d, 4x %d)\n' \
  "$(records stages.slo)" "$(records convert2.slo)" "$(records convert4.slo)" \
  "$(records minimal.slo)" "$(records minimal2.slo)" "$(records minimal4.slo)"

goal() {  # text, figure, comparison, bound
  local met=no
  awk -v f="$2" -v b="$4" "BEGIN { exit !(f $3 b) }" && met=yes
  printf '%-52s %8s  goal %s %-5s met: %s\n' "$1" "$2" "$3" "$4" "$met"
}
goal "slo convert / (sort + dawgdic-build)" "$(ratio "$(wall convert)" "$(wall sort dawgdic)")" "<=" 0.6
goal "three stages / marisa-build" "$(ratio "$(wall stage1 stage2 stage3)" "$(wall marisa)")" "<=" 0.5
goal "slo convert, 4x list / 1x list" "$(ratio "$(wall convert4)" "$(wall convert)")" "<=" 4.5
goal "slo convert peak MB" "$(( $(peak convert) / 1024 ))" "<" 350
printf '%-52s %8s\n' "slo convert --minimal, 4x list / 1x list" "$(ratio "$(wall minimal4)" "$(wall minimal)")"
