#!/usr/bin/env bash
# korvel-view under a window manager (Xvfb and openbox), worked with xdotool as a person would: the
# window grows when resized, Ctrl+Shift+F fills the screen and Esc leaves it, a folder without scenes
# is noted on stderr as well as in the window, and Alt+F4 still ends the viewer with exit code 0. Skipped
# (77) without the tools.
set -uo pipefail
viewer=$1
source "$(dirname "$0")/x_session.sh"
fail() { echo "FAIL: $*"; cat "$work/viewer.log" 2> /dev/null; exit 1; }

# An empty start folder, and a home folder of its own so that nothing of the user's is read or kept.
mkdir -p "$work/empty" "$work/home"
cd "$work/empty" || exit 1
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
  LIBGL_ALWAYS_SOFTWARE=1 "$viewer" > "$work/viewer.log" 2>&1 &
viewer_pid=$!
pids+=("$viewer_pid")
window=$(timeout 30 xdotool search --sync --name '^Korvel Viewer$' | head -n 1)
[ -n "$window" ] || fail "no window"
grep -q "no scenes in" "$work/viewer.log" || fail "no note on stderr for the empty folder"

size() { xwininfo -id "$window" | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w "x" h}'; }
wait_for() {  # wait_for CONDITION-COMMAND...: up to five seconds
  for _ in $(seq 50); do "$@" && return 0; sleep 0.1; done
  return 1
}
first=$(size)
width_is() { [ "$(size | cut -dx -f1)" "$1" "$2" ]; }

xdotool windowsize --sync "$window" 1000 800
wait_for width_is -eq 1000 || fail "the window did not grow to 1000 wide: $(size), first $first"

activate "$window"
xdotool key ctrl+shift+f
wait_for width_is -eq 1280 || fail "Ctrl+Shift+F did not fill the 1280 x 1024 screen: $(size)"
[ "$(size)" = "1280x1024" ] || fail "full screen is $(size), not the screen's 1280x1024"
xdotool key Escape
wait_for width_is -lt 1280 || fail "Esc did not leave full screen: $(size)"

activate "$window"
xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$viewer_pid" 2> /dev/null || break; sleep 0.1; done
kill -0 "$viewer_pid" 2> /dev/null && fail "Alt+F4 did not end the viewer"
wait "$viewer_pid"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
echo "grew from $first to 1000 wide, filled the screen and left it, ended with exit code 0"
