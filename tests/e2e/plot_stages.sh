#!/usr/bin/env bash
# scripts/plot-stages.sh draws vort --timeline tables, one panel each, into a PNG of the size asked
# for, and refuses a missing or malformed table, or tables of other stages, naming the fault and
# without writing the picture.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
plot=$root/scripts/plot-stages.sh
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0

png_size() {  # width x height from the PNG header
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

# Two runs of 120 frames: the scene, the fire and the present; the second without the fire.
header=frame,scale,ms,other,scene,fire,present
awk -v header=$header 'BEGIN {
  print header
  for (i = 0; i < 120; i++) printf "%d,0.250,%.3f,1.000,%.3f,%.3f,20.000\n", i, 31 + 10 * sin(i / 9) + 4, 10 + 10 * sin(i / 9), 4
}' > "$dir/before.csv"
awk -F, -v OFS=, 'NR > 1 { $3 -= $6; $6 = "0.000" } 1' "$dir/before.csv" > "$dir/after.csv"

"$plot" --size 800x500 "$dir/before.csv" "$dir/after.csv" "$dir/both.png" || { echo "FAIL: two tables, status $?"; fail=1; }
[ "$(png_size "$dir/both.png")" = 800x500 ] || { echo "FAIL: both.png is $(png_size "$dir/both.png"), expected 800x500"; fail=1; }
"$plot" "$dir/after.csv" "$dir/one.png" || { echo "FAIL: one table, status $?"; fail=1; }
[ "$(png_size "$dir/one.png")" = 1280x720 ] || { echo "FAIL: the default size is $(png_size "$dir/one.png")"; fail=1; }

sed 's/,scene,/,sky,/' "$dir/before.csv" > "$dir/other.csv"
printf '%s\n0,0.250,abc,1,1,1,1\n' $header > "$dir/letters.csv"
printf '%s\n0,0.250,3,1,1,1\n' $header > "$dir/short.csv"
printf 'patterns,ms,section\n1.0,12.5,0-12\n' > "$dir/header.csv"
printf '%s\n' $header > "$dir/rows.csv"
# refused MESSAGE ARGS...: the script ends with a non-zero status, says MESSAGE, writes no picture.
refused() {
  local message=$1 status=0
  shift
  rm -f "$dir/out.png"
  "$plot" "$@" 2>"$dir/err" || status=$?
  if [ $status = 0 ] || ! grep -qF -- "$message" "$dir/err" || [ -e "$dir/out.png" ]; then
    echo "FAIL: $* (status $status): $(cat "$dir/err")"
    fail=1
  fi
}
refused "cannot read $dir/missing.csv" "$dir/missing.csv" "$dir/out.png"
refused "letters.csv line 2 is not a row of numbers" "$dir/letters.csv" "$dir/out.png"
refused "short.csv line 2 has 6 fields, not 7" "$dir/short.csv" "$dir/out.png"
refused "header.csv is not a stage table" "$dir/header.csv" "$dir/out.png"
refused "rows.csv holds no frames" "$dir/rows.csv" "$dir/out.png"
refused "other.csv has other stages than" "$dir/before.csv" "$dir/other.csv" "$dir/out.png"
refused "--size takes WxH" --size 800 "$dir/before.csv" "$dir/out.png"
refused "must end in .png" "$dir/before.csv" "$dir/out.jpg"
refused "usage:" "$dir/out.png"
[ -z "$(find "$dir" -name '.plot-stages*')" ] || { echo "FAIL: a partial picture was left behind"; fail=1; }

[ $fail = 0 ] && echo "ok: stage plots of the asked size, bad tables refused"
exit $fail
