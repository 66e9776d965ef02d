#!/usr/bin/env bash
# Builds the web page into dist/web/ (scripts/build-web.sh), the files to
# copy to a static web host, with each file's digest in dist/SHA256SUMS.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
rm -rf dist/web
if [ -f dist/SHA256SUMS ]; then sed -i '/^[0-9a-f]*  web\//d' dist/SHA256SUMS; fi
scripts/build-web.sh dist/web >&2
mapfile -t files < <(find dist/web -type f | LC_ALL=C sort)
record_digests "${files[@]}"
echo "$PWD/dist/web"
