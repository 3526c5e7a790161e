#!/bin/bash
# The show ends by itself, with status 0, when its music ends: a copy of `vort` beside a
# data/Bass2.mp3 of a few seconds, run full screen (Run in the setup dialog with its first
# choices) on a virtual X display with the dummy sound device. Usage: music_end.sh <build dir>
set -uo pipefail
. "$(dirname "$0")/lib.sh"
start_on_display "$@"

cp "$build/vort" "$work/vort"
mkdir -p "$work/data"
"$build/vort-synth" --seconds 3 "$work/data/Bass2.mp3" || exit 1
# Whatever else the show reads (pictures, clips, shaders) comes from the build tree.
for entry in "$build"/data/* "$build/glsl"; do
  [ -e "$entry" ] || continue
  name=$(basename "$entry")
  [ "$name" = Bass2.mp3 ] || ln -s "$entry" "$work/${entry#$build/}"
done

"$work/vort" 2> "$work/stderr" &
pid=$!
press_run $pid || { echo "FAIL: no setup dialog to press Run in"; cat "$work/stderr"; kill -9 $pid; exit 1; }
start=$(date +%s)
wait_exit $pid 120
elapsed=$(( $(date +%s) - start ))
cat "$work/stderr" >&2
echo "vort exited with status $exit_status after $elapsed s"
# Status 0, after the 2 s pause and the 3 s track (a show that ended at once would not have
# reached the music's end), and nothing reported.
[ "$exit_status" -eq 0 ] && [ "$elapsed" -ge 4 ] && ! grep -q '^VORT' "$work/stderr"
