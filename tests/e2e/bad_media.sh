#!/usr/bin/env bash
# Bad media: a run-time tree with one file missing or broken per row, rendered by vort-capture at
# a few moments. A fatal row must end with a non-zero status and its exact message on standard
# error; a row that loads must end with status 0 and no message but its own warning.
set -u
. "$(dirname "$0")/lib.sh"
start_headless "$@"
CLIPS=(flagnew people rigpump2 bangnew1 riot rigpump3 b52fly bangnew2 burnflag coptersunset b52takeoff bangnew3)
# Moments with slides, live video, fire and both scenes on screen.
MOMENTS=2,6.5,9,13,17.5,22,25.05

# A fresh tree beside a copy of vort-capture: glsl/ and data/ hold links to the built files, so a
# row replaces a file by removing its link. Messages name each file in the tree, as it was found.
new_tree() {
  tree=$work/tree
  rm -rf "$tree"
  mkdir -p "$tree/glsl" "$tree/data"
  cp "$build/vort-capture" "$tree/"
  ln -s "$build"/glsl/* "$tree/glsl/"
  ln -s "$build"/data/* "$tree/data/"
}

# Replaces file $1 of the tree with standard input.
put() { rm -f "$tree/$1"; cat >"$tree/$1"; }

# Every clip of the tree replaced with standard input.
put_clips() {
  local bytes=$work/clip
  cat >"$bytes"
  for c in "${CLIPS[@]}"; do put "data/${c}_20fps_256x128.mpg" <"$bytes"; done
}

# run_row NAME fatal|loads EXPECTED: renders the moments; a fatal row expects a non-zero status and
# the line "EXPECTED" (prefix match for messages that carry a decoder's log) on standard error; a
# row that loads expects status 0 and nothing on standard error but an EXPECTED warning, if given.
run_row() {
  local name=$1 outcome=$2 expected=$3 status=0
  "$tree/vort-capture" --mode 320x240 --fps 10 --at "$MOMENTS" --out "$work/frames" >/dev/null 2>"$work/err" || status=$?
  rm -rf "$work/frames"
  # vort-capture's own closing summary is not a message of the show.
  sed -i '/^vort-capture: [0-9]* frames drawn/d' "$work/err"
  if grep -q "ERROR: AddressSanitizer\|runtime error:" "$work/err"; then
    echo "FAIL $name: sanitizer finding"; cat "$work/err"; fail=1; return
  fi
  if [ "$outcome" = fatal ]; then
    if [ $status = 0 ] || [ $status -ge 128 ]; then
      echo "FAIL $name: exit status $status, expected a fatal error"; cat "$work/err"; fail=1; return
    fi
    if ! grep -qF -- "$expected" "$work/err"; then
      echo "FAIL $name: expected \"$expected\", got:"; cat "$work/err"; fail=1; return
    fi
  else
    if [ $status != 0 ]; then
      echo "FAIL $name: exit status $status, expected it to load"; cat "$work/err"; fail=1; return
    fi
    if [ -s "$work/err" ] && { [ -z "$expected" ] || grep -vqF -- "$expected" "$work/err"; }; then
      echo "FAIL $name: unexpected messages:"; cat "$work/err"; fail=1; return
    fi
  fi
  echo "ok $name: status $status"
}

tiny_jpeg() {  # a picture from the stand-in media as a JPEG, with extra ffmpeg filters $1
  ffmpeg -nostdin -loglevel error -i "$build/data/title.jpg" -vf "$1" -f image2 -c:v mjpeg -
}

new_tree; rm "$tree/data/Bass2.mp3"
run_row "missing music" fatal "error opening file: $tree/data/Bass2.mp3"
new_tree; rm "$tree/data/oprod.jpg"
run_row "missing slide" fatal "error opening file: $tree/data/oprod.jpg"
new_tree; rm "$tree/data/vc2_a.jpg"
run_row "missing sprite alpha" fatal "error opening file: $tree/data/vc2_a.jpg"
new_tree; rm "$tree/data/riot_20fps_256x128.mpg"
run_row "missing clip" fatal "error opening file: $tree/data/riot_20fps_256x128.mpg"
for src in basic.vs basic_norm.vs depth.fs heat.fs sharpen.fs; do
  new_tree; rm "$tree/glsl/$src"
  run_row "missing glsl/$src" fatal "Couldn't find file $tree/glsl/$src"
done

new_tree; printf 'GARBAGE, NOT A PICTURE' | put data/title.jpg
run_row "corrupt JPEG" fatal "error reading JPEG file $tree/data/title.jpg: Not a JPEG file: starts with 0x47 0x41"
new_tree; head -c 2000 "$build/data/title.jpg" | put data/title.jpg
run_row "truncated JPEG" loads "damaged JPEG file $tree/data/title.jpg: Premature end of JPEG file"
new_tree; tiny_jpeg format=gray | put data/title.jpg
run_row "greyscale JPEG" loads ""
new_tree; tiny_jpeg scale=1:1 | put data/oprod.jpg
run_row "1-pixel JPEG" loads ""

new_tree; head -c 30000 "$build/data/flagnew_20fps_256x128.mpg" | put_clips
run_row "truncated clip" loads ""
new_tree; head -c 30000 /dev/urandom | put_clips
run_row "garbage clip" loads ""

new_tree; head -c 50000 /dev/urandom | put data/Bass2.mp3
run_row "corrupt MP3" fatal "error decoding music file: $tree/data/Bass2.mp3 ("
new_tree; put data/Bass2.mp3 </dev/null
run_row "empty MP3" fatal "error decoding music file: $tree/data/Bass2.mp3 (the file is empty)"

new_tree; printf 'void main() { gl_FragColor = vec4(1.0) }\n' | put glsl/heat.fs
run_row "shader that does not compile" fatal "Error compiling shader heat [FS]: "
new_tree; printf 'void shade() { gl_FragColor = vec4(1.0); }\n' | put glsl/heat.fs
run_row "shader that does not link" fatal "Error linking shader heat"

# The developer override with empty data/ and glsl/: every file the show reads is reported, and a
# stretch of every section renders to the end with status 0.
new_tree; rm -f "$tree"/glsl/* "$tree"/data/*
status=0
FUCK_VORT=1 "$tree/vort-capture" --mode 320x240 --fps 1 --out "$work/frames" >/dev/null 2>"$work/err" || status=$?
frames=$(ls "$work/frames" | wc -l)
if [ $status != 0 ] || grep -q "ERROR: AddressSanitizer\|runtime error:" "$work/err"; then
  echo "FAIL override: exit status $status"; tail -n 30 "$work/err"; fail=1
elif [ "$frames" -lt 100 ]; then
  echo "FAIL override: $frames frames written, expected the whole show at 1 per second"; fail=1
else
  missing=0
  for f in "$build"/glsl/*; do
    grep -qxF "vort-capture: Couldn't find file $tree/glsl/${f##*/}" "$work/err" || { echo "FAIL override: glsl/${f##*/} not reported"; missing=1; }
  done
  for f in "$build"/data/*.jpg "$build"/data/*.mpg "$build"/data/Bass2.mp3; do
    grep -qxF "vort-capture: error opening file: $tree/data/${f##*/}" "$work/err" || { echo "FAIL override: data/${f##*/} not reported"; missing=1; }
  done
  [ $missing = 0 ] && echo "ok override: $frames frames, every missing file reported" || fail=1
fi

[ $fail = 0 ] && echo "ok: every bad-media row"
exit $fail
