#!/usr/bin/env bash
# scripts/plot-stages.sh draws vort --timeline tables, one panel each, into a PNG of the size asked
# for, and refuses a missing or malformed table, or tables of other stages, naming the fault and
# without writing the picture.
set -u
. "$(dirname "$0")/lib.sh"
start_headless "$@"
plot=$root/scripts/plot-stages.sh

png_size() {  # width x height from the PNG header
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

# Two runs of 120 frames: the scene, the fire and the present; the second without the fire.
header=frame,scale,ms,other,scene,fire,present
awk -v header=$header 'BEGIN {
  print header
  for (i = 0; i < 120; i++) printf "%d,0.250,%.3f,1.000,%.3f,%.3f,20.000\n", i, 31 + 10 * sin(i / 9) + 4, 10 + 10 * sin(i / 9), 4
}' > "$work/before.csv"
awk -F, -v OFS=, 'NR > 1 { $3 -= $6; $6 = "0.000" } 1' "$work/before.csv" > "$work/after.csv"

"$plot" --size 800x500 "$work/before.csv" "$work/after.csv" "$work/both.png" || { echo "FAIL: two tables, status $?"; fail=1; }
[ "$(png_size "$work/both.png")" = 800x500 ] || { echo "FAIL: both.png is $(png_size "$work/both.png"), expected 800x500"; fail=1; }
"$plot" "$work/after.csv" "$work/one.png" || { echo "FAIL: one table, status $?"; fail=1; }
[ "$(png_size "$work/one.png")" = 1280x720 ] || { echo "FAIL: the default size is $(png_size "$work/one.png")"; fail=1; }

sed 's/,scene,/,sky,/' "$work/before.csv" > "$work/other.csv"
printf '%s\n0,0.250,abc,1,1,1,1\n' $header > "$work/letters.csv"
printf '%s\n0,0.250,3,1,1,1\n' $header > "$work/short.csv"
printf 'patterns,ms,section\n1.0,12.5,0-12\n' > "$work/header.csv"
printf '%s\n' $header > "$work/rows.csv"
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
refused "letters.csv line 2 is not a row of numbers" "$work/letters.csv" "$work/out.png"
refused "short.csv line 2 has 6 fields, not 7" "$work/short.csv" "$work/out.png"
refused "header.csv is not a stage table" "$work/header.csv" "$work/out.png"
refused "rows.csv holds no frames" "$work/rows.csv" "$work/out.png"
refused "other.csv has other stages than" "$work/before.csv" "$work/other.csv" "$work/out.png"
refused "--size takes WxH" --size 800 "$work/before.csv" "$work/out.png"
refused "must end in .png" "$work/before.csv" "$work/out.jpg"
refused "usage:" "$work/out.png"
[ -z "$(find "$work" -name '.plot-stages*')" ] || { echo "FAIL: a partial picture was left behind"; fail=1; }

[ $fail = 0 ] && echo "ok: stage plots of the asked size, bad tables refused"
exit $fail
