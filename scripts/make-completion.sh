#!/usr/bin/env bash
# Bash completion for slo, made from its help texts: the commands, each
# command's options, the values of an option that lists them, no guess for
# numbers and letters, file names everywhere else.
# Usage: make-completion.sh SLO_BINARY OUTPUT
set -euo pipefail
here=$(dirname "$0")
slo=$1 output=$2

"$here/slo-help-items.sh" "$slo" | awk -F'\t' '
  function flags(text,   parts, n, i, out) {
    n = split(text, parts, ",")
    for (i = 1; i <= n; ++i) out = out (out == "" ? "" : " ") parts[i]
    return out
  }
  $1 == "command" { commands = commands (commands == "" ? "" : " ") $2; order[++count] = $2 }
  $1 == "option" && $2 == "" { global = global (global == "" ? "" : " ") flags($3) }
  $1 == "option" && $2 != "" {
    options[$2] = options[$2] (options[$2] == "" ? "" : " ") flags($3)
    if (match($4, /\{[^}]*\}/)) {
      values = substr($4, RSTART + 1, RLENGTH - 2); gsub(/,/, " ", values)
      if (!($3 in cases)) cases[$3] = "COMPREPLY=($(compgen -W \"" values "\" -- \"$cur\")); return ;;"
    } else if ($4 != "" && $4 !~ /^TEXT/) {
      if (!($3 in cases)) cases[$3] = "COMPREPLY=(); return ;;"
    } else {
      next
    }
    if (!seen[$3]++) valued[++valueds] = $3
  }
  END {
    print "# bash completion for slo, made from its help texts"
    print "_slo() {"
    print "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}"
    print "    if [ \"$COMP_CWORD\" -eq 1 ]; then"
    print "        COMPREPLY=($(compgen -W \"" commands " " global "\" -- \"$cur\"))"
    print "        return"
    print "    fi"
    print "    case $prev in"
    for (v = 1; v <= valueds; ++v) print "        " valued[v] ") " cases[valued[v]]
    print "    esac"
    print "    if [[ $cur == -* ]]; then"
    print "        local options"
    print "        case ${COMP_WORDS[1]} in"
    for (c = 1; c <= count; ++c) print "            " order[c] ") options=\"" options[order[c]] "\" ;;"
    print "        esac"
    print "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))"
    print "        return"
    print "    fi"
    print "    compopt -o filenames 2>/dev/null"
    print "    COMPREPLY=($(compgen -f -- \"$cur\"))"
    print "}"
    print "complete -F _slo slo"
  }' > "$output.new"
mv "$output.new" "$output"
