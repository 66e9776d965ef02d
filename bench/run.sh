#!/usr/bin/env bash
# Wall time and peak memory, in one run and on the same words, of the three
# stages (each its own process through its files), slo convert, slo convert
# --minimal, marisa-build, sort + dawgdic-build (sorting included, since slo
# takes the list unsorted) and an fst set builder given the words sorted (the
# sort not counted): Debian's Polish list cut to words of at most 15 bytes,
# so that every tool stores the same set, lists two and four times larger
# made from it for the scaling of convert and --minimal, and a list of random
# words that needs a little more than the 2,000,000 records a dictionary
# allows, for how soon it is refused. Every command runs RUNS times (default
# 5), the commands taking turns, and the median is printed, with each goal
# met or not beside its figure as a ratio of this run.
# The commands run on the processors CPUS (default 0,1: two cores, as on the
# test machine; CPUS=all for no pinning), convert once more on CPUS1 (default
# the first of CPUS) and on CPUS4 (default 0-3) for the gain of more cores;
# SLO names another slo to measure.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(wpolish marisa dawgdic-tools time librust-fst-dev)
command -v cargo >/dev/null || packages+=(cargo)
scripts/setup.sh "${packages[@]}"
runs=${RUNS:-5}
cpus=${CPUS:-0,1}
cpus1=${CPUS1:-$(echo "$cpus" | sed 's/^all$/0/; s/[,-].*//')}
cpus4=${CPUS4:-0-3}
# SLO names another build of slo to measure; otherwise one is built in a
# folder of its own, so that the main build keeps its window.
slo=${SLO:-$PWD/build-bench/src/slo}
if [ -z "${SLO:-}" ]; then
  source scripts/jobs.sh
  cmake --preset bench >/dev/null
  cmake --build --preset bench >/dev/null
fi
slo=$(realpath "$slo")
# The fst builder, from Debian's crate sources only: cargo reads the
# settings of bench/fst_build/.cargo from the folder it runs in.
(cd bench/fst_build && CARGO_TARGET_DIR=$OLDPWD/build-bench/fst cargo build --quiet --release)
fst=$PWD/build-bench/fst/release/fst_build
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

load=$(cut -d' ' -f1-3 /proc/loadavg)
pin=()
[ "$cpus" = all ] || pin=(taskset -c "$cpus")

iconv -f UTF-8 -t WINDOWS-1250 /usr/share/dict/polish | LC_ALL=C awk 'length($0) <= 15' > list1.txt
for growth in 2 4; do
  LC_ALL=C awk -v GROWTH="$growth" -f "$OLDPWD/bench/grow_list.awk" list1.txt list1.txt > "list$growth.txt"
done
LC_ALL=C sort -u list1.txt > presorted.txt
# Random words of 15 letters share little: about 9.7 records each for the
# three stages' layout, 9.1 for --minimal, so that this many need a little
# more than 2,000,000 in both.
LC_ALL=C awk -v WORDS=222000 -f "$OLDPWD/bench/random_words.awk" > over.txt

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
add fst "$fst presorted.txt list1.fst"
add convert1core "taskset -c $cpus1 $slo convert list1.txt convert1core.slo"
add convert4cores "taskset -c $cpus4 $slo convert list1.txt convert4cores.slo"
add refused "$slo convert over.txt refused.slo"
add refusedMinimal "$slo convert over.txt refusedMinimal.slo --minimal"
for growth in 2 4; do
  add "convert$growth" "$slo convert list$growth.txt convert$growth.slo"
  add "minimal$growth" "$slo convert list$growth.txt minimal$growth.slo --minimal"
done

