#!/usr/bin/env bash
# Builds everything but the desktop program with AddressSanitizer and
# UndefinedBehaviorSanitizer (the sanitized preset, into build-sanitized/)
# and runs every test there; then the tests of two conversions at once and
# of a list split on several threads under ThreadSanitizer (the threads
# preset, into build-threads/). Any report of a
# sanitizer fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
scripts/setup.sh
scripts/build.sh sanitized
ctest --preset sanitized
scripts/build.sh threads
ctest --preset threads
