#!/usr/bin/env bash
# korvel-view as a user starts it: --help and --version need no display, an unknown option is one line
# and exit code 2 without a window, a start folder without scenes explains itself on stderr, and the
# manual pages are made from the programs' help texts.
# Usage: view_program_test.sh KORVEL_VIEW KORVEL MAN_PAGE_DIR
source "$(dirname "$0")/../support/shell_test.sh"
view=$1
korvel=$2
man_dir=$3

# No display at all: these must answer before any window is made.
no_window() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@"; }

no_window "$view" --help > "$tmp/out" 2> "$tmp/err" || fail "--help exited with $?"
head -1 "$tmp/out" | grep -q '^usage: korvel-view \[FOLDER\]' || fail "--help: $(head -1 "$tmp/out")"
[ ! -s "$tmp/err" ] || fail "--help wrote to stderr: $(cat "$tmp/err")"

no_window "$view" --version > "$tmp/out" || fail "--version exited with $?"
[ "$(cat "$tmp/out")" = "korvel-view $("$korvel" --version | cut -d' ' -f2)" ] ||
  fail "the two programs disagree on the version: $(cat "$tmp/out") / $("$korvel" --version)"

for args in "--fullscreen" "-x" "one two" "$tmp/missing"; do
  status=0
  # shellcheck disable=SC2086
  no_window "$view" $args > "$tmp/out" 2> "$tmp/err" || status=$?
  [ "$status" -eq 2 ] || fail "korvel-view $args exited with $status, not 2: $(cat "$tmp/err")"
  [ "$(wc -l < "$tmp/err")" -eq 1 ] || fail "korvel-view $args: not one line on stderr: $(cat "$tmp/err")"
  [ ! -s "$tmp/out" ] || fail "korvel-view $args wrote to stdout"
done

# Started in a folder without scenes it runs as always and says where it looked and what to do.
mkdir -p "$tmp/empty" "$tmp/elsewhere"
status=0
(cd "$tmp/elsewhere" && QT_QPA_PLATFORM=offscreen timeout 4 "$view" ../empty > /dev/null 2> "$tmp/err") || status=$?
[ "$status" -eq 124 ] || fail "korvel-view in an empty folder ended with $status: $(cat "$tmp/err")"
grep -q "no scenes in $tmp/empty" "$tmp/err" || fail "no note naming the empty start folder: $(cat "$tmp/err")"
grep -q "korvel demo DIR" "$tmp/err" || fail "the note does not say how to get scenes"

"$korvel" demo "$tmp/demo" > /dev/null
status=0
QT_QPA_PLATFORM=offscreen timeout 4 "$view" "$tmp/demo" > /dev/null 2> "$tmp/err" || status=$?
[ "$status" -eq 124 ] || fail "korvel-view on the demo ended with $status: $(cat "$tmp/err")"
if grep -q "no scenes" "$tmp/err"; then fail "a note although the demo folder holds scenes"; fi

# The manual pages hold every help text and render without warnings.
for page in korvel korvel-view; do
  [ -f "$man_dir/$page.1" ] || fail "no manual page $page.1"
  if command -v groff > /dev/null; then
    warnings=$(groff -man -Tutf8 -ww -z "$man_dir/$page.1" 2>&1)
    [ -z "$warnings" ] || fail "$page.1: $warnings"
  fi
done
grep -q 'KORVEL_VSYNC=0' "$man_dir/korvel-view.1" || fail "korvel-view.1 lacks the help text"
"$korvel" --help | sed -n 's/^  \([a-z]*\) .*/\1/p' > "$tmp/verbs"
[ -s "$tmp/verbs" ] || fail "no verbs in korvel --help"
while read -r verb; do
  grep -q "^usage: korvel $verb" <(sed 's/\\-/-/g' "$man_dir/korvel.1") || fail "korvel.1 lacks korvel $verb --help"
done < "$tmp/verbs"
echo "korvel-view answers its options, explains an empty folder, and both manual pages are whole"
