#!/usr/bin/env bash
# The page's benchmark: bash bench/web/run.sh [SITE] [KORVEL] after bash scripts/web.sh --build and the
# native build. Serves the site on a local port and runs web_bench.mjs.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
site="$(cd "${1:-$here/../../build-web/site}" && pwd)"
korvel="$(cd "$(dirname "${2:-$here/../../build/src/korvel}")" && pwd)/korvel"
tests="$here/../../tests/browser"
(cd "$tests" && npm ci --no-audit --no-fund --silent)
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" > /dev/null 2>&1 &
server=$!
trap 'kill "$server" 2> /dev/null || true' EXIT
sleep 1
KORVEL_SITE="$site" KORVEL_PAGE_URL="http://127.0.0.1:$port/index.html" KORVEL_BIN="$korvel" \
  KORVEL_BROWSER_TESTS="$(cd "$tests" && pwd)" node "$here/web_bench.mjs"
