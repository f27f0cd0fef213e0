#!/usr/bin/env bash
# The page's tests in Debian's headless Chromium: serves the built site below a path on a local port,
# installs the pinned driver (playwright-core, never a browser download) and runs the tests.
#   run.sh SITE_DIR [KORVEL]   KORVEL: the native headless tool to compare with (default build/src/korvel)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
site="$(cd "$1" && pwd)"
korvel="${2:-$here/../../build/src/korvel}"
[ -x "$korvel" ] || { echo "run.sh: the native korvel is needed to compare with: $korvel (bash scripts/build.sh)" >&2; exit 1; }

(cd "$here" && npm ci --no-audit --no-fund --silent)

# The site is served from its parent folder, so that the page runs below a path (/site/).
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$(dirname "$site")" > /dev/null 2>&1 &
server=$!
trap 'kill "$server" 2> /dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2> /dev/null && break
  sleep 0.1
done

KORVEL_PAGE_URL="http://127.0.0.1:$port/$(basename "$site")/index.html" KORVEL_BIN="$(cd "$(dirname "$korvel")" && pwd)/$(basename "$korvel")" \
  node --test --test-concurrency=1 ${KORVEL_TEST_PATTERN:+--test-name-pattern="$KORVEL_TEST_PATTERN"} "$here"/*.test.mjs
