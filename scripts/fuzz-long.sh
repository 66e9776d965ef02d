#!/usr/bin/env bash
# A longer fuzz run than CI's: every target for SECONDS (default 1800), as
# many at a time as there are cores. Whatever it finds is kept in
# build-fuzz/findings/; make each finding a case in tests/fuzz_findings/.
#   scripts/fuzz-long.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-1800}
shift || true
exec scripts/fuzz.sh "$seconds" "$@"
