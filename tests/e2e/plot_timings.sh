#!/usr/bin/env bash
# scripts/plot-timings.sh draws frame-time tables, one or several laid over each other, and stage
# tables, one panel each, into a PNG of the size asked for, and refuses a missing or malformed
# table, tables of two kinds or of other stages, or a bad size, with a message naming the fault and
# without writing the picture.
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

# Two runs of 120 frames of stages: the scene, the fire and the present; the second without the fire.
stage_header=frame,scale,ms,other,scene,fire,present
awk -v header=$stage_header 'BEGIN {
  print header
  for (i = 0; i < 120; i++) printf "%d,0.250,%.3f,1.000,%.3f,%.3f,20.000\n", i, 31 + 10 * sin(i / 9) + 4, 10 + 10 * sin(i / 9), 4
}' > "$work/stages_before.csv"
awk -F, -v OFS=, 'NR > 1 { $3 -= $6; $6 = "0.000" } 1' "$work/stages_before.csv" > "$work/stages_after.csv"

"$plot" --size 800x500 "$work/stages_before.csv" "$work/stages_after.csv" "$work/stages.png" ||
  { echo "FAIL: two stage tables, status $?"; fail=1; }
[ "$(png_size "$work/stages.png")" = 800x500 ] || { echo "FAIL: stages.png is $(png_size "$work/stages.png"), expected 800x500"; fail=1; }
"$plot" "$work/stages_after.csv" "$work/stages_one.png" || { echo "FAIL: one stage table, status $?"; fail=1; }
[ "$(png_size "$work/stages_one.png")" = 1280x720 ] || { echo "FAIL: the default size is $(png_size "$work/stages_one.png")"; fail=1; }

printf 'patterns,ms,section\n1.0,abc,0-12\n' > "$work/letters.csv"
printf 'patterns,ms,section\n1.0,12.5\n' > "$work/short.csv"
printf 'patterns,ms,section\n1.0,0,0-12\n' > "$work/zero.csv"
printf 'position,time\n1.0,12.5\n' > "$work/header.csv"
printf 'patterns,ms,section\n' > "$work/rows.csv"
: > "$work/empty.csv"
sed 's/,scene,/,sky,/' "$work/stages_before.csv" > "$work/other_stages.csv"
printf '%s\n0,0.250,abc,1,1,1,1\n' $stage_header > "$work/stage_letters.csv"
printf '%s\n0,0.250,3,1,1,1\n' $stage_header > "$work/stage_short.csv"
printf '%s\n' $stage_header > "$work/stage_rows.csv"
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
refused "header.csv is neither a frame-time table" "$work/header.csv" "$work/out.png"
refused "rows.csv holds no frame times" "$work/rows.csv" "$work/out.png"
refused "empty.csv is empty" "$work/empty.csv" "$work/out.png"
refused "missing.csv" "$work/before.csv" "$work/missing.csv" "$work/out.png"
refused "stage_letters.csv line 2 is not a row of numbers" "$work/stage_letters.csv" "$work/out.png"
refused "stage_short.csv line 2 has 6 fields, not 7" "$work/stage_short.csv" "$work/out.png"
refused "stage_rows.csv holds no frames" "$work/stage_rows.csv" "$work/out.png"
refused "other_stages.csv has other stages than" "$work/stages_before.csv" "$work/other_stages.csv" "$work/out.png"
refused "stages_after.csv is not a frame-time table" "$work/before.csv" "$work/stages_after.csv" "$work/out.png"
refused "after.csv is not a stage table" "$work/stages_before.csv" "$work/after.csv" "$work/out.png"
refused "--size takes WxH" --size 800 "$work/before.csv" "$work/out.png"
refused "must end in .png" "$work/before.csv" "$work/out.jpg"
refused "usage:" "$work/out.png"
[ -z "$(find "$work" -name '.plot-timings*')" ] || { echo "FAIL: a partial picture was left behind"; fail=1; }

[ $fail = 0 ] && echo "ok: frame-time and stage plots of the asked size, bad tables refused"
exit $fail
