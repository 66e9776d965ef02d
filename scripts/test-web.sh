#!/usr/bin/env bash
# The browser tests of the web page. Installs what they need when it is
# missing (emscripten, chromium, firefox-esr, node, npm and the Polish list
# from Debian, without their recommended packages; puppeteer-core from npm),
# builds the native slo and the page, and runs tests/web/browser_test.js in
# headless chromium and tests/web/firefox_test.js in headless firefox, one
# after the other so that their times stay apart. Pictures of the page go to
# out/web-screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh

packages=()
command -v emcc >/dev/null || packages+=(emscripten)
command -v chromium >/dev/null || packages+=(chromium)
command -v firefox-esr >/dev/null || packages+=(firefox-esr)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
command -v iconv >/dev/null || packages+=(libc-bin)
[ -x /usr/bin/time ] || packages+=(time)
[ -f /usr/share/dict/polish ] || packages+=(wpolish)
# chromium alone would bring over a gigabyte of recommended packages (printing, service discovery).
scripts/setup.sh --no-install-recommends "${packages[@]}"

# Installed is what node can load: a folder left by a failed install is not.
installed() { (cd tests/web && node -e "require.resolve('puppeteer-core')") >/dev/null 2>&1; }

# puppeteer-core comes over the network while the builds keep the processors busy.
npm_job=
npm_log=$(mktemp)
trap 'rm -f "$npm_log"' EXIT
if ! installed || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
  (cd tests/web && npm ci --no-audit --no-fund) >"$npm_log" 2>&1 &
  npm_job=$!
fi

# The native slo the page is compared with.
[ -f build/CMakeCache.txt ] || cmake --preset release >/dev/null
cmake --build --preset release --target slo

scripts/build-web.sh out/web

if [ -n "$npm_job" ]; then
  npm_status=0
  wait "$npm_job" || npm_status=$?
  # npm can exit 0 after every request failed, leaving empty folders behind.
  if [ "$npm_status" -ne 0 ] || ! installed; then
    echo "test-web: npm ci did not install puppeteer-core (exit status $npm_status); npm said:" >&2
    cat "$npm_log" >&2
    exit 1
  fi
fi

SLO_BINARY=$PWD/build/src/slo SLO_SITE=$PWD/out/web SLO_SCREENSHOTS=$PWD/out/web-screenshots \
  node --test-reporter=tap --test-concurrency=1 --test tests/web/browser_test.js tests/web/firefox_test.js
