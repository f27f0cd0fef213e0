#!/usr/bin/env bash
# korvel-view on an X server with a window manager (Xvfb and openbox), with the device it picks and
# with OpenGL forced: the window's outer frame stands at 197, 117, and Alt+F4, which the window manager
# offers although the window has no close box, ends the viewer as File > Close does, with exit code 0. Skipped (77) without the tools.
set -uo pipefail
viewer=$1
source "$(dirname "$0")/x_session.sh"
cd "$work" || exit 1

# One run of the viewer with the given environment settings; its findings go to stdout, failures set
# status.
status=0
run_viewer() {
  local label=$1
  shift
  env "$@" LIBGL_ALWAYS_SOFTWARE=1 "$viewer" > viewer.log 2>&1 &
  local viewer_pid=$!
  window=$(timeout 30 xdotool search --sync --name '^Korvel Viewer$' | head -n 1)
  if [ -z "$window" ]; then
    echo "FAIL ($label): no window"; cat viewer.log; kill "$viewer_pid" 2> /dev/null; wait "$viewer_pid"; status=1; return
  fi
  local corner="" failed=0
  for _ in $(seq 100); do
    corner=$(frame_corner)
    [ "$corner" = "197,117" ] && break
    sleep 0.1
  done
  if [ "$corner" != "197,117" ]; then echo "FAIL ($label): the frame stands at $corner, not at 197,117"; failed=1; fi

  activate "$window"
  xdotool key alt+F4
  for _ in $(seq 100); do kill -0 "$viewer_pid" 2> /dev/null || break; sleep 0.1; done
  if kill -0 "$viewer_pid" 2> /dev/null; then
    echo "FAIL ($label): Alt+F4 did not end the viewer"
    kill "$viewer_pid"
    wait "$viewer_pid"
    status=1
    return
  fi
  wait "$viewer_pid"
  local code=$?
  if [ "$code" -ne 0 ]; then echo "FAIL ($label): exit code $code"; failed=1; fi
  if [ "$failed" -eq 0 ]; then
    echo "$label: frame at $corner; Alt+F4 ended the viewer with exit code 0"
  else
    cat viewer.log
    status=1
  fi
}

# The frame is the client window's parent: its corner is the client's less the client's offset in it.
frame_corner() {
  xwininfo -id "$window" | awk '/Absolute upper-left X/ {ax=$4} /Absolute upper-left Y/ {ay=$4}
    /Relative upper-left X/ {rx=$4} /Relative upper-left Y/ {ry=$4} END {print ax - rx "," ay - ry}'
}

# The device the viewer picks on a software OpenGL (its own), then OpenGL forced.
run_viewer "default device" -u KORVEL_ALLOW_SOFTWARE_GL
run_viewer "OpenGL forced" KORVEL_ALLOW_SOFTWARE_GL=1
exit "$status"
