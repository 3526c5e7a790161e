#!/usr/bin/env bash
# vort-capture's video errors: ffmpeg missing or failing, an output path that cannot be written, a
# range or moment outside the music, a rate that does not divide the sample rate. Each gives its
# message and a non-zero status, and leaves no file under the final name and no temporary file.
set -u
. "$(dirname "$0")/lib.sh"
start_headless "$@"

# A stand-in ffmpeg that refuses at once, and a folder with no ffmpeg at all.
mkdir "$work/failing" "$work/empty" "$work/out"
printf '#!/bin/sh\necho "stand-in ffmpeg: refusing" >&2\nexit 3\n' > "$work/failing/ffmpeg"
chmod +x "$work/failing/ffmpeg"
touch "$work/plain-file"

# expect NAME MESSAGE PATH-VALUE ARGS...: runs vort-capture with PATH set to PATH-VALUE.
expect() {
  local name=$1 message=$2 path=$3
  shift 3
  local status=0
  PATH=$path "$build/vort-capture" "$@" >/dev/null 2>"$work/err" || status=$?
  if [ $status -eq 0 ]; then echo "FAIL: $name: status 0"; fail=1; fi
  if ! grep -qF -- "$message" "$work/err"; then
    echo "FAIL: $name: no message \"$message\""; cat "$work/err"; fail=1
  fi
  if [ -n "$(ls -A "$work/out")" ]; then
    echo "FAIL: $name: left files behind:"; ls -A "$work/out"; fail=1
    rm -rf "$work/out"/* "$work/out"/.[!.]*
  fi
}

short=(--mode 64x48 --from 12 --to 12.1)
expect "ffmpeg missing" "ffmpeg not found" "$work/empty" "${short[@]}" --out "$work/out/a.mp4"
expect "ffmpeg failing" "ffmpeg failed (status 3); nothing was written to $work/out/a.mp4" \
  "$work/failing:$PATH" "${short[@]}" --out "$work/out/a.mp4"
expect "missing folder" "cannot write $work/out/none/a.mp4" "$PATH" "${short[@]}" --out "$work/out/none/a.mp4"
expect "file as folder" "cannot write $work/plain-file/a.mp4" "$PATH" "${short[@]}" --out "$work/plain-file/a.mp4"
mkdir "$work/d.mkv"
expect "folder as file" "cannot write $work/d.mkv: it is a folder" "$PATH" "${short[@]}" --out "$work/d.mkv"
expect "range past the end" "--from 30 --to 40 is outside the music" "$PATH" --mode 64x48 --from 30 --to 40 \
  --out "$work/out/a.mp4"
expect "moment past the end" "--at 50 is outside the music" "$PATH" --mode 64x48 --at 50
expect "uneven rate" "--fps 24 does not divide 44100 samples per second evenly" "$PATH" "${short[@]}" --fps 24 \
  --out "$work/out/a.mp4"
expect "odd size" "a video needs an even width and height" "$PATH" --mode 65x48 --from 12 --to 12.1 \
  --out "$work/out/a.mp4"

# A failed capture leaves an earlier file of the same name as it was.
echo "earlier" > "$work/out/keep.mp4"
PATH="$work/failing:$PATH" "$build/vort-capture" "${short[@]}" --out "$work/out/keep.mp4" 2>/dev/null
[ "$(cat "$work/out/keep.mp4")" = earlier ] || { echo "FAIL: a failed capture replaced keep.mp4"; fail=1; }
[ "$(ls -A "$work/out")" = keep.mp4 ] || { echo "FAIL: temporary files left:"; ls -A "$work/out"; fail=1; }

[ $fail = 0 ] && echo "ok: every video error has its message, a non-zero status and leaves nothing behind"
exit $fail
