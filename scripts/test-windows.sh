#!/usr/bin/env bash
# The Windows program's tests, on Linux: installs mingw-w64, wine and the
# Polish list when missing, builds the Linux slo that slo.exe is compared
# with, cross-builds slo.exe and the core tests into build-windows/ (or $1),
# and runs them all under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
folder=${1:-build-windows}
scripts/setup.sh g++-mingw-w64-x86-64-posix wine wine64 wpolish
if [ ! -x build/src/slo ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target slo
fi
scripts/build-windows.sh "$folder" -DSLO_LINUX_SLO="$PWD/build/src/slo"
# A test that wine itself let down (its server gone from under a starting
# program, seen once in some hundred runs) gets a second run (as the windows
# test preset gives it); a fault of the program fails both.
ctest --test-dir "$folder" --output-on-failure --repeat until-pass:2
