#!/usr/bin/env bash
# The developer keys through the real event path: X key presses on the show's window. Pause
# freezes the picture (two screenshots a second apart are identical) and the clock (a short track
# does not end while frozen); Page Down while frozen moves the frozen position by fine steps: a
# few keep the show inside the track, a few hundred carry it past the end, which ends the show;
# Escape while frozen ends it with status 0. Runs a copy of vort beside an 8-second
# data/Bass2.mp3. Usage: developer_keys.sh <build dir>
set -u
build=$(cd "$1" && pwd)
. "$(dirname "$0")/lib.sh"
ensure_display "$@"
export SDL_AUDIODRIVER=dummy
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$build/vort" "$work/vort"
mkdir -p "$work/data"
"$build/vort-synth" --seconds 8 "$work/data/Bass2.mp3"
for entry in "$build"/data/* "$build/glsl"; do
  name=$(basename "$entry")
  [ "$name" = Bass2.mp3 ] || ln -s "$entry" "$work/${entry#$build/}"
done
read -r screen_w screen_h < <(xdotool getdisplaygeometry)

# Starts the copy with the dialog's first choices and waits for its music: the loading bar comes
# and goes, then the 2-second pause passes. Sets pid and id.
start_show() {
  "$work/vort" 2>"$work/stderr" &
  pid=$!
  if press_run $pid && id=$(wait_for_final_window $pid) && wait_loading_bar $pid >/dev/null; then
    sleep 2.5
    return 0
  fi
  echo "FAIL ($1): the show did not start; vort said:"; cat "$work/stderr"
  kill -9 $pid 2>/dev/null; wait_exit $pid 1
  fail=1
  return 1
}

key() {
  xdotool windowfocus --sync "$id" key --delay 10 "$@"
}

still_running() {
  kill -0 $pid 2>/dev/null
}

# Run 1: freeze, compare two pictures, step a little, Escape.
if start_show freeze; then
  key Pause
  sleep 0.5
  shoot root 0 0 "$screen_w" "$screen_h" "$work/a.ppm"
  sleep 1
  shoot root 0 0 "$screen_w" "$screen_h" "$work/b.ppm"
  if cmp -s "$work/a.ppm" "$work/b.ppm"; then
    echo "ok (freeze): two screenshots a second apart are identical"
  else
    echo "FAIL (freeze): the picture changed while frozen"; fail=1
  fi
  # Live, the 8-second track would end within these 8 seconds.
  sleep 8
  if still_running; then echo "ok (freeze): the show outlasts its track while frozen"
  else echo "FAIL (freeze): the show ended while frozen"; fail=1; fi
  # Twenty fine steps are under half a second of music; a live Page Down would jump a whole
  # pattern (5.7 s) and past the end.
  key --repeat 20 Next
  sleep 3
  if still_running; then echo "ok (fine steps): twenty steps stay inside the track"
  else echo "FAIL (fine steps): Page Down while frozen left the track"; fail=1; fi
  key Escape
  wait_exit $pid 20
  if [ "$exit_status" = 0 ]; then echo "ok (escape): status 0"
  else echo "FAIL (escape): exit status $exit_status"; cat "$work/stderr"; fail=1; fi
fi

# Run 2: freeze, then step the frozen position past the end of the track (8 s is 361 steps).
if start_show steps; then
  key Pause
  sleep 3
  if ! still_running; then echo "FAIL (steps): the show ended while frozen"; fail=1
  else
    key --repeat 400 Next
    wait_exit $pid 30
    if [ "$exit_status" = 0 ]; then echo "ok (steps): 400 fine steps carried the show past its end, status 0"
    else echo "FAIL (steps): exit status $exit_status after stepping past the end"; cat "$work/stderr"; fail=1; fi
  fi
fi
exit $fail
