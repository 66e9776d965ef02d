#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that both programs, the
# two pictures and the desktop entry land where the installed konwerter
# looks for them.
# Usage: check_install.sh BUILD_DIR SOURCE_DIR BINDIR PICTURES_DIR DATADIR
set -euo pipefail
build=$1 source=$2 bindir=$3 pictures=$4 datadir=$5
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
failed=0
check() { if ! "$@"; then echo "FAILED: $*" >&2; failed=1; fi; }
check test -x "$prefix/$bindir/slo"
check test -x "$prefix/$bindir/konwerter"
check cmp "$source/graf/icon1.ico" "$prefix/$pictures/icon1.ico"
check cmp "$source/graf/konw.jpg" "$prefix/$pictures/konw.jpg"
desktop="$prefix/$datadir/applications/konwerter.desktop"
check test -f "$desktop"
check grep -qx 'Exec=konwerter' "$desktop"
check grep -qx 'Icon=konwerter' "$desktop"
check test -f "$prefix/$datadir/icons/hicolor/48x48/apps/konwerter.png"
# The manual pages, the completion, the README, docs/ and the sample list.
check test -s "$prefix/$datadir/man/man1/slo.1.gz"
check test -s "$prefix/$datadir/man/man1/konwerter.1.gz"
check grep -q 'complete -F _slo slo' "$prefix/$datadir/bash-completion/completions/slo"
check cmp "$source/README.md" "$prefix/$datadir/doc/konwerter/README.md"
check diff -r "$source/docs" "$prefix/$datadir/doc/konwerter/docs"
check cmp "$source/data/slowa-win.txt" "$prefix/$datadir/doc/konwerter/slowa-win.txt"
if command -v desktop-file-validate >/dev/null; then check desktop-file-validate "$desktop"; fi
# The installed slo works from anywhere.
printf 'abc\nadc\n' > "$prefix/words.txt"
check "$prefix/$bindir/slo" convert "$prefix/words.txt" "$prefix/words.slo" >/dev/null
check test "$(stat -c %s "$prefix/words.slo")" -eq 35
[ "$failed" -eq 0 ] && echo "install layout: all present"
exit "$failed"
