#!/usr/bin/env bash
# Writes the seeds of the fuzz targets' corpus from a few small word lists,
# through the stages of the slo given as $1 (default build/src/slo).
set -euo pipefail
slo=$(realpath "${1:-$(dirname "$0")/../../build/src/slo}")
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Only these seeds are rewritten; the folders also keep inputs that fuzz runs
# found (merged in with the fuzzer's -merge=1) and the findings.
mkdir -p stage1 graph_file order_file dictionary_file

# name, then the list's bytes (printf escapes; \xNN are Windows-1250 bytes)
lists=(
  "worked-example" 'abc\nadc\n'
  "shared-suffix" 'ab\ncb\n'
  "prefixes" 'kot\nko\nkota\nkoty\nkotem\n'
  "crlf" 'ab\r\nac\r\nb\r\n'
  "empty-lines" '\n\na\n\n'
  "no-final-line-feed" 'las\nlot\nlew'
  "long-word" 'abcdefghijklmnop\nabcdefghijklmno\nz\n'
  "polish-letters" '\xbf\xf3\xb3w\n\xbf\xf3\xb3wia\n\x9fdzieb\xb3o\n\xb9\xe6\xea\xf1\x9c\n'
  "no-code-letters" 'vat\nVat\nABC\n1234\n'
  "endings" 'kot\nkota\nkotem\nkoty\nlot\nlota\nlotem\nloty\nrok\nroku\nrokiem\nok\noko\nokiem\n\xbf\xf3\xb3w\n\xbf\xf3\xb3wia\nvat\nVat\nkov\n'
)
# the lists of the order target, in its order (its first byte picks one)
order_lists=("worked-example" "shared-suffix" "endings")

for ((i = 0; i < ${#lists[@]}; i += 2)); do
  name=${lists[i]}
  printf "${lists[i + 1]}" > "stage1/$name"
  "$slo" stage1 "stage1/$name" "$work/g" >/dev/null
  "$slo" stage2 "$work/g" "$work/o" >/dev/null
  cp "$work/g" "graph_file/$name"
  if "$slo" stage3 "$work/g" "$work/o" "$work/d" >/dev/null; then cp "$work/d" "dictionary_file/$name"; fi
  for ((k = 0; k < ${#order_lists[@]}; ++k)); do
    if [ "${order_lists[k]}" = "$name" ]; then
      { printf "\\x$(printf %02x "$k")"; cat "$work/o"; } > "order_file/$name"
      # the same order cut short by one entry
      head -c -4 "order_file/$name" > "order_file/$name-short"
    fi
  done
done
