#!/usr/bin/env bash
# scripts/plot-timings.sh draws frame-time tables, one or several laid over each other, into a PNG
# of the size asked for, and refuses a missing or malformed table, or a bad size, with a message
# naming the fault and without writing the picture.
set -u
. "$(dirname "$0")/lib.sh"
start_headless "$@"
plot=$root/scripts/plot-timings.sh

png_size() {  # width x height from the PNG header
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

# Two runs over the show's sections: one with a slow stretch, one a third faster.
awk 'BEGIN {
  print "patterns,ms,section"
  for (i = 0; i < 150; i++) {
    t = i * 0.25
    s = t < 12 ? "0-12" : t < 20.5 ? "12-20.5" : t < 26 ? "20.5-26" : t < 34.25 ? "26-34.25" : "34.25-37.5"
    printf "%.6f,%.3f,%s\n", t, 40 + 10 * sin(t) + (s == "12-20.5" ? 60 : 0), s
  }
}' > "$work/before.csv"
awk -F, 'NR == 1 { print; next } { printf "%s,%.3f,%s\n", $1, $2 / 1.5, $3 }' "$work/before.csv" > "$work/after.csv"

"$plot" --size 800x500 "$work/before.csv" "$work/after.csv" "$work/both.png" || { echo "FAIL: two tables, status $?"; fail=1; }
[ "$(png_size "$work/both.png")" = 800x500 ] || { echo "FAIL: both.png is $(png_size "$work/both.png"), expected 800x500"; fail=1; }
"$plot" "$work/after.csv" "$work/one.png" || { echo "FAIL: one table, status $?"; fail=1; }
[ "$(png_size "$work/one.png")" = 1280x720 ] || { echo "FAIL: the default size is $(png_size "$work/one.png")"; fail=1; }
cmp -s "$work/both.png" "$work/one.png" && { echo "FAIL: one table and two draw the same picture"; fail=1; }

printf 'patterns,ms,section\n1.0,abc,0-12\n' > "$work/letters.csv"
printf 'patterns,ms,section\n1.0,12.5\n' > "$work/short.csv"
printf 'patterns,ms,section\n1.0,0,0-12\n' > "$work/zero.csv"
printf 'position,time\n1.0,12.5\n' > "$work/header.csv"
printf 'patterns,ms,section\n' > "$work/rows.csv"
: > "$work/empty.csv"
# refused MESSAGE ARGS...: the script ends with a non-zero status, says MESSAGE, writes no picture.
refused() {
  local message=$1 status=0
  shift
  rm -f "$work/out.png"
  "$plot" "$@" 2>"$work/err" || status=$?
  if [ $status = 0 ] || ! grep -qF -- "$message" "$work/err" || [ -e "$work/out.png" ]; then
    echo "FAIL: $* (status $status): $(cat "$work/err")"
    fail=1
  fi
}
refused "cannot read $work/missing.csv" "$work/missing.csv" "$work/out.png"
refused "letters.csv line 2 is not a frame time" "$work/letters.csv" "$work/out.png"
refused "short.csv line 2 is not a frame time" "$work/short.csv" "$work/out.png"
refused "zero.csv line 2 is not a frame time" "$work/zero.csv" "$work/out.png"
refused "header.csv is not a frame-time table" "$work/header.csv" "$work/out.png"
refused "rows.csv holds no frame times" "$work/rows.csv" "$work/out.png"
refused "empty.csv is empty" "$work/empty.csv" "$work/out.png"
refused "missing.csv" "$work/before.csv" "$work/missing.csv" "$work/out.png"
refused "--size takes WxH" --size 800 "$work/before.csv" "$work/out.png"
refused "must end in .png" "$work/before.csv" "$work/out.jpg"
refused "usage:" "$work/out.png"
[ -z "$(find "$work" -name '.plot-timings*')" ] || { echo "FAIL: a partial picture was left behind"; fail=1; }

[ $fail = 0 ] && echo "ok: frame-time plots of the asked size, bad tables refused"
exit $fail
