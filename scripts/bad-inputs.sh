#!/usr/bin/env bash
# Runs slo on every kind of bad input and prints a Markdown table: the input,
# what slo answered (exit status, the last line of its log, its error
# report) and what became of the output file that was there before.
#   scripts/bad-inputs.sh SLO            the table on standard output
#   scripts/bad-inputs.sh --check SLO    fails when docs/command-line.md shows another table
#   scripts/bad-inputs.sh --update SLO   writes the table into docs/command-line.md
# It fails when a refusal changed the earlier output or left a file behind.
# A row that needs root (a tmpfs) or another user (setpriv) says so when it
# cannot run; --check then skips (exit 77) instead of comparing.
set -euo pipefail
mode=print
case ${1:-} in --check | --update) mode=${1#--}; shift ;; esac
program=$(realpath "${1:?usage: bad-inputs.sh [--check|--update] SLO}")
page=$(dirname "$(realpath "$0")")/../docs/command-line.md
fixtures=$(dirname "$(realpath "$0")")/../tests/fuzz_findings/fixtures

work=$(mktemp -d)
chmod 755 "$work"
# A copy that another user can run, wherever the build is.
slo=$work/slo
cp "$program" "$slo"
cleanup() {
  if mountpoint -q "$work/c/disk" 2>/dev/null; then umount -l "$work/c/disk"; fi
  rm -rf "$work"
}
trap cleanup EXIT

sound=true        # false once a refusal lost or left something
complete=true     # false once a row could not run here
table=$work/table.md

# The files of a good conversion of a small list, made once.
good=$work/good
mkdir "$good"
printf 'abc\nadc\nkot\nkota\nkotem\nlot\nlota\n' > "$good/slowa-win.txt"
printf 'ab\nac\nad\nae\naf\nag\nah\nai\naj\nak\nal\nam\nan\nao\nap\n' > "$good/inne.txt"
"$slo" stage1 "$good/slowa-win.txt" "$good/slowa.nsk" >/dev/null
"$slo" stage2 "$good/slowa.nsk" "$good/slowa.sas" >/dev/null
"$slo" stage3 "$good/slowa.nsk" "$good/slowa.sas" "$good/slownik.slo" >/dev/null
"$slo" stage1 "$good/inne.txt" "$good/inne.nsk" >/dev/null
"$slo" stage2 "$good/inne.nsk" "$good/inne.sas" >/dev/null
printf '' > "$good/pusta.txt"
"$slo" stage1 "$good/pusta.txt" "$good/pusta.nsk" >/dev/null
"$slo" stage2 "$good/pusta.nsk" "$good/pusta.sas" >/dev/null

# 4-byte number of the graph files, for values up to 127.
number() { printf '\\x00\\x00\\x00\\x%02x' "$1"; }
# A graph record: next sibling, first child, T or N, letter.
record() { printf "$(number "$1")$(number "$2")%s%s" "$3" "$4"; }
# The 4-byte records of a file, one per line in hex, and back.
records4() { od -An -v -tx1 -w4 "$1" | sed 's/^ //'; }
unrecords4() { while read -r a b c d; do printf "\\x$a\\x$b\\x$c\\x$d"; done; }

echo '| Input | Command | Answer | Earlier output |' > "$table"
echo '|---|---|---|---|' >> "$table"

# row DESCRIPTION COMMAND OUTPUT PREPARE [EXPECTED]
# In a fresh folder c/ holding a copy of the good files, PREPARE (shell code)
# makes the bad input; OUTPUT is the file the command writes, which holds
# "earlier output" before it runs ("-": a command that writes no file).
# COMMAND's words name files in c/. A new
# graph file must pass stage 2; a new file must equal EXPECTED (a file of
# the good conversion) where one is named.
row() {
  local description=$1 command=$2 output=$3 prepare=$4 expected=${5:-}
  local case=$work/c
  rm -rf "$case"
  cp -r "$good" "$case"
  chmod 777 "$case"
  (cd "$case" && eval "$prepare") || {
    complete=false
    echo "| $description | \`slo $command\` | (not run here: $(head -n 1 "$case/.why" 2>/dev/null || echo "cannot prepare")) | |" >> "$table"
    return 0
  }
  # What is there before: a folder, or a file of its own, or no folder for it.
  local earlier=absent
  if [ "$output" = - ]; then
    earlier=none
  elif [ -d "$case/$output" ]; then
    earlier=folder
  elif [ -L "$case/$output" ] || [ -S "$case/$output" ]; then
    # A link or a socket: written through or into, it would not stay what it is.
    stat -c '%F %N' "$case/$output" > "$work/earlier"
    earlier=special
  elif [ -d "$(dirname "$case/$output")" ]; then
    printf 'earlier output\n' > "$case/$output"
    cp "$case/$output" "$work/earlier"
    earlier=file
  fi
  local before
  before=$(cd "$case" && find . -mindepth 1 ! -name '.*' | sort)

  local status=0
  (cd "$case" && eval "${RUNNER:-} \"$slo\" $command") > "$work/out" 2> "$work/err" < /dev/null || status=$?
  local last
  last=$(tail -n 1 "$work/out" | sed 's/ w [0-9]* sekund/ w … sekund/')
  local report
  report=$(head -n 1 "$work/err" | sed "s|$case/||g; s|\.slo-tmp-[0-9]*-[0-9]*'|.…'|g")
  local answer="exit $status"
  [ -n "$last" ] && answer="$answer, \"$last\""
  local skipped
  skipped=$(grep -m 1 '^Pominalem' "$work/out" || true)
  [ -n "$skipped" ] && answer="$answer (after \"$skipped\")"
  [ -n "$report" ] && answer="$answer; \"$report\""

  local fate
  if [ "$earlier" = none ]; then
    fate="writes no file"
  elif [ "$earlier" = folder ]; then
    if [ -d "$case/$output" ] && [ -z "$(ls -A "$case/$output")" ]; then fate="folder left alone"; else fate="FOLDER CHANGED"; fi
  elif [ "$earlier" = special ]; then
    if [ "$(stat -c '%F %N' "$case/$output")" = "$(cat "$work/earlier")" ]; then fate="left as it was"; else fate="CHANGED"; fi
  elif [ "$earlier" = file ] && cmp -s "$case/$output" "$work/earlier"; then
    fate="kept byte for byte"
  elif [ "$status" -eq 0 ] && [ -f "$case/$output" ]; then
    fate="replaced by the new file"
    if [ -n "$expected" ]; then
      if cmp -s "$case/$output" "$good/$expected"; then fate="$fate, the same as from a regular file"; else fate="$fate, NOT THE EXPECTED ONE"; sound=false; fi
    elif [[ $output == *.nsk ]]; then
      if "$slo" stage2 "$case/$output" "$work/check.sas" >/dev/null 2>&1; then fate="$fate, which stage 2 takes"; else fate="$fate, WHICH STAGE 2 REFUSES"; sound=false; fi
    fi
  elif [ "$earlier" = absent ] && [ ! -e "$case/$output" ]; then
    fate="none was there; none made"
  else
    fate="CHANGED"
  fi
  local after
  after=$(cd "$case" && find . -mindepth 1 ! -name '.*' | sort)
  if [ "$after" != "$before" ]; then
    fate="$fate; LEFT BEHIND: $(comm -13 <(echo "$before") <(echo "$after") | tr '\n' ' ')"
    sound=false
  fi
  case $fate in
    "kept byte for byte" | "folder left alone" | "left as it was" | "none was there; none made" | "writes no file" | "replaced by the new file"*) ;;
    *) sound=false ;;
  esac
  if [ "$status" -ne 0 ] && [[ $fate == "replaced"* ]]; then sound=false; fi
  echo "| $description | \`slo ${command//\$long/…(264 bytes)}\` | $answer | $fate |" >> "$table"
}

