#!/usr/bin/env bash
# Flashing lights end to end, at 256x144 on the virtual clock: vort-capture --flashes finds the
# strobing around pattern 6.5 and ends with status 3; with --gentle the same stretch passes at 60,
# 30 and 5 frames a second; a calm moment is the same bytes with and without --gentle; vort without
# a display says so alone, with no warning of a show it cannot run.
set -u
. "$(dirname "$0")/lib.sh"
start_headless "$@"

capture() {
  "$build/vort-capture" --mode 256x144 "$@"
}

# verdicts FILE.csv: how many rows of the table carry each verdict, as "pass=N warning=N ...".
verdicts() {
  awk -F, 'NR > 1 { n[$8]++ } END { printf "pass=%d warning=%d extended=%d flash=%d rows=%d\n",
    n["pass"], n["warning"], n["extended failure"], n["flash failure"], NR - 1 }' "$1"
}

# The strobing stretch as it is: failing frames, named in the summary, status 3. At 30 frames a
# second 0.75 patterns (4.26 s) are 128 frames.
capture --from 6.25 --to 7 --fps 30 --flashes "$work/normal.csv" > "$work/normal.txt"
status=$?
counts=$(verdicts "$work/normal.csv")
if [ $status != 3 ]; then
  echo "FAIL: the strobing stretch: status $status, expected 3"; fail=1
fi
if [ "$(head -n 1 "$work/normal.csv")" != "patterns,seconds,luminance,red,area,transitions,red_transitions,verdict" ]; then
  echo "FAIL: the table's header: $(head -n 1 "$work/normal.csv")"; fail=1
fi
case $counts in
  *" flash=0 "* | *rows=0) echo "FAIL: the strobing stretch has no flash failure: $counts"; fail=1 ;;
esac
case $counts in
  *rows=128) ;;
  *) echo "FAIL: the strobing stretch: $counts, expected 128 rows"; fail=1 ;;
esac
# The summary counts its stretches in words that agree with the number: "1 stretch", "2 stretches".
stretches=$(grep -c '^  ' "$work/normal.txt")
case $stretches in 1) word=stretch ;; *) word=stretches ;; esac
grep -Eq "^flashes: .* in $stretches $word, " "$work/normal.txt" ||
  { echo "FAIL: the summary does not say it found $stretches $word:"; cat "$work/normal.txt"; fail=1; }
if ! grep -Eq '^  6\.[2-9][0-9]*-[67]\.[0-9]+ patterns \([0-9.]+-[0-9.]+ s\): flash failure, up to [0-9]+ transitions' \
  "$work/normal.txt" || ! grep -Eq '^flashes: [1-9][0-9]* of 128 frames fail' "$work/normal.txt"; then
  echo "FAIL: the summary does not name the failing stretch:"; cat "$work/normal.txt"; fail=1
fi

# With --gentle nothing fails, at the rate of a display, at the issue's 30 and at 5 (each frame a
# fifth of a second).
for fps in 60 30 5; do
  capture --gentle --from 6.25 --to 7 --fps $fps --flashes "$work/gentle$fps.csv" > "$work/gentle$fps.txt"
  status=$?
  counts=$(verdicts "$work/gentle$fps.csv")
  case "$status $counts" in
    "0 pass="*" extended=0 flash=0 "*) ;;
    *) echo "FAIL: --gentle at $fps fps: status $status, $counts"; cat "$work/gentle$fps.txt"; fail=1 ;;
  esac
done

# Calm moments (the two opening captions and the closing one), each drawn after half a pattern:
# the same bytes either way.
calm=0.75,2.9,35.5
capture --at $calm --out "$work/plain" > /dev/null 2>&1
capture --gentle --at $calm --out "$work/gentle" > /dev/null 2>&1
for t in ${calm//,/ }; do
  name=$(printf 'at_%.4f.png' "$t")
  if [ ! -s "$work/plain/$name" ] || ! cmp -s "$work/plain/$name" "$work/gentle/$name"; then
    echo "FAIL: the calm moment $t differs with --gentle"; fail=1
  fi
done

# vort warns only when the show can run (setup_dialog.sh sees the warning before the dialog): with
# no display, plain or gentle, it says that alone and ends with status 1.
for gentle in "" --gentle VORT_GENTLE=1; do
  env $([ "$gentle" = VORT_GENTLE=1 ] && echo VORT_GENTLE=1) "$build/vort" $([ "$gentle" = --gentle ] && echo --gentle) \
    2> "$work/vort.err" > /dev/null
  status=$?
  if [ $status != 1 ] || [ "$(cat "$work/vort.err")" != "vort: no display to show the setup dialog on (is DISPLAY set?). To render the show without one, use vort-capture." ]; then
    echo "FAIL: vort ${gentle:-plain} without a display: status $status, said:"; cat "$work/vort.err"; fail=1
  fi
done

[ $fail = 0 ] && echo "ok: the strobing stretch fails as it is and passes gentle at 60, 30 and 5 fps; calm frames are untouched"
exit $fail
