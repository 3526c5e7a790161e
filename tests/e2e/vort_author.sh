#!/usr/bin/env bash
# The author's preview: `vort --windowed 800x600 --from 12 --loop 12:12.5` opens an 800 x 600 window
# titled "VORT" without the setup dialog, is still running after 10 seconds inside its loop, and
# ends with status 0 on Escape. --help and a refused command line answer without opening anything;
# a window size GL cannot draw is refused with the adapter's limits.
set -u
. "$(dirname "$0")/lib.sh"
start_on_display "$@"
log=$work/log

if ! "$build/vort" --help | grep -q -- '--loop A:B'; then
  echo "FAIL: --help does not describe --loop"; fail=1
fi
"$build/vort" --loop 12.5:12 2>"$log"
status=$?
if [ $status != 2 ] || ! grep -q 'the end must come after the start' "$log"; then
  echo "FAIL: a backward loop gave status $status and said:"; cat "$log"; fail=1
fi
# Offscreen, the fatal message has no box to go to and lands on standard error.
SDL_VIDEODRIVER=offscreen timeout 60 "$build/vort" --windowed 20000x20000 2>"$log"
status=$?
if [ $status != 1 ] || ! grep -q 'The display mode 20000x20000 is too large for your display adapter' "$log"; then
  echo "FAIL: a 20000x20000 window was not refused with status 1 (status $status); vort said:"; cat "$log"; fail=1
fi

"$build/vort" --windowed 800x600 --from 12 --loop 12:12.5 2>"$log" & pid=$!
if ! id=$(wait_for_final_window $pid); then
  kill -9 $pid 2>/dev/null
  wait_exit $pid 1
  echo "FAIL: no window titled VORT (exit status $exit_status); vort said:"; cat "$log"
  exit 1
fi
geometry=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')
if [ "$geometry" != 800x600 ]; then
  echo "FAIL: window geometry $geometry, expected 800x600"; fail=1
fi
# The only visible windows are vort's own: no dialog came first or stayed.
others=$(xdotool search --onlyvisible --name '.' 2>/dev/null | grep -v -x "$id" | while read -r w; do
  xdotool getwindowname "$w"; done | grep -v '^$' || true)
if [ -n "$others" ]; then
  echo "FAIL: other windows are open: $others"; fail=1
fi
sleep 10
if ! kill -0 $pid 2>/dev/null; then
  wait_exit $pid 1
  echo "FAIL: vort ended within 10 s inside its loop (status $exit_status); it said:"; cat "$log"; exit 1
fi
xdotool windowfocus --sync "$id" key Escape
wait_exit $pid 20
if [ "$exit_status" != 0 ]; then
  echo "FAIL: exit status $exit_status on Escape, expected 0"; fail=1
else
  echo "ok: 800x600 window, running after 10 s, exit status 0 on Escape"
fi
exit $fail
