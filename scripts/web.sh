#!/usr/bin/env bash
# Korvel View in the browser: builds the page into build-web/site/ and serves it on
# http://127.0.0.1:8000/ (stop with Ctrl+C).
#   web.sh            build, then serve
#   web.sh --build    only build
#   web.sh --test     build, then run the browser tests in headless Chromium
# The libraries the native build takes from Debian are built for WebAssembly from Debian's own source
# packages (fetched once with a private apt configuration in build-web/apt/, cached in build-web/deps/).
# The demo the site ships is written by the native korvel, built first.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${WEB_BUILD_DIR:-$here/build-web}"
mode="${1:-serve}"
case "$mode" in
  serve|--build|--test) ;;
  *) echo "usage: web.sh [--build | --test]" >&2; exit 2 ;;
esac

# What the native korvel needs (it writes the demo the site ships), then what the page needs.
bash "$here/scripts/install-deps.sh" --view
bash "$here/scripts/install-deps.sh" --web
# Debian's emcc finds its JavaScript helpers (acorn, terser) among the system's node modules.
export NODE_PATH=/usr/share/nodejs
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
jobs="${WEB_JOBS:-2}"

bash "$here/scripts/web_deps.sh" "$out" "$jobs"

# The native korvel writes the demo the site ships: the one of the native build in build/ when it is
# configured, else a small native build of its own in build-web/native.
native_build="$here/build"
if [ ! -f "$native_build/CMakeCache.txt" ]; then
  native_build="$out/native"
  cmake -S "$here" -B "$native_build" -G Ninja "${launcher[@]}" -DKORVEL_BUILD_QT=OFF -DKORVEL_BUILD_TESTS=OFF \
    -DKORVEL_BUILD_BENCH=OFF > /dev/null
fi
cmake --build "$native_build" -j "$jobs" --target korvel

cmake -S "$here" -B "$out/cmake" -G Ninja --toolchain "$here/cmake/web-toolchain.cmake" "${launcher[@]}" \
  -DKORVEL_WEB_DEPS="$out/deps" -DKORVEL_WEB_SITE="$out/site" -DKORVEL_NATIVE_TOOL="$native_build/src/korvel" \
  -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$out/cmake" -j "$jobs" --target korvel_web_site
echo "The page: $out/site/index.html"

case "$mode" in
  --build) ;;
  --test) bash "$here/tests/browser/run.sh" "$out/site" ;;
  serve)
    echo "Serving $out/site on http://127.0.0.1:8000/ (Ctrl+C stops)"
    cd "$out/site" && exec python3 -m http.server 8000 --bind 127.0.0.1 ;;
esac
