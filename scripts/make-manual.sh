#!/usr/bin/env bash
# The manual page of slo (roff, section 1), made from its help texts.
# Usage: make-manual.sh SLO_BINARY OUTPUT
set -euo pipefail
here=$(dirname "$0")
slo=$1 output=$2
version=$("$slo" --version)

"$here/slo-help-items.sh" "$slo" | awk -F'\t' -v version="$version" '
  # Text as roff reads it: backslashes kept, no line taken for a request.
  function roff(text) { gsub(/\\/, "\\e", text); gsub(/-/, "\\-", text); sub(/^[.'\'']/, "\\\\&&", text); return text }
  function item(flags, type, description) {
    print ".TP"
    print "\\fB" roff(flags) "\\fR" (type == "" ? "" : " \\fI" roff(type) "\\fR")
    print roff(description)
  }
  $1 == "program" { description = $2; sub(/^slo: /, "", description); next }
  $1 == "command" { order[++commands] = $2; summary[$2] = $3; next }
  $1 == "usage" { usage[$2] = $3; next }
  # A command without a footer of its own shows the one of slo, told once under EXIT STATUS.
  $1 == "footer" { if ($2 == "" || $3 != common) footer[$2] = roff($3); if ($2 == "") common = $3; next }
  $1 == "positional" || $1 == "option" {
    if ($2 == "") { global[++globals] = $3 "\t" $4 "\t" $5; next }
    list[$2] = list[$2] $3 "\t" $4 "\t" $5 "\n"
  }
  END {
    print ".TH SLO 1 \"\" \"" roff(version) "\" \"User Commands\""
    print ".SH NAME"
    print "slo \\- " roff(description)
    print ".SH SYNOPSIS"
    for (c = 1; c <= commands; ++c) print (c > 1 ? ".br\n" : "") roff(usage[order[c]])
    print ".br"
    print "slo \\-\\-help | \\-\\-version"
    print ".SH OPTIONS"
    for (g = 1; g <= globals; ++g) { split(global[g], f, "\t"); item(f[1], f[2], f[3]) }
    print ".SH COMMANDS"
    for (c = 1; c <= commands; ++c) {
      name = order[c]
      print ".SS " name
      print roff(summary[name])
      print ".PP"
      print roff(usage[name])
      n = split(list[name], lines, "\n")
      for (l = 1; l < n; ++l) { split(lines[l], f, "\t"); item(f[1], f[2], f[3]) }
      if (footer[name] != "") { print ".PP"; print footer[name] }
    }
    print ".SH EXIT STATUS"
    print footer[""]
    print ".SH SEE ALSO"
    print "\\fBkonwerter\\fR(1), the desktop program over the same conversion."
    print ".PP"
    print "The same conversion runs in a web browser, with nothing to install, on the project\\(aqs page"
    print "(http://www.example.org/sylabator/); the program for Windows comes as a zip with"
    print "\\fBCZYTAJ.txt\\fR, which tells how to use it."
  }' > "$output.new"
mv "$output.new" "$output"
