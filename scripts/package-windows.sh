#!/usr/bin/env bash
# Builds the two Windows programs and packs them as
# dist/konwerter-<version>-win64.zip: konwerter.exe, slo.exe, graf/, the
# sample list, a short text on how to use it, the changelog and the licences
# of the program and of what it links, in one folder. Two runs on one commit
# give the same bytes; the zip's digest goes to dist/SHA256SUMS. On a fresh
# Debian machine (as root) it installs what it needs and builds wxWidgets for
# Windows first when no cached build is there (scripts/build-wxmsw.sh;
# several minutes). Prints the zip's path. BUILD_DIR sets the build folder
# (build-windows-package); SLO_CONTACT_EMAIL, SLO_PROJECT_PAGE and
# SLO_COPYRIGHT who publishes it (scripts/packages.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
source scripts/packages.sh
build=${BUILD_DIR:-build-windows-package}
host=x86_64-w64-mingw32

log() { echo "package-windows: $*" >&2; }

scripts/setup.sh zip g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wx3.2-i18n >&2
prefix=$(scripts/build-wxmsw.sh)
version=$(sed -n 's/^project([^)]* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { log "no version in CMakeLists.txt"; exit 1; }

WXMSW_PREFIX=$prefix scripts/build-windows.sh --package "$build" "${publisher_settings[@]}" >&2

name=konwerter-$version-win64
stage=$build/package/$name
rm -rf "$build/package"
mkdir -p "$stage/graf" "$stage/licences"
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
# Notepad of any age reads them: UTF-8 with a byte order mark, CRLF line ends.
notepad() { { printf '\xef\xbb\xbf'; sed 's/$/\r/' "$1"; } >"$2"; }
notepad packaging/windows/CZYTAJ.txt "$stage/CZYTAJ.txt"
notepad "$build/changelog" "$stage/CHANGELOG.txt"
notepad "$build/licence.txt" "$stage/licences/konwerter.txt"
cp -r "$prefix/share/licences/." "$stage/licences/"
warn_placeholders package-windows "$stage"

# The same bytes from every run: fixed modes and times, entries in one order.
find "$build/package" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
find "$build/package" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
mkdir -p dist
zip_path=$PWD/dist/$name.zip
rm -f "$zip_path"
(cd "$build/package" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -@ "$zip_path")
record_digests "dist/$name.zip"
log "$(du -h "$zip_path" | cut -f1) $zip_path"
echo "$zip_path"
