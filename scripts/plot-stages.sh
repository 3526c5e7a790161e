#!/usr/bin/env bash
# Draws the frame stages vort --timeline writes: each frame's milliseconds stacked by stage, frame
# after frame, one panel per table on the same scale, so a run before a change and one
# after lie one above the other. Stages no table spends time in are left out. Uses gnuplot.
#   scripts/plot-stages.sh [--size WxH] A.csv [B.csv ...] OUT.png
set -euo pipefail
name=$(basename "$0")

fail() {
  echo "plot-stages: $1" >&2
  exit "${2:-1}"
}
usage() {
  echo "usage: $name [--size WxH] A.csv [B.csv ...] OUT.png" >&2
  exit 2
}

size=1280x720
if [ "${1:-}" = --size ]; then
  [ $# -ge 2 ] || usage
  size=$2
  shift 2
fi
[[ $size =~ ^[1-9][0-9]{1,4}x[1-9][0-9]{1,4}$ ]] || fail "--size takes WxH in pixels, such as 1280x720, not $size" 2
[ $# -ge 2 ] || usage
out=${!#}
tables=("${@:1:$#-1}")
[[ $out == *.png ]] || fail "the last argument is the picture to write and must end in .png, not $out" 2
command -v gnuplot >/dev/null || fail "gnuplot is missing: install Debian's gnuplot-nox (scripts/install-deps.sh does in a checkout)"

# Every table has the header of the first and at least one row of numbers.
header=""
for table in "${tables[@]}"; do
  [ -f "$table" ] && [ -r "$table" ] || fail "cannot read $table"
  first=$(head -n 1 "$table" | tr -d '\r')
  [[ $first == frame,scale,ms,* ]] || fail "$table is not a stage table: its first line must start frame,scale,ms, (from vort --timeline)"
  [ -z "$header" ] || [ "$first" = "$header" ] || fail "$table has other stages than ${tables[0]}"
  header=$first
  awk -F, -v file="$table" -v fields="$(awk -F, '{ print NF; exit }' <<<"$header")" '
    NR > 1 {
      sub(/\r$/, "")
      if (NF != fields) { printf "plot-stages: %s line %d has %d fields, not %d\n", file, NR, NF, fields; exit 1 }
      for (i = 1; i <= NF; i++)
        if ($i !~ /^[0-9]+([.][0-9]+)?$/) { printf "plot-stages: %s line %d is not a row of numbers: %s\n", file, NR, $0; exit 1 }
      rows++
    }
    END { if (NR > 0 && !rows) { printf "plot-stages: %s holds no frames\n", file; exit 1 } }' "$table" >&2 || exit 1
done
IFS=, read -r -a columns <<<"$header"

# The stage columns (from the fourth) any table spends time in, and the highest frame time.
used=$(awk -F, 'FNR > 1 { for (i = 4; i <= NF; i++) sum[i] += $i; if ($3 > top) top = $3 }
  END { for (i = 4; i in sum; i++) if (sum[i] > 0) printf "%d ", i; printf "\n%g\n", top }' "${tables[@]}")
stages=($(head -n 1 <<<"$used"))
top=$(tail -n 1 <<<"$used")

# A colour for each stage column, in the order of the file's columns.
colours=(x x x "#bbbbbb" "#8dd3c7" "#ffed6f" "#bc80bd" "#fb8072" "#e31a1c" "#fdb462" "#b3de69" "#80b1d3"
  "#1f78b4" "#cab2d6" "#6a3d9a" "#fccde5" "#ff7f00" "#b15928" "#33a02c" "#999999" "#000000")

quoted() {
  printf "'%s'" "${1//\'/\'\'}"
}

# One panel: the stages as bands, each from the sum of the ones below to its own top.
panel() {
  local table=$1 below="0" plots=""
  for column in "${stages[@]}"; do
    local above="$below+\$$column"
    [ -z "$plots" ] || plots+=", "
    plots+="$(quoted "$table") skip 1 using 1:($below):($above) with filledcurves linecolor rgb \"${colours[$((column - 1))]:-#444444}\" title $(quoted "${columns[$((column - 1))]}")"
    below=$above
  done
  echo "set title $(quoted "$(basename "$table")") noenhanced"
  echo "plot $plots"
}

partial=$(mktemp "$(dirname "$out")/.plot-stages.XXXXXX.png" 2>/dev/null) || fail "cannot write into the folder of $out"
trap 'rm -f "$partial"' EXIT
if ! gnuplot 2>"$partial.log" <<EOF
set terminal pngcairo size ${size/x/,} font "DejaVu Sans,10"
set output $(quoted "$partial")
set datafile separator ","
set xlabel "frame"
set ylabel "frame time by stage (ms)"
set yrange [0:$top * 1.05]
set grid xtics ytics front
set key outside right top vertical noenhanced
set style fill solid 0.9 noborder
set multiplot layout ${#tables[@]},1
$(for table in "${tables[@]}"; do panel "$table"; done)
unset multiplot
EOF
then
  cat "$partial.log" >&2
  rm -f "$partial.log"
  fail "gnuplot could not draw $out"
fi
rm -f "$partial.log"
# mktemp made the file private; the picture gets the mode any new file would.
chmod "$(printf '%o' $((0666 & ~$(umask))))" "$partial"
mv "$partial" "$out"
trap - EXIT
