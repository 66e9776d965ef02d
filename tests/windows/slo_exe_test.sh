#!/usr/bin/env bash
# slo.exe under wine against the Linux build's slo: the same files and the
# same output, byte for byte.
#   slo_exe_test.sh CASE WINE SLO_EXE LINUX_SLO
# CASE: commands (every command on the sample list), full-list (Debian's
# Polish list; skipped, exit 77, without wpolish), file-names (Polish names,
# a second conversion over the same .slo, long paths, backslashes),
# windows-names (a Polish name under a narrow code page, names Windows
# cannot hold, a file another program holds), console (what a console
# shows, slo.exe alone in its console), bad-inputs (scripts/bad-inputs.sh's
# rows that make sense on Windows).
#   slo_exe_test.sh CASE WINE SLO_EXE LINUX_SLO [HOLD_FILE_EXE]
set -euo pipefail
case=${1:?case}
wine=${2:?wine}
exe=$(realpath "${3:?slo.exe}")
linux=$(realpath "${4:?the Linux slo}")
hold=${5:+$(realpath "$5")}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
sample=$source_dir/data/slowa-win.txt

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# slo.exe through wine, without wine's own reports on standard error (its
# helper processes, started by the first program in a while, say that they
# find no display).
printf '%s\n' '#!/bin/sh' 'errors=$(mktemp)' 'status=0' \
  "\"$wine\" \"$exe\" \"\$@\" 2> \"\$errors\" || status=\$?" \
  'grep -avE "^[0-9a-f]{4}:(err|fixme|warn):" "$errors" >&2' 'rm -f "$errors"' 'exit $status' > slo-under-wine
chmod +x slo-under-wine
slo=$work/slo-under-wine

failed=0
fail() {
  echo "FAILED: $*" >&2
  failed=1
}
# The log without its timings, which differ from run to run.
timeless() { sed -E 's/ (w|in) [0-9]+ (sekund|seconds)/ \1 … \2/g' "$@"; }

# run NAME ARGS...: the command through both programs, in folders win/ and
# lin/ that start as copies of in/; their outputs, exit statuses and every
# file made must agree.
run() {
  local name=$1
  shift
  rm -rf win lin
  cp -r in win
  cp -r in lin
  local winStatus=0 linStatus=0
  (cd win && "$slo" "$@" > ../win.out 2> ../win.err) || winStatus=$?
  (cd lin && "$linux" "$@" > ../lin.out 2> ../lin.err) || linStatus=$?
  [ "$winStatus" = "$linStatus" ] || fail "$name: exit $winStatus under wine, $linStatus on Linux"
  cmp -s <(timeless win.out) <(timeless lin.out) || { fail "$name: standard output differs"; diff <(timeless win.out) <(timeless lin.out) | head -5 >&2 || true; }
  cmp -s win.err lin.err || { fail "$name: standard error differs"; diff win.err lin.err | head -5 >&2 || true; }
  diff -r win lin > /dev/null || fail "$name: the files differ: $(diff -rq win lin | head -3 | tr '\n' ' ')"
}

