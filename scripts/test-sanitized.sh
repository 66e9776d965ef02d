#!/usr/bin/env bash
# Builds everything but the desktop program with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-sanitized/ (or the folder given as
# $1) and runs every test there. Any report of either fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))  # more at once can run a many-core machine out of memory
folder=${1:-build-sanitized}
scripts/setup.sh
scripts/build.sh "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSLO_SANITIZE=ON -DSLO_BUILD_GUI=OFF
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$folder" --output-on-failure -j"$jobs"