long=$(printf 'd%.0s' $(seq 250))/slowa-win.txt
# N bytes that look random, the same on every machine (no NUL: awks differ there).
noise() {
  LC_ALL=C awk -v n="$1" 'BEGIN { x = 7; for (i = 0; i < n; i++) {
    x = (x * 69069 + 1) % 4294967296; printf "%c", 1 + int(x / 16777216) % 255 } }'
}
# N words of 15 letters that look random, the same on every machine.
random_words() {
  LC_ALL=C awk -v n="$1" 'BEGIN { x = 7; letters = "abcdefghijklmnoprstuwyz"; for (w = 0; w < n; w++) { t = "";
    for (i = 0; i < 15; i++) { x = (x * 69069 + 1) % 4294967296; t = t substr(letters, 1 + int(x / 16777216) % 23, 1) }
    print t } }'
}
five_letter_words() {
  local a b c d e
  for a in a b c d e f; do for b in a b c d e f; do for c in a b c d e f; do for d in a b c d e f; do
    for e in a b c d e f; do echo "$a$b$c$d$e"; done; done; done; done; done
}

# Word lists, through stage 1
row "Word list that does not exist" "stage1 brak.txt slowa.nsk" slowa.nsk "true"
row "Word list that is a folder" "stage1 katalog slowa.nsk" slowa.nsk "mkdir katalog"
RUNNER=$( [ "$(id -u)" -eq 0 ] && echo "setpriv --reuid=nobody --regid=nogroup --clear-groups" || true ) \
row "Word list without read permission (slo run as another user)" "stage1 slowa-win.txt slowa.nsk" slowa.nsk \
  "chmod 000 slowa-win.txt; chmod 666 slowa.nsk 2>/dev/null || true; if [ \$(id -u) -eq 0 ]; then setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>.why || exit 1; fi"
