#!/usr/bin/env bash
# Cross-builds for 64-bit Windows with mingw-w64, with what the presets
# cannot lay out themselves:
#   scripts/build-windows.sh [FOLDER] [CMAKE_ARGUMENTS...]
#     the windows preset: the core, slo.exe and the core tests into
#     build-windows/ (or FOLDER); the tests run under wine64, in a wine
#     prefix of the build folder's own: ctest --test-dir FOLDER
#   scripts/build-windows.sh --package [FOLDER] [CMAKE_ARGUMENTS...]
#     the windows-package preset: konwerter.exe and slo.exe alone into
#     build-windows-package/ (or FOLDER); WXMSW_PREFIX names the toolkit
#     (scripts/build-wxmsw.sh)
# GoogleTest is built for Windows from the sources Debian ships
# (/usr/src/googletest), once per build folder, and CLI11's headers are
# taken alone, without the rest of /usr/include.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
preset=windows
if [ "${1:-}" = --package ]; then preset=windows-package; shift; fi
folder=build-$preset
if [ $# -gt 0 ] && [[ $1 != -* ]]; then folder=$1; shift; fi
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
libraries=$folder/windows-libraries

if [ ! -f "$libraries/lib/cmake/CLI11/CLI11Config.cmake" ]; then
  mkdir -p "$libraries/include" "$libraries/lib/cmake/CLI11"
  cp -r /usr/include/CLI "$libraries/include/"
  cat > "$libraries/lib/cmake/CLI11/CLI11Config.cmake" <<'CONFIG'
# CLI11 is headers only.
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include")
CONFIG
fi

if [ "$preset" = windows-package ]; then
  cmake --preset "$preset" -B "$folder" -DCMAKE_FIND_ROOT_PATH="$libraries" "$@" >/dev/null
  cmake --build "$folder" --target konwerter slo
  exit 0
fi

if [ ! -f "$libraries/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B "$folder/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$libraries" -DBUILD_GMOCK=OFF >/dev/null
  cmake --build "$folder/googletest" >/dev/null
  cmake --install "$folder/googletest" >/dev/null
fi

# wine in a prefix of its own, made without questions (no Mono, no Gecko);
# ctest and the test discovery run every .exe through it. A new wine server
# stays for half a minute after the last program and first starts wine's own
# processes, away from the caller's output: they live as long as the server,
# and ctest would wait for them to close a test's output.
wine=$folder/run-under-wine
cat > "$wine" <<RUN
#!/bin/sh
export WINEPREFIX="$folder/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if wineserver -p30 2>/dev/null; then
  wine cmd /c exit < /dev/null > /dev/null 2>&1 || true
fi
exec wine "\$@"
RUN
chmod +x "$wine"
if [ ! -f "$folder/wine-prefix/system.reg" ]; then
  WINEPREFIX="$folder/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init >/dev/null 2>&1
  # No display: the null driver, so that wine reports no missing one.
  "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  WINEPREFIX="$folder/wine-prefix" wineserver --wait
fi

# slo.exe's files are compared with the Linux build's slo, where there is one.
linux=-DSLO_LINUX_SLO=
[ -x build/src/slo ] && linux=-DSLO_LINUX_SLO="$PWD/build/src/slo"
cmake --preset "$preset" -B "$folder" -DCMAKE_FIND_ROOT_PATH="$libraries" -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" \
      "$linux" "$@" >/dev/null
cmake --build "$folder"
