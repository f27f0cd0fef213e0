# Sourced by the desktop tests: an X server (Xvfb, 1280 x 1024) with a window manager (openbox) on a
# display of its own, and $work, a scratch folder; both go when the test ends. Without the tools the
# test is skipped (77). Processes the test starts are ended at the end too when it adds them to pids.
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
# Up once it announces itself on the root window (on a busy machine that takes a while).
wm_ready() {
  if command -v xprop > /dev/null; then
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'
  else
    xwininfo -root -children 2> /dev/null | grep -q openbox
  fi
}
for _ in $(seq 200); do wm_ready && break; sleep 0.1; done
sleep 0.5

# Activates window $1, trying until the window manager takes it: on a busy machine it may still be
# settling after the window appears.
activate() {
  for _ in $(seq 50); do xdotool windowactivate --sync "$1" 2> /dev/null && return 0; sleep 0.1; done
  xdotool windowfocus --sync "$1"
}
