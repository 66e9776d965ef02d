#!/usr/bin/env bash
# Cross-builds the core, slo.exe and the core tests for 64-bit Windows with
# mingw-w64 into build-windows/ (or the folder given as $1, with any further
# arguments passed to cmake). GoogleTest is built for Windows from the
# sources Debian ships (/usr/src/googletest), once per build folder, and
# CLI11's headers are taken alone, without the rest of /usr/include.
# The tests run under wine64, in a wine prefix of the build folder's own:
#   ctest --test-dir build-windows
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build-windows}
shift || true
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
libraries=$folder/windows-libraries

if [ ! -f "$libraries/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B "$folder/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$libraries" -DBUILD_GMOCK=OFF >/dev/null
  cmake --build "$folder/googletest" -j"$jobs" >/dev/null
  cmake --install "$folder/googletest" >/dev/null
fi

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

# wine in a prefix of its own, made without questions (no Mono, no Gecko);
# ctest and the test discovery run every .exe through it.
wine=$folder/run-under-wine
cat > "$wine" <<RUN
#!/bin/sh
export WINEPREFIX="$folder/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "\$@"
RUN
chmod +x "$wine"
if [ ! -f "$folder/wine-prefix/system.reg" ]; then
  WINEPREFIX="$folder/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init >/dev/null 2>&1
  WINEPREFIX="$folder/wine-prefix" wineserver --wait
fi

cmake -S . -B "$folder" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_FIND_ROOT_PATH="$libraries" -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" -DSLO_BUILD_GUI=OFF "$@" >/dev/null
cmake --build "$folder" -j"$jobs"
