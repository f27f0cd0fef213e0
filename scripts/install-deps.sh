#!/usr/bin/env bash
# Installs the Debian packages Korvel View needs, when any is missing. Without arguments: everything to
# build, run and test it. With --view: only what building and running the programs needs. With --web:
# what building the browser page and its tests needs.
# Run as a normal user, it asks for root (sudo) only when a package is missing.
set -euo pipefail

view_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libegl-dev libopengl-dev libegl-mesa0 libgl1-mesa-dri
  libstb-dev libsquish-dev zlib1g-dev libtinygltf-dev libjpeg62-turbo-dev libpng-dev
  fonts-ipafont-gothic xdg-utils  # the Japanese message texts; the help page
)
test_packages=(
  googletest libgtest-dev libbenchmark-dev nlohmann-json3-dev
  xvfb xauth
  openbox xdotool x11-utils x11-apps  # the viewer under a window manager; window dumps in the benchmarks
  dpkg-dev file chromium  # the package's library dependencies; the help page in a browser
  groff-base ccache  # the manual pages' check; the fuzz build's compiler cache
  nodejs  # the glTF checks (validator, three.js) run on node
  clang libclang-rt-14-dev  # the fuzz targets
)
web_packages=(
  emscripten cmake ninja-build python3 libstb-dev
  dpkg-dev  # apt-get source unpacks the libraries built for WebAssembly
  chromium nodejs  # the browser tests, headless, driven from node
  libegl1 libegl-mesa0 libgl1-mesa-dri  # the page's benchmark on Mesa's llvmpipe (ANGLE's OpenGL ES backend)
)

packages=("${view_packages[@]}")
case "${1:-}" in
  --view) ;;
  --web)
    packages=("${web_packages[@]}")
    # The browser tests' driver comes from the npm registry; a node with its own npm (NodeSource's)
    # needs no Debian npm, which would conflict with it.
    command -v npm > /dev/null || packages+=(npm) ;;
  "") packages+=("${test_packages[@]}") ;;
  --list-view) printf '%s\n' "${view_packages[@]}"; exit 0 ;;
  --list-web) printf '%s\n' "${web_packages[@]}"; exit 0 ;;
  --list) printf '%s\n' "${view_packages[@]}" "${test_packages[@]}" "${web_packages[@]}"; exit 0 ;;
  *) echo "usage: install-deps.sh [--view | --web | --list | --list-view | --list-web]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# The npm packages of the glTF checks, for the whole set only.
install_npm() { [ "${1:-}" = "--view" ] || bash "$(dirname "$0")/install-gltf-checks.sh"; }
if [ ${#missing[@]} -eq 0 ]; then
  install_npm "${1:-}"
  exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo > /dev/null || { echo "install-deps.sh: these packages are missing and there is no sudo; install them as root: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
install_npm "${1:-}"
