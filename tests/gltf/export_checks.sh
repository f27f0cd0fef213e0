#!/usr/bin/env bash
# korvel export-glb on every scene of the demo folder: each file passes the Khronos glTF validator
# with no error and no warning, and three.js loads it in headless Chromium and plays every motion.
# Usage: export_checks.sh KORVEL
set -euo pipefail
korvel=$1
here=$(cd "$(dirname "$0")" && pwd)
[ -d "$here/node_modules/gltf-validator" ] || { echo "export_checks.sh: run scripts/install-gltf-checks.sh first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$korvel" demo "$work/start" > /dev/null
files=()
for scene in 10 20 30 11; do
  "$korvel" export-glb --root "$work/start" "$scene" "$work/scene$scene.glb"
  files+=("$work/scene$scene.glb")
done
node "$here/validate.mjs" "${files[@]}"
for f in "${files[@]}"; do
  node "$here/play_in_three.mjs" "$f" 11
done