row "Word list path longer than 254 bytes" "stage1 \$long slowa.nsk" slowa.nsk "mkdir ${long%/*}; cp slowa-win.txt $long"
row "Word list that is a FIFO (read to its end)" "stage1 fifo slowa.nsk" slowa.nsk \
  "mkfifo fifo; (timeout 20 cat slowa-win.txt > fifo &)" slowa.nsk
row "Empty word list" "stage1 pusta.txt slowa.nsk" slowa.nsk "true"
row "Word list of random bytes (64 kB)" "stage1 losowe.txt slowa.nsk" slowa.nsk \
  "noise 65536 > losowe.txt"
row "Word list with a word of 16 bytes" "stage1 dlugie.txt slowa.nsk" slowa.nsk \
  "printf 'kot\nabcdefghijklmnop\n' > dlugie.txt"
row "Word list whose last line has no line feed" "stage1 bez.txt slowa.nsk" slowa.nsk "printf 'kot\nlot' > bez.txt"
row "Graph file where the word list should be" "stage1 slowa.nsk inne.nsk" inne.nsk "true"
row "Word list without a word of at most 15 bytes, through convert" "convert dlugie.txt slownik.slo" slownik.slo \
  "printf 'abcdefghijklmnop\\n' > dlugie.txt"
row "UTF-8 word list with letters that have no Windows-1250 form" "convert obce.txt slownik.slo --encoding utf-8" slownik.slo \
  "printf 'kot\\nBu\\303\\261uel\\ncaf\\303\\250\\n' > obce.txt"
row "Word list named as an option" "convert -lista.txt slownik.slo" slownik.slo "cp slowa-win.txt ./-lista.txt"
row "Word list of more records than a dictionary holds (230,000 random words)" "convert losowe.txt slownik.slo" slownik.slo \
  "random_words 230000 > losowe.txt"

# Graph files, through stage 2 (and 3)
row "Graph file that does not exist" "stage2 brak.nsk slowa.sas" slowa.sas "true"
row "Graph file that is a folder" "stage2 katalog slowa.sas" slowa.sas "mkdir katalog"
row "Empty graph file" "stage2 pusty.nsk slowa.sas" slowa.sas "printf '' > pusty.nsk"
row "Graph file cut in the middle of a record" "stage2 ucięty.nsk slowa.sas" slowa.sas "head -c -5 slowa.nsk > ucięty.nsk"
row "Graph file of random bytes" "stage2 losowy.nsk slowa.sas" slowa.sas "noise 10000 > losowy.nsk"
row "Word list where the graph file should be" "stage2 slowa-win.txt slowa.sas" slowa.sas "true"
row "Dictionary where the graph file should be" "stage2 slownik.slo slowa.sas" slowa.sas "true"
row "Graph with a link past its last node" "stage2 zly.nsk slowa.sas" slowa.sas \
  "{ record 0 0 N Z; record 0 5 N a; } > zly.nsk"
row "Graph with a cycle (a node its own child)" "stage2 zly.nsk slowa.sas" slowa.sas \
  "{ record 0 0 N Z; record 0 1 T a; } > zly.nsk"
