#!/usr/bin/env bash
# The quickest way to the first picture: installs only what building and running the viewer needs,
# builds only the two programs (no tests, benchmarks or fuzz targets) into build-view/, writes the demo
# scenes into build-view/demo (once) and starts korvel-view there. Run it as a normal user: only the
# package installation asks for root.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --view
build=${VIEW_BUILD_DIR:-build-view}
launcher=()
if command -v ccache > /dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVEL_BUILD_TESTS=OFF -DKORVEL_BUILD_BENCH=OFF \
  -DKORVEL_FUZZ=OFF -DKORVEL_BUILD_QT=ON "${launcher[@]}" > /dev/null
cmake --build "$build" --target korvel korvel-view
if [ ! -f "$build/demo/dir10/model.x" ]; then
  "./$build/src/korvel" demo --force "$build/demo"
fi
exec "./$build/src/korvel-view" "$build/demo"
