# Sourced by the package scripts. Who publishes the package comes from the
# environment (SLO_CONTACT_EMAIL, SLO_PROJECT_PAGE, SLO_COPYRIGHT) as build
# settings; a placeholder address left in a package is warned of; the
# packages' digests are kept in dist/SHA256SUMS.
publisher_settings=()
for setting in SLO_CONTACT_EMAIL SLO_PROJECT_PAGE SLO_COPYRIGHT; do
  if [ -n "${!setting:-}" ]; then publisher_settings+=("-D$setting=${!setting}"); fi
done

# Every time stamp in a package: the commit's time, so that two builds of one
# commit give the same bytes.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 315532800)}
export SOURCE_DATE_EPOCH

warn_placeholders() { # SCRIPT FOLDER: the unpacked package
  local files
  files=$(cd "$2" && { grep -rlaE 'example\.(org|com|net)' . || true; } | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
  if [ -n "$files" ]; then
    echo "$1: WARNING: the package names a placeholder address (example.org) in: $files" >&2
    echo "$1: set SLO_CONTACT_EMAIL and SLO_PROJECT_PAGE (and SLO_COPYRIGHT) for a package to give away" >&2
  fi
}

record_digests() { # FILE...: files under dist/; their lines in dist/SHA256SUMS replaced
  local sums=dist/SHA256SUMS names=() file
  for file in "$@"; do names+=("${file#dist/}"); done
  touch "$sums"
  { awk 'NR == FNR { gone[$0] = 1; next } !(substr($0, 67) in gone)' <(printf '%s\n' "${names[@]}") "$sums"
    (cd dist && sha256sum -- "${names[@]}"); } | LC_ALL=C sort -k2 >"$sums.new"
  mv "$sums.new" "$sums"
}
