#!/usr/bin/env bash
# Sets everything up, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/jobs.sh
scripts/setup.sh
scripts/build.sh
ctest --preset release
