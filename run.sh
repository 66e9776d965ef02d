#!/usr/bin/env bash
# Sets everything up, converts the shipped sample list to a dictionary and,
# when a display is there, starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh
mkdir -p out
build/src/slo convert data/slowa-win.txt out/slownik.slo
echo "Dictionary written: out/slownik.slo ($(stat -c %s out/slownik.slo) bytes)"
if [ -n "${DISPLAY:-}" ] && [ -x build/src/app/konwerter ]; then
  cp data/slowa-win.txt out/slowa-win.txt
  mkdir -p out/graf && cp graf/* out/graf/
  cd out && exec ../build/src/app/konwerter
fi
