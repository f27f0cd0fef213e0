#!/usr/bin/env bash
# Runs a desktop test a second time when the first run fails: a window manager just started on a busy
# machine now and then does not take the first window (its frame stays at 0,0 and Alt+F4 reaches
# nothing), which says nothing about the viewer. A real fault fails both runs. A skip (77) is passed on.
"$@"
code=$?
if [ "$code" -eq 0 ] || [ "$code" -eq 77 ]; then exit "$code"; fi
echo "the first run failed with exit code $code; running it once more"
"$@"
