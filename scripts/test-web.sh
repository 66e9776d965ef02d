#!/usr/bin/env bash
# The browser tests of the web page. Installs what they need when it is
# missing (emscripten, chromium, node, npm and the Polish list from Debian;
# puppeteer-core from npm), builds the native slo and the page, and runs
# tests/web/browser_test.js in headless chromium. Pictures of the page go to
# out/web-screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh

packages=()
command -v emcc >/dev/null || packages+=(emscripten)
command -v chromium >/dev/null || packages+=(chromium)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
command -v iconv >/dev/null || packages+=(libc-bin)
[ -f /usr/share/dict/polish ] || packages+=(wpolish)
scripts/setup.sh "${packages[@]}"

# puppeteer-core comes over the network while the builds keep the processors busy.
npm_job=
if [ ! -d tests/web/node_modules/puppeteer-core ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
  (cd tests/web && npm ci --no-audit --no-fund) &
  npm_job=$!
fi

# The native slo the page is compared with.
[ -f build/CMakeCache.txt ] || cmake --preset release >/dev/null
cmake --build --preset release --target slo

scripts/build-web.sh out/web

[ -z "$npm_job" ] || wait "$npm_job"

SLO_BINARY=$PWD/build/src/slo SLO_SITE=$PWD/out/web SLO_SCREENSHOTS=$PWD/out/web-screenshots \
  node --test-reporter=tap --test tests/web/browser_test.js
