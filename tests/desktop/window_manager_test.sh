#!/usr/bin/env bash
# korvel-view on an X server with a window manager (Xvfb and openbox): the window's outer frame
# stands at 197, 117, and Alt+F4, which the window manager offers although the window has no close
# box, ends the viewer as File > Close does, with exit code 0. Skipped (77) without the tools.
set -uo pipefail
viewer=$1
for tool in Xvfb openbox xdotool xwininfo; do
  command -v "$tool" > /dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

display=:$((200 + RANDOM % 600))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 100); do xwininfo -root > /dev/null 2>&1 && break; sleep 0.1; done
openbox --sm-disable > "$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xwininfo -root -children 2>/dev/null | grep -q openbox && break; sleep 0.1; done
sleep 0.5

cd "$work" || exit 1
KORVEL_ALLOW_SOFTWARE_GL=1 LIBGL_ALWAYS_SOFTWARE=1 "$viewer" > viewer.log 2>&1 &
viewer_pid=$!
window=$(timeout 30 xdotool search --sync --name '^Korvel Viewer$' | head -n 1)
[ -n "$window" ] || { echo "FAIL: no window"; cat viewer.log; exit 1; }

# The frame is the client window's parent: its corner is the client's less the client's offset in it.
frame_corner() {
  xwininfo -id "$window" | awk '/Absolute upper-left X/ {ax=$4} /Absolute upper-left Y/ {ay=$4}
    /Relative upper-left X/ {rx=$4} /Relative upper-left Y/ {ry=$4} END {print ax - rx "," ay - ry}'
}
corner=""
for _ in $(seq 50); do
  corner=$(frame_corner)
  [ "$corner" = "197,117" ] && break
  sleep 0.1
done
status=0
if [ "$corner" != "197,117" ]; then echo "FAIL: the frame stands at $corner, not at 197,117"; status=1; fi

xdotool windowactivate --sync "$window" key alt+F4
for _ in $(seq 100); do kill -0 "$viewer_pid" 2> /dev/null || break; sleep 0.1; done
if kill -0 "$viewer_pid" 2> /dev/null; then
  echo "FAIL: Alt+F4 did not end the viewer"
  kill "$viewer_pid"
  exit 1
fi
wait "$viewer_pid"
code=$?
if [ "$code" -ne 0 ]; then echo "FAIL: exit code $code"; status=1; fi
[ "$status" -eq 0 ] && echo "frame at $corner; Alt+F4 ended the viewer with exit code 0"
[ "$status" -eq 0 ] || cat viewer.log
exit "$status"