case $case in
  commands)
    mkdir in
    cp "$sample" in/slowa-win.txt
    "$linux" convert in/slowa-win.txt in/wzor.slo --graph in/wzor.nsk --order in/wzor.sas > /dev/null
    iconv -f windows-1250 -t utf-8 in/slowa-win.txt > in/slowa-utf8.txt
    run stage1 stage1 slowa-win.txt slowa.nsk
    run stage2 stage2 wzor.nsk slowa.sas
    run stage3 stage3 wzor.nsk wzor.sas slownik.slo
    run convert convert slowa-win.txt slownik.slo
    run convert-kept convert slowa-win.txt slownik.slo --graph slowa.nsk --order slowa.sas
    run convert-utf8 convert slowa-utf8.txt slownik.slo --encoding utf-8 --max-length 7 --skip-unplayable
    run convert-minimal convert slowa-win.txt slownik.slo --minimal
    run words words wzor.slo
    run words-utf8 words wzor.slo --encoding utf-8
    run check check slowa-win.txt wzor.slo
    run check-other check slowa-utf8.txt wzor.slo --encoding utf-8 --max-length 5
    run info info wzor.slo
    run find find wzor.slo 'ko?'
    run usage convert slowa-win.txt
    run help --help
    # Windows-style options are not options: /x is a path.
    run slash-path stage1 /brak/slowa.txt slowa.nsk
    ;;

  full-list)
    if [ ! -f /usr/share/dict/polish ]; then echo "no /usr/share/dict/polish (wpolish); not run"; exit 77; fi
    mkdir in
    iconv -f utf-8 -t windows-1250 /usr/share/dict/polish > in/polish-win.txt
    run full-list convert polish-win.txt polish.slo
    # The same bytes from the UTF-8 list, converted by the built-in table.
    "$slo" convert /usr/share/dict/polish utf8.slo --encoding utf-8 > /dev/null
    cmp utf8.slo lin/polish.slo || fail "the UTF-8 list gives another dictionary"
    ;;

  file-names)
    mkdir -p "Słowniki gry"
    cp "$sample" "Słowniki gry/słowa.txt"
    head -n 100 "$sample" > "Słowniki gry/krótka lista.txt"
    "$linux" convert "$sample" wzor.slo > /dev/null
    "$linux" convert "Słowniki gry/krótka lista.txt" krotki.slo > /dev/null
    "$slo" convert "Słowniki gry/słowa.txt" "Słowniki gry/słownik.slo" > log.txt || fail "convert with Polish names"
    cmp "Słowniki gry/słownik.slo" wzor.slo || fail "słownik.slo is not the Linux build's"
    grep -q 'Ostatnie slowo: żyworództwo' log.txt || fail "the log is not UTF-8: $(grep -a Ostatnie log.txt)"
    # A second conversion to the same .slo replaces it.
    "$slo" convert "Słowniki gry/krótka lista.txt" "Słowniki gry/słownik.slo" > /dev/null || fail "second convert"
    cmp "Słowniki gry/słownik.slo" krotki.slo || fail "the second conversion did not replace słownik.slo"
    [ "$(ls "Słowniki gry" | wc -l)" = 3 ] || fail "left beside the dictionary: $(ls "Słowniki gry")"
    # Windows' device names are written into, never replaced by a file.
    for device in NUL nul 'Słowniki gry\NUL'; do
      "$slo" convert "Słowniki gry/krótka lista.txt" "$device" --graph NUL > /dev/null || fail "convert into $device"
    done
    [ "$(ls "Słowniki gry" | wc -l)" = 3 ] || fail "left beside the dictionary: $(ls "Słowniki gry")"
    [ ! -e NUL ] && [ ! -e nul ] || fail "NUL was made a file"
    # Backslashes, and a path as Windows writes it.
    "$slo" convert 'Słowniki gry\słowa.txt' 'Z:'"$(pwd | tr / '\\')"'\Słowniki gry\ukośnik.slo' > /dev/null || fail "convert with backslashes"
    cmp "Słowniki gry/ukośnik.slo" wzor.slo || fail "ukośnik.slo is not the Linux build's"
    # A target of 254 bytes, the longest path the stages take, written twice:
    # the writer's new file beside it needs a longer one.
    deep=$(printf 'f%.0s' $(seq 120))/$(printf 'g%.0s' $(seq 120))
    mkdir -p "$deep"
    target=$deep/$(printf 'h%.0s' $(seq $((254 - ${#deep} - 5)))).slo
    [ ${#target} = 254 ] || fail "the long target has ${#target} bytes"
    for round in 1 2; do
      "$slo" convert "Słowniki gry/słowa.txt" "$target" > /dev/null || fail "convert to a 254-byte path (round $round)"
    done
    cmp "$target" wzor.slo || fail "the 254-byte target is not the Linux build's"
    [ "$(ls "$deep" | wc -l)" = 1 ] || fail "left beside the long target: $(ls "$deep")"
    ;;

  windows-names)
    head -n 100 "$sample" > lista.txt
    "$linux" convert lista.txt wzor.slo > /dev/null
    # A copy without the manifest's UTF-8 code page, as a Windows before 10
    # version 1903 runs it: the narrow command line holds the Western code
    # page's "slownik zólwia.slo".
    LC_ALL=C perl -pe 's/activeCodePage/activeCodePagX/g' "$exe" > narrow.exe
    cmp -s "$exe" narrow.exe && fail "the manifest has no code page to switch off"
    narrow() { "$wine" "$work/narrow.exe" "$@" 2> >(grep -avE "^[0-9a-f]{4}:(err|fixme|warn):" >&2); }
    narrow convert lista.txt "słownik żółwia.slo" > /dev/null || fail "convert to a Polish name under a narrow code page"
    cmp "słownik żółwia.slo" wzor.slo || fail "słownik żółwia.slo is missing or not the Linux build's: $(ls)"
    narrow words "słownik żółwia.slo" > words.txt || fail "words of a Polish name under a narrow code page"
    [ -s words.txt ] || fail "no words read back from słownik żółwia.slo"
    ls | grep -aq '^slownik' && fail "a name without its Polish letters was made: $(ls)"
    # Names Windows cannot hold, and a dictionary another program holds.
    expect() { # expect NAME REASON ARGS...: exit 1, and standard error names NAME for REASON
      local name=$1 reason=$2 status=0
      shift 2
      "$slo" "$@" > /dev/null 2> err.txt || status=$?
      [ "$status" = 1 ] || fail "$*: exit $status"
      grep -F "'$name'" err.txt | grep -qF "$reason" || fail "$*: $(cat err.txt)"
    }
    cannot_hold="Windows error 123: Windows cannot hold this name"
    device="Windows keeps this name for a device"
    expect 'zły?.slo' "$cannot_hold" convert lista.txt 'zły?.slo'
    expect 'con.slo' "$device" convert lista.txt con.slo
    expect 'con.txt' "$device" stage1 con.txt x.nsk
    in_use="the file is in use by another program; close it and try again"
    if [ -n "$hold" ]; then
      cp wzor.slo gra.slo
      mkfifo release
      "$wine" "$hold" lista.txt < release > held.txt 2> /dev/null &
      holder=$!
      exec 7> release
      for _ in $(seq 100); do grep -q held held.txt 2>/dev/null && break; sleep 0.2; done
      grep -q held held.txt || fail "the list could not be held"
      expect lista.txt "Windows error 32: $in_use" convert lista.txt nowy.slo
      echo >&7; exec 7>&-; wait "$holder" || true
      "$wine" "$hold" gra.slo < release > held.txt 2> /dev/null &
      holder=$!
      exec 7> release
      for _ in $(seq 100); do grep -q held held.txt 2>/dev/null && break; sleep 0.2; done
      expect gra.slo "Windows error 32: $in_use" convert lista.txt gra.slo
      echo >&7; exec 7>&-; wait "$holder" || true
      cmp gra.slo wzor.slo || fail "the held dictionary changed"
      [ "$(ls | grep -c slo-tmp)" = 0 ] || fail "left behind: $(ls | grep slo-tmp)"
    fi
    ;;

  console)
    # Under a terminal wine gives slo.exe a console of its own, as Explorer
    # does: the output comes through the console's own calls.
    command -v script > /dev/null || { echo "no script(1); not run"; exit 77; }
    cp "$sample" slowa.txt
    "$linux" convert slowa.txt wzor.slo > /dev/null
    in_console() { # in_console INPUT ARGS...: slo.exe in a terminal, INPUT typed after a while
      local input=$1
      shift
      local command="'$wine' '$exe'"
      for argument in "$@"; do command+=" '$argument'"; done
      { sleep 3; printf '%s' "$input"; sleep 1; } | timeout 60 script -qec "$command" /dev/null > console.txt || return $?
    }
    status=0
    in_console $'\r' find wzor.slo 'żółt*' --encoding utf-8 || status=$?
    [ "$status" = 0 ] || fail "find in a console: exit $status"
    grep -aq 'żółtosocze' console.txt || fail "the console does not show żółtosocze: $(head -c 300 console.txt | od -c | head -5)"
    # Started alone, as from Explorer: says what it is, waits for Enter.
    status=0
    in_console $'\r' || status=$?
    [ "$status" = 2 ] || fail "alone in its console: exit $status"
    for text in "slo to program wiersza poleceń" "slo is a command-line program" "konwerter.exe" "Press Enter to close"; do
      tr -d '\r' < console.txt | grep -aqF "$text" || fail "alone in its console, no '$text': $(cat console.txt)"
    done
    # Output to a file is not the console's: no waiting there.
    timeout 60 "$slo" info wzor.slo < /dev/null > info.txt || fail "info to a file"
    grep -q Enter info.txt && fail "info to a file asks for Enter"
    ;;

  bad-inputs)
    # Not on Windows: another user, FIFOs, sockets, symbolic and hard links, a tmpfs,
    # an address space cut with ulimit.
    posix='another user|FIFO|socket|link|tmpfs|Too little memory'
    bash "$source_dir/scripts/bad-inputs.sh" "$linux" | grep -vE "$posix" > linux.md
    # Its verdict covers the rows left out too; the rows kept are compared.
    { bash "$source_dir/scripts/bad-inputs.sh" "$slo" || true; } | grep -vE "$posix" > windows.md
    [ "$(wc -l < linux.md)" -gt 30 ] || fail "only $(wc -l < linux.md) rows"
    diff windows.md linux.md >&2 || fail "slo.exe answers bad inputs otherwise"
    ;;

  *) echo "unknown case $case" >&2; exit 2 ;;
esac
exit $failed
