#!/usr/bin/env bash
# The desktop viewer's processor use: korvel-view under Xvfb, its CPU time (all threads) over a window
# of SECONDS read from /proc, on the device the desktop gets without a GPU (the reference device):
#   demo-paced     the demo's scene 10 paced to the screen; its creature keeps breathing, so every
#                  frame is drawn anew
#   still-paced    the same with Modify switched off (Ctrl+M): the picture does not change, so the
#                  device presents the last one again instead of drawing it
#   empty-paced    a folder without scenes: the cheapest frame
#   demo-unpaced   the demo without pacing (KORVEL_VSYNC=0): frames back to back
# For the still run, two dumps of the window a second apart tell whether the picture really stood still
# (compared above the status bar, whose frame rate changes).
# VIEWER, when given, is the korvel-view measured instead of BUILD_DIR's (an older build, to compare
# back to back); BUILD_DIR's korvel still writes the demo.
# Usage: bench/viewer_idle_cpu.sh BUILD_DIR [SECONDS] [VIEWER]
set -euo pipefail
build=$1
seconds=${2:-10}
viewer=$(realpath "${3:-$build/src/korvel-view}")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/src/korvel" demo "$tmp/demo" > /dev/null
mkdir "$tmp/empty"
ticks=$(getconf CLK_TCK)

# User and system ticks of a process; nothing once it has ended.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2> /dev/null || true; }
# The viewer's display and X authority, for xdotool and xwd.
x_env() { tr '\0' '\n' < "/proc/$1/environ" | grep -E '^(DISPLAY|XAUTHORITY)='; }
# The Xvfb process that serves a viewer's display. xvfb-run ends it when the viewer ends, but not
# always on a loaded machine; end_x_server ends one left behind (only if it still serves that display).
x_server() {
  local display
  display=$( (x_env "$1" 2> /dev/null || true) | sed -n 's/^DISPLAY=//p')
  if [ -n "$display" ]; then (pgrep -a -x Xvfb || true) | awk -v d="$display" '$3 == d { print $1 " " d }'; fi
}
end_x_server() {
  local pid=${1%% *} display=${1#* }
  [ -n "$1" ] || return 0
  sleep 0.5
  if ps -o args= -p "$pid" 2> /dev/null | grep -q "^Xvfb $display "; then kill "$pid" 2> /dev/null || true; fi
}
# A big-endian 32-bit field of a window dump at a byte offset.
xwd_field() { od -An -tu1 -j "$2" -N4 "$1" | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4}'; }
# The bytes of a window dump up to the status bar: header, colour map, all rows but the last 40.
xwd_above_status() {
  local header colours row height
  header=$(xwd_field "$1" 0) colours=$(xwd_field "$1" 76) row=$(xwd_field "$1" 48) height=$(xwd_field "$1" 20)
  echo $((header + 12 * colours + row * (height - 40)))
}

ended() {  # label, runner: a viewer that ended by itself is reported with its output
  wait "$2" 2> /dev/null || true
  printf '%-16s the viewer ended before the measurement did:\n' "$1"
  cat "$tmp/$1.log"
}

measure() {  # label, folder, still (1: Modify off), then the environment for the viewer
  local label=$1 folder=$2 still=$3
  shift 3
  env "$@" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$viewer" "$folder" \
    > /dev/null 2> "$tmp/$label.log" &
  local runner=$!
  local pid=""
  # By process name: xvfb-run's own short-lived subshells carry the viewer's command line too.
  for _ in $(seq 50); do
    pid=$(pgrep -P "$runner" -x korvel-view || true)
    [ -z "$pid" ] && pid=$(pgrep -n -f "^$viewer $folder" || true)
    [ -n "$pid" ] && break
    sleep 0.2
  done
  [ -n "$pid" ] || { echo "korvel-view did not start"; cat "$tmp/$label.log"; exit 1; }
  sleep 3  # past start-up and the first scene load
  [ -e "/proc/$pid" ] || { ended "$label" "$runner"; return; }
  local note=""
  if [ "$still" = 1 ]; then
    local xenv window
    mapfile -t xenv < <(x_env "$pid")
    window=$(env "${xenv[@]}" xdotool search --sync --onlyvisible --pid "$pid" --name "Korvel" | head -1)
    env "${xenv[@]}" xdotool windowfocus --sync "$window" key ctrl+m
    sleep 1
    env "${xenv[@]}" xwd -silent -id "$window" > "$tmp/a.xwd"
    sleep 1
    env "${xenv[@]}" xwd -silent -id "$window" > "$tmp/b.xwd"
    if cmp -s -n "$(xwd_above_status "$tmp/a.xwd")" "$tmp/a.xwd" "$tmp/b.xwd"; then note="  (picture still)"; else note="  (picture CHANGED)"; fi
  fi
  local before after server
  server=$(x_server "$pid")
  before=$(cpu_ticks "$pid")
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  kill "$pid" 2> /dev/null || true
  wait "$runner" 2> /dev/null || true
  end_x_server "$server"
  if [ -z "$before" ] || [ -z "$after" ]; then
    ended "$label" "$runner"
    return
  fi
  awk -v t=$((after - before)) -v hz="$ticks" -v s="$seconds" -v l="$label" -v n="$note" \
    'BEGIN { printf "%-16s %5.1f %% of one core over %d s%s\n", l, 100 * t / hz / s, s, n }'
}

measure demo-paced "$tmp/demo" 0 KORVEL_VSYNC=1
grep "device:" "$tmp/demo-paced.log" || true
measure still-paced "$tmp/demo" 1 KORVEL_VSYNC=1
measure empty-paced "$tmp/empty" 0 KORVEL_VSYNC=1
measure demo-unpaced "$tmp/demo" 0 KORVEL_VSYNC=0
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
