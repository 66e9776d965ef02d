#!/usr/bin/env bash
# The help texts of slo as items, one a line, fields split by tabs:
#   program DESCRIPTION
#   command NAME DESCRIPTION
#   usage NAME USAGE
#   positional NAME ITEM TYPE DESCRIPTION
#   option NAME FLAGS TYPE DESCRIPTION
#   footer NAME TEXT
# (NAME empty for slo itself). The help puts an item's description after
# two blanks or more, or on the next line when the item is long.
# Usage: slo-help-items.sh SLO_BINARY
set -euo pipefail
slo=$1

items() {  # NAME, then the help text on standard input
  awk -v command="$1" -v OFS='\t' '
    function trim(text) { sub(/^ +/, "", text); sub(/ +$/, "", text); return text }
    function flush() {
      if (name == "") return
      split(name, parts, " ")
      rest = trim(substr(name, length(parts[1]) + 1))
      if (section == "Subcommands") print "command", parts[1], description
      else if (section == "Positionals") print "positional", command, parts[1], rest, description
      else if (section == "Options") print "option", command, parts[1], rest, description
      name = ""; description = ""
    }
    NR == 1 { if (command == "") print "program", $0; next }
    /^Usage: / { print "usage", command, substr($0, 8); next }
    /^[A-Z][a-z]*:$/ { flush(); section = substr($0, 1, length($0) - 1); next }
    /^  [^ ]/ {
      flush(); text = substr($0, 3)
      if (match(text, /   */)) { name = substr(text, 1, RSTART - 1); description = trim(substr(text, RSTART)) }
      else { name = text; description = "" }
      next
    }
    /^    +[^ ]/ { description = trim(description " " $0); next }
    /^$/ { flush(); next }
    /^[^ ]/ { flush(); print "footer", command, $0 }
    END { flush() }'
}

"$slo" --help | items ""
for command in $("$slo" --help | items "" | awk -F'\t' '$1 == "command" { print $2 }'); do
  "$slo" "$command" --help | items "$command"
done
