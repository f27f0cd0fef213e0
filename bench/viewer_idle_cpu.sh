#!/usr/bin/env bash
# The desktop viewer's processor use with the camera still: korvel-view under Xvfb, paced to the screen
# and unpaced (KORVEL_VSYNC=0), its CPU time (all threads) over a window of SECONDS read from /proc. The
# demo's scene 10 (its creature keeps breathing, so every frame is drawn anew) and a folder without
# scenes (the cheapest frame: what the pace alone saves). Without a GPU, Mesa draws on the processor.
# Usage: bench/viewer_idle_cpu.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$1
seconds=${2:-10}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/src/korvel" demo "$tmp/demo" > /dev/null
mkdir "$tmp/empty"
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

measure() {  # label, folder, then the environment for the viewer
  local label=$1 folder=$2
  shift 2
  env "$@" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$build/src/korvel-view" "$folder" \
    > /dev/null 2> "$tmp/$label.log" &
  local runner=$!
  local pid=""
  for _ in $(seq 50); do
    pid=$(pgrep -P "$runner" -f korvel-view || true)
    [ -z "$pid" ] && pid=$(pgrep -n -f "^$build/src/korvel-view $folder" || true)
    [ -n "$pid" ] && break
    sleep 0.2
  done
  [ -n "$pid" ] || { echo "korvel-view did not start"; cat "$tmp/$label.log"; exit 1; }
  sleep 3  # past start-up and the first scene load
  local before after
  before=$(cpu_ticks "$pid")
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  kill "$pid"
  wait "$runner" 2> /dev/null || true
  awk -v t=$((after - before)) -v hz="$ticks" -v s="$seconds" -v l="$label" \
    'BEGIN { printf "%-16s %5.1f %% of one core over %d s\n", l, 100 * t / hz / s, s }'
}

measure demo-paced "$tmp/demo" KORVEL_VSYNC=1
grep "device:" "$tmp/demo-paced.log" || true
measure demo-unpaced "$tmp/demo" KORVEL_VSYNC=0
measure empty-paced "$tmp/empty" KORVEL_VSYNC=1
measure empty-unpaced "$tmp/empty" KORVEL_VSYNC=0
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