row "Graph with a child list shared by two nodes" "stage2 zly.nsk slowa.sas" slowa.sas \
  "{ record 0 0 N Z; record 2 3 N a; record 0 3 N b; record 0 0 T c; } > zly.nsk"
row "Graph with a path of 16 letters" "stage2 zly.nsk slowa.sas" slowa.sas \
  "{ record 0 0 N Z; for k in \$(seq 1 15); do record 0 \$((k + 1)) N a; done; record 0 0 T a; } > zly.nsk"
row "Graph file that is a FIFO (read to its end)" "stage2 fifo slowa.sas" slowa.sas \
  "mkfifo fifo; (timeout 20 cat slowa.nsk > fifo &)" slowa.sas
row "Graph of an empty list, through stage 3" "stage3 pusta.nsk pusta.sas slownik.slo" slownik.slo "true"
row "Bad graph file, through stage 3" "stage3 slowa-win.txt slowa.sas slownik.slo" slownik.slo "true"

# Order files, through stage 3
row "Order file that does not exist" "stage3 slowa.nsk brak.sas slownik.slo" slownik.slo "true"
row "Order file that is a folder" "stage3 slowa.nsk katalog slownik.slo" slownik.slo "mkdir katalog"
row "Empty order file" "stage3 slowa.nsk pusty.sas slownik.slo" slownik.slo "printf '' > pusty.sas"
row "Order file one entry short" "stage3 slowa.nsk krotki.sas slownik.slo" slownik.slo "head -c -4 slowa.sas > krotki.sas"
row "Order file with a node twice" "stage3 slowa.nsk zly.sas slownik.slo" slownik.slo \
  "{ records4 slowa.sas | head -n -1; records4 slowa.sas | head -n 1; } | unrecords4 > zly.sas"
row "Order file not sorted by key" "stage3 slowa.nsk zly.sas slownik.slo" slownik.slo \
  "records4 slowa.sas | tac | unrecords4 > zly.sas"
row "Order file of another graph" "stage3 slowa.nsk inne.sas slownik.slo" slownik.slo "true"
row "Order file with bytes after its entries" "stage3 slowa.nsk dlugi.sas slownik.slo" slownik.slo \
  "{ cat slowa.sas; printf 'XYZW'; } > dlugi.sas" slownik.slo
row "Order file that is a FIFO (read to its end)" "stage3 slowa.nsk fifo slownik.slo" slownik.slo \
  "mkfifo fifo; (timeout 20 cat slowa.sas > fifo &)" slownik.slo

# Dictionaries, through words, info and check
row "Dictionary that does not exist" "info brak.slo" - "true"
row "Dictionary that is a folder" "words katalog" - "mkdir katalog"
row "Empty dictionary" "info pusty.slo" - "printf '' > pusty.slo"
row "Dictionary cut in the middle of a record" "info ucięty.slo" - "head -c -3 slownik.slo > ucięty.slo"
row "Dictionary of random bytes" "words losowy.slo" - "noise 10000 > losowy.slo"
row "Graph file where the dictionary should be" "info slowa.nsk" - "true"
row "Dictionary with 8^12 paths that end in no word" "words sciezki.slo" - "cp '$fixtures/barren-paths.slo' sciezki.slo"
row "Dictionary that is a FIFO (read to its end)" "info fifo" - "mkfifo fifo; (timeout 20 cat slownik.slo > fifo &)"
row "Dictionary of another list, checked" "check inne.txt slownik.slo" - "true"
row "Dictionary that does not exist, checked" "check slowa-win.txt brak.slo" - "true"
row "Dictionary of more records than the format allows (2,000,001)" "info duzy.slo" - \
  "perl -e 'print \"\\0\\0\\0\\0\\x4b\", \"\\0\\0\\0\\0\\x4d\" x 1999997, \"\\0\\0\\0\\0\\x73\", \"\\0\" x 10' > duzy.slo"
row "Standard output on a full device" "words slownik.slo > /dev/full" - "true"
row "Standard output on a full device, checked" "check slowa-win.txt slownik.slo > /dev/full" - "true"

