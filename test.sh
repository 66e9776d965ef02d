#!/usr/bin/env bash
# Sets everything up, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))  # more at once can run a many-core machine out of memory
scripts/setup.sh
scripts/build.sh
ctest --test-dir build --output-on-failure -j"$jobs"