: > times
for round in $(seq 0 "$runs"); do  # round 0 warms the caches and is not counted
  for at in "${!names[@]}"; do
    sync
    status=0
    # shellcheck disable=SC2086  # the command is split into its words
    /usr/bin/time -f "%e %M" -o time.txt "${pin[@]}" ${commands[$at]} >out.txt 2>&1 || status=$?
    case ${names[$at]} in
      refused) refusal="ZA DUZO WEZLOW" ;;
      refusedMinimal) refusal="slo: the minimal layout needs at least " ;;
      *) refusal= ;;
    esac
    if [ -n "$refusal" ]; then
      if [ "$status" -ne 1 ] || ! grep -aq "$refusal" out.txt || [ -e "${names[$at]}.slo" ]; then
        tail -5 out.txt >&2
        echo "bench: ${names[$at]} was not refused with \"$refusal\"" >&2
        exit 1
      fi
      # /usr/bin/time says how the command exited before its figures.
      sed -i '$!d' time.txt
    elif [ "$status" -ne 0 ]; then
      cat out.txt >&2
      echo "bench: ${names[$at]} failed" >&2
      exit 1
    fi
    [ "$round" -eq 0 ] || echo "${names[$at]} $round $(cat time.txt)" >> times
  done
done

cmp -s stages.slo convert.slo || { echo "bench: slo convert and the three stages wrote different dictionaries" >&2; exit 1; }
for cores in 1core 4cores; do
  cmp -s convert.slo "convert$cores.slo" || { echo "bench: slo convert on $cores wrote another dictionary" >&2; exit 1; }
done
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

printf 'lists (words of at most 15 bytes): 1x %s words, 2x %s, 4x %s, over the limit %s; %s counted runs each' \
  "$(wc -l < list1.txt)" "$(wc -l < list2.txt)" "$(wc -l < list4.txt)" "$(wc -l < over.txt)" "$runs"
[ "$cpus" = all ] && echo ", no pinning" || echo ", on processors $cpus"
echo "load average before: $load"
printf '%-34s %8s %9s\n' "" "wall s" "peak MB"
row() { printf '%-34s %8s %9d\n' "$1" "$(wall "${@:2}")" "$(( $(peak "${@:2}") / 1024 ))"; }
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
row "fst SetBuilder, sorted words" fst
row "slo convert, 1 core" convert1core
row "slo convert, 4 cores" convert4cores
row "refused: three stages' layout" refused
row "refused: --minimal" refusedMinimal
row "slo convert, 2x list" convert2
row "slo convert, 4x list" convert4
row "slo convert --minimal, 2x" minimal2
row "slo convert --minimal, 4x" minimal4
printf 'records: three stages %d (2x %d, 4x %d); --minimal %d (2x %d, 4x %d)\n' \
  "$(records stages.slo)" "$(records convert2.slo)" "$(records convert4.slo)" \
  "$(records minimal.slo)" "$(records minimal2.slo)" "$(records minimal4.slo)"

goal() {  # text, figure, comparison, bound
  local met="not met"
  awk -v f="$2" -v b="$4" "BEGIN { exit !(f $3 b) }" && met=met
  printf '%-52s %8s  goal %s %-5s %s\n' "$1" "$2" "$3" "$4" "$met"
}
goal "1. slo convert / fst SetBuilder" "$(ratio "$(wall convert)" "$(wall fst)")" "<=" 0.85
goal "1. slo convert / (sort + dawgdic-build)" "$(ratio "$(wall convert)" "$(wall sort dawgdic)")" "<=" 0.45
goal "2. slo convert peak MB" "$(( $(peak convert) / 1024 ))" "<=" 150
goal "2. slo convert, 4x list, peak MB" "$(( $(peak convert4) / 1024 ))" "<=" 400
goal "3. slo convert, 4 cores / 1 core" "$(ratio "$(wall convert4cores)" "$(wall convert1core)")" "<=" 0.6
goal "4. refused by the three stages' layout / convert" "$(ratio "$(wall refused)" "$(wall convert)")" "<=" 1
goal "4. refused by --minimal / convert" "$(ratio "$(wall refusedMinimal)" "$(wall convert)")" "<=" 1
goal "5. slo convert --minimal / slo convert" "$(ratio "$(wall minimal)" "$(wall convert)")" "<=" 1.1
goal "three stages / marisa-build" "$(ratio "$(wall stage1 stage2 stage3)" "$(wall marisa)")" "<=" 0.5
goal "slo convert, 4x list / 1x list" "$(ratio "$(wall convert4)" "$(wall convert)")" "<=" 4.5
printf '%-52s %8s\n' "slo convert --minimal, 4x list / 1x list" "$(ratio "$(wall minimal4)" "$(wall minimal)")"
