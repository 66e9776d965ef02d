#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UBSan; the
# fuzz preset, into build-fuzz/) and runs each for SECONDS (default 60), as many at a time as
# there are cores, from the seed corpus in fuzz/corpus/. New inputs go to a
# folder that is thrown away; a crash, a failed check, a leak or a hang of
# more than 20 s fails the run, and the input is kept in build-fuzz/findings/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(stage1 graph_file order_file dictionary_file)

scripts/setup.sh clang libclang-rt-14-dev
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null

findings=build-fuzz/findings
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_target() {
  local target=$1
  mkdir -p "$work/$target"
  if build-fuzz/fuzz/fuzz_"$target" "$work/$target" "fuzz/corpus/$target" \
       -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=4096 \
       -artifact_prefix="$findings/$target-" -print_final_stats=1 >"$work/$target.log" 2>&1; then
    echo "fuzz $target: passed, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$') inputs in ${seconds} s"
  else
    echo "fuzz $target: FAILED" >&2
    grep -v '^#' "$work/$target.log" | tail -60 >&2
    return 1
  fi
}

failed=0
pids=()
for target in "${targets[@]}"; do
  run_target "$target" & pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit $failed
