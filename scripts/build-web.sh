#!/usr/bin/env bash
# Builds the web page into out/web/ (or the folder given as $1): the core as
# WebAssembly (slo.js, slo.wasm; the web preset, into build-web/) with
# Debian's emscripten (installed when missing), beside the page's own files from web/. The folder is the whole
# site, to be served as static files.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
site=${1:-out/web}
build=build-web
command -v emcc >/dev/null || scripts/setup.sh emscripten
# Debian's node needs this for emscripten's own tools.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# The site's files readable by whichever user serves them.
umask 022
cmake --preset web >/dev/null
cmake --build --preset web
mkdir -p "$site"
cp web/*.html web/*.css web/page.js web/worker.js "$site"/
cp graf/icon1.ico "$site"/favicon.ico
cp "$build"/src/web/slo.js "$build"/src/web/slo.wasm "$site"/
# The service worker's cache is named after the build's files, so that a new
# build never serves a page the files of an old one.
key=$(cd "$site" && cat index.html page.css page.js worker.js slo.js slo.wasm favicon.ico | sha256sum | cut -c1-16)
sed "s/@BUILD@/$key/" web/service-worker.js >"$site"/service-worker.js
echo "Page built in $site: $(stat -c %s "$site"/slo.wasm) bytes of wasm, $(stat -c %s "$site"/slo.js) bytes of module JavaScript"
