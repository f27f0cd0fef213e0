#!/usr/bin/env bash
# Installs the npm packages that check the glTF files korvel export-glb writes (the Khronos validator,
# three.js and playwright-core, which drives the system's Chromium), at the versions pinned in
# tests/gltf/package-lock.json, into tests/gltf/node_modules. Node.js and npm come from Debian when
# missing. No browser is downloaded.
set -euo pipefail
cd "$(dirname "$0")/../tests/gltf"
if ! command -v npm > /dev/null || ! command -v node > /dev/null; then
  as_root=()
  [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends nodejs npm
fi
# Installed again only when the pinned versions changed since the last install.
if [ ! -f node_modules/.package-lock.json ] || ! cmp -s package-lock.json .installed-lock.json; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts
  cp package-lock.json .installed-lock.json
fi
