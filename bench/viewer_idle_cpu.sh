#!/usr/bin/env bash
# The desktop viewer's processor use on a still scene: korvel-view on the demo under Xvfb, paced to the
# screen and unpaced (KORVEL_VSYNC=0), its CPU time over a window of SECONDS read from /proc.
# Usage: bench/viewer_idle_cpu.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$1
seconds=${2:-10}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/src/korvel" demo "$tmp/demo" > /dev/null
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

measure() {  # label, then the environment for the viewer
  local label=$1
  shift
  env "$@" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$build/src/korvel-view" "$tmp/demo" \
    > /dev/null 2> "$tmp/$label.log" &
  local runner=$!
  local pid=""
  for _ in $(seq 50); do
    pid=$(pgrep -P "$runner" -f korvel-view || true)
    [ -z "$pid" ] && pid=$(pgrep -n -f "^$build/src/korvel-view $tmp/demo" || true)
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
    'BEGIN { printf "%-10s %5.1f %% of one core over %d s\n", l, 100 * t / hz / s, s }'
  grep "device:" "$tmp/$label.log" || true
}

measure paced KORVEL_VSYNC=1
measure unpaced KORVEL_VSYNC=0