# Outputs
row "Output that is a folder" "stage3 slowa.nsk slowa.sas katalog" katalog "mkdir katalog"
row "Output in a folder that does not exist" "stage1 slowa-win.txt brak/slowa.nsk" brak/slowa.nsk "true"
row "Output named as a folder (ending in /)" "stage1 slowa-win.txt katalog/" katalog "mkdir katalog"
row "Output that is a socket" "stage1 slowa-win.txt gniazdo" gniazdo \
  "perl -MIO::Socket::UNIX -e 'IO::Socket::UNIX->new(Local => \"gniazdo\", Listen => 1) or exit 1'"
row "Output that is a dangling symbolic link" "convert slowa-win.txt nowy.slo --graph zerwany.nsk" zerwany.nsk \
  "ln -s brak/slowa.nsk zerwany.nsk"
RUNNER=$( [ "$(id -u)" -eq 0 ] && echo "setpriv --reuid=nobody --regid=nogroup --clear-groups" || true ) \
row "Output in a folder without write permission (slo run as another user)" "convert slowa-win.txt zamkniety/slownik.slo" \
  zamkniety/slownik.slo \
  "mkdir zamkniety; chmod 555 zamkniety; if [ \$(id -u) -eq 0 ]; then setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>.why || exit 1; fi"
row "Output named -" "convert slowa-win.txt -" ./- "true"
row "Output with an empty name" "stage1 slowa-win.txt ''" - "true"
# 30 MB of address space: slo starts (it needs a few MB), stage 1 cannot
# reserve its word table.
# AddressSanitizer needs far more than that just to start.
RUNNER="prlimit --as=31457280" \
row "Too little memory (an address space of 30 MB)" "stage1 slowa-win.txt slowa.nsk" slowa.nsk \
  "if ldd \"\$slo\" | grep -q libasan; then echo 'AddressSanitizer needs more memory' > .why; exit 1; fi"
RUNNER="prlimit --as=31457280" \
row "Too little memory, through convert" "convert slowa-win.txt slownik.slo" slownik.slo \
  "if ldd \"\$slo\" | grep -q libasan; then echo 'AddressSanitizer needs more memory' > .why; exit 1; fi"
row "Output that is the word list" "convert slowa-win.txt slowa-win.txt" slowa-win.txt "true"
row "Output that is the word list through a link" "stage1 slowa-win.txt link.nsk" slowa-win.txt "ln -s slowa-win.txt link.nsk"
row "Output that is the word list under another name (a hard link)" "convert slowa-win.txt nowy.slo --graph twardy.nsk" slowa-win.txt \
  "ln slowa-win.txt twardy.nsk"
row "Output that is the graph file, through stage 3" "stage3 slowa.nsk slowa.sas ./slowa.nsk" slowa.nsk "true"
row "Two outputs that are one file" "convert slowa-win.txt nowy.slo --graph slowa.nsk --order ./slowa.nsk" slowa.nsk "true"
row "Output on a full disk (a tmpfs of 16 kB)" "stage1 duza.txt disk/slowa.nsk" disk/slowa.nsk \
  "five_letter_words > duza.txt; mkdir disk; mount -t tmpfs -o size=16k tmpfs disk 2>.why || exit 1"
if mountpoint -q "$work/c/disk" 2>/dev/null; then umount -l "$work/c/disk"; fi

case $mode in
  print) cat "$table" ;;
  update)
    awk -v table="$table" '
      /<!-- bad-inputs begin -->/ { print; while ((getline line < table) > 0) print line; skipping = 1; next }
      /<!-- bad-inputs end -->/ { skipping = 0 }
      !skipping { print }' "$page" > "$work/page" && cp "$work/page" "$page" ;;
  check)
    if ! $complete; then
      echo "bad-inputs: some rows cannot run here; not compared" >&2
      # The rows that did run must still have refused soundly.
      $sound || { echo "bad-inputs: a refusal changed the earlier output or left a file behind" >&2; exit 1; }
      exit 77
    fi
    if ! diff <(sed -n '/<!-- bad-inputs begin -->/,/<!-- bad-inputs end -->/p' "$page" | sed '1d;$d') "$table"; then
      echo "bad-inputs: docs/command-line.md shows another table; scripts/bad-inputs.sh --update SLO writes this one" >&2
      exit 1
    fi ;;
esac
if ! $sound; then echo "bad-inputs: a refusal changed the earlier output or left a file behind" >&2; exit 1; fi
