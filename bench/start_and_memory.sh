#!/usr/bin/env bash
# Start to first frame and resident memory of the headless viewer on the demo's scenes: korvel render
# drawing one frame (start-up, scene load, one composed frame, the PNG written), its wall time and
# peak resident set from GNU time, on one thread and on two.
# Usage: bench/start_and_memory.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/src/korvel" demo "$tmp/demo" > /dev/null
printf 'idle 1\n' > "$tmp/one.txt"
cd "$tmp/demo"
for threads in 1 2; do
  KORVEL_THREADS=$threads /usr/bin/time -f "threads $threads: %e s start to first frame written, %M KB peak resident" \
    "$build/src/korvel" render --script "$tmp/one.txt" --out "$tmp/first.png"
done
