#!/usr/bin/env bash
# Configures and builds one of the presets of CMakePresets.json:
#   scripts/build.sh [PRESET] [FOLDER] [CMAKE_ARGUMENTS...]
# PRESET defaults to release (into build/); a FOLDER (anything not a preset
# nor starting with -) builds that preset there instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
preset=release
if [ $# -gt 0 ] && cmake --list-presets 2>/dev/null | grep -q "^  \"$1\""; then preset=$1; shift; fi
folder=()
if [ $# -gt 0 ] && [[ $1 != -* ]]; then folder=(-B "$1"); shift; fi
cmake --preset "$preset" "${folder[@]}" "$@" >/dev/null
if [ ${#folder[@]} -gt 0 ]; then
  cmake --build "${folder[1]}"
else
  cmake --build --preset "$preset"
fi
