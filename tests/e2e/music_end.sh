#!/bin/bash
# The show ends by itself, with status 0, when its music ends: a copy of `vort` beside a
# data/Bass2.mp3 of a few seconds, run full screen on a virtual X display with the dummy sound
# device. Usage: music_end.sh <build dir>
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$build/vort" "$work/vort"
mkdir -p "$work/data"
"$build/vort-synth" --seconds 3 "$work/data/Bass2.mp3"
# Whatever else the show reads (pictures, clips, shaders) comes from the build tree.
for entry in "$build"/data/* "$build/glsl"; do
  [ -e "$entry" ] || continue
  name=$(basename "$entry")
  [ "$name" = Bass2.mp3 ] || ln -s "$entry" "$work/${entry#$build/}"
done

export SDL_AUDIODRIVER=dummy
run=(timeout 120 "$work/vort")
if [ -z "${DISPLAY:-}" ]; then
  run=(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
fi
start=$(date +%s)
status=0
"${run[@]}" 2> "$work/stderr" || status=$?
elapsed=$(( $(date +%s) - start ))
cat "$work/stderr" >&2
echo "vort exited with status $status after $elapsed s"
# A fatal error also exits with 0: the run must have lasted the 2 s pause plus the 3 s track and
# reported nothing.
[ "$status" -eq 0 ]
[ "$elapsed" -ge 4 ]
! grep -q '^VORT' "$work/stderr"
