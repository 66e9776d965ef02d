#!/usr/bin/env bash
# What the bash completion of slo offers as a user presses Tab.
# Usage: completion_test.sh COMPLETION_FILE
set -uo pipefail
source "$1"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
touch "$folder/slownik.slo" "$folder/slowa-win.txt"
cd "$folder"

failed=0
offers() {  # EXPECTED, then the words of the command line, the last being completed
  local expected=$1; shift
  COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMPREPLY=()
  _slo
  local got="${COMPREPLY[*]}"
  if [ "$got" != "$expected" ]; then
    echo "FAILED: '$*' offers '$got', not '$expected'" >&2
    failed=1
  fi
}
offers "stage1 stage2 stage3 convert words check info find diff -h --help --version" slo ""
offers "convert check" slo c
offers "find" slo fi
offers "--encoding" slo convert --enc
offers "--max-length --minimal" slo convert x --m
offers "-h --help --rack --limit --encoding" slo find pl.slo -
offers "utf-8" slo words x --encoding u
offers "windows-1250 utf-8" slo diff a b --encoding ""
offers "" slo find pl.slo --limit ""
offers "" slo find pl.slo --rack ""
offers "slownik.slo slowa-win.txt" slo diff "slo"
offers "slownik.slo" slo convert slowa-win.txt --graph g.nsk slown
[ "$failed" -eq 0 ] && echo "completion: all offered"
exit "$failed"
