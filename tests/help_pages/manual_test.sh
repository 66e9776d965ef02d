#!/usr/bin/env bash
# The manual page of slo renders without warnings and tells every command,
# its usage and every option its help lists.
# Usage: manual_test.sh SLO_BINARY MANUAL
set -uo pipefail
slo=$1 manual=$2
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

if command -v man >/dev/null; then
  # The check lintian makes of a packaged page.
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "the page renders with warnings: $warnings"
  shown=$(MANWIDTH=200 man -l "$manual" 2>/dev/null)
else
  shown=$(sed 's/\\-/-/g; s/\\f[BIR]//g; s/\\e/\\/g' "$manual")
fi
grep -q "$("$slo" --version)" <<<"$shown" || fail "no version"
commands=$("$slo" --help | awk '/^Subcommands:/ { on = 1; next } on && !NF { exit } on { print $1 }')
[ "$(wc -w <<<"$commands")" -ge 9 ] || fail "too few commands in the help: $commands"
for command in $commands; do
  usage=$("$slo" "$command" --help | sed -n 's/^Usage: //p')
  grep -qF "$usage" <<<"$shown" || fail "no usage line '$usage'"
  # Read whole first: grep -q ending a pipe early would fail it under pipefail.
  section=$(grep -A200 "^   $command\$" <<<"$shown")
  for option in $("$slo" "$command" --help | grep -o -- ' --[a-z-]*' | sort -u); do
    grep -qF -- "$option" <<<"$section" || fail "$command: no $option"
  done
done
grep -qF "0 when a word fits, 1 when none does, 2 on trouble" <<<"$shown" || fail "no exit status of find"
grep -qF "1 when they differ, 2 when they could not be compared" <<<"$shown" || fail "no exit status of check"
[ "$failed" -eq 0 ] && echo "manual: every command and option"
exit "$failed"
