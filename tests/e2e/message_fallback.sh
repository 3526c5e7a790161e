#!/usr/bin/env bash
# On a display without X core fonts no message box can be shown: a fatal error of the show in full
# screen still ends it with its message on standard error, the display restored and status 1,
# with nothing left waiting. Runs under a virtual X server of its own whose only fonts are the
# server's built-in ones, whatever display the caller has.
set -u
. "$(dirname "$0")/lib.sh"
if [ "${VORT_FONTLESS_DISPLAY:-}" != 1 ]; then
  VORT_FONTLESS_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -fp built-ins -noreset" bash "$0" "$@"
fi
start_on_display "$@"
mode="$screen_w $screen_h"

make_tree "$work/tree"
rm "$work/tree/data/oprod.jpg"
"$work/tree/vort" 2>"$work/err" & pid=$!
press_run $pid || { echo "FAIL: no setup dialog"; fail=1; }
wait_exit $pid 120
after=$(xdotool getdisplaygeometry)
if [ "$exit_status" != 1 ]; then
  echo "FAIL: exit status $exit_status"; cat "$work/err"; fail=1
elif ! grep -qxF "VORT: error opening file: $work/tree/data/oprod.jpg" "$work/err"; then
  echo "FAIL: no message on standard error"; cat "$work/err"; fail=1
elif [ "$after" != "$mode" ]; then
  echo "FAIL: display left at $after, was $mode"; fail=1
else
  echo "ok: no box, status 1, message on standard error, display still $after"
fi
exit $fail
