#!/usr/bin/env bash
# Builds the Windows program and packs it as dist/konwerter-<version>-win64.zip:
# konwerter.exe, slo.exe, graf/, the sample list and a short text on how to
# use it, in one folder. On a fresh Debian machine (as root) it installs what
# it needs and builds wxWidgets for Windows first when no cached build is
# there (scripts/build-wxmsw.sh; several minutes).
# Prints the zip's path. BUILD_DIR sets the build folder (build-windows-package).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-windows-package}
host=x86_64-w64-mingw32

log() { echo "package-windows: $*" >&2; }

scripts/setup.sh zip g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest wine64 wx3.2-i18n >&2
prefix=$(scripts/build-wxmsw.sh)
version=$(sed -n 's/^project([^)]* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { log "no version in CMakeLists.txt"; exit 1; }

scripts/build-windows.sh "$build" -DSLO_BUILD_GUI=ON -DwxWidgets_CONFIG_EXECUTABLE="$prefix/bin/wx-config" \
    -DwxWidgets_USE_STATIC=ON >&2

name=konwerter-$version-win64
stage=$build/package/$name
rm -rf "$build/package"
mkdir -p "$stage/graf"
for program in konwerter slo; do
  "$host-strip" -o "$stage/$program.exe" "$(find "$build/src" -name "$program.exe" -print -quit)"
  # Only the system's own DLLs: anything else would be missing on the user's machine.
  foreign=$("$host-objdump" -p "$stage/$program.exe" | sed -n 's/^\s*DLL Name: //p' \
            | grep -viE '^(kernel32|user32|gdi32|comdlg32|comctl32|shell32|shlwapi|ole32|oleaut32|advapi32|uuid|version|uxtheme|oleacc|rpcrt4|ws2_32|winmm|imm32|msimg32|gdiplus|dwmapi|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]*)\.dll$|^winspool\.drv$' || true)
  [ -z "$foreign" ] || { log "$program.exe needs DLLs that Windows does not have: $foreign"; exit 1; }
done
cp graf/icon1.ico graf/konw.jpg "$stage/graf/"
cp data/slowa-win.txt "$stage/"
# The toolkit's own texts in Polish: its catalog, where the window looks for it.
mkdir -p "$stage/locale/pl/LC_MESSAGES"
cp /usr/share/locale/pl/LC_MESSAGES/wxstd-3.2.mo "$stage/locale/pl/LC_MESSAGES/"
# Notepad of any age reads it: UTF-8 with a byte order mark, CRLF line ends.
{ printf '\xef\xbb\xbf'; sed 's/$/\r/' packaging/windows/CZYTAJ.txt; } >"$stage/CZYTAJ.txt"

mkdir -p dist
zip_path=$PWD/dist/$name.zip
rm -f "$zip_path"
(cd "$build/package" && zip -q -X -r "$zip_path" "$name")
log "$(du -h "$zip_path" | cut -f1) $zip_path"
echo "$zip_path"
