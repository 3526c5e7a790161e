#!/usr/bin/env bash
# Draws the tables of where the time goes that VORT's programs write into one PNG, with gnuplot.
# The first table's header says which kind they are, and every table must be of that kind:
# - frame times, "patterns,ms,section" (vort-capture --bench --timings): milliseconds per frame
#   over the position in the show, the show's sections shaded and named, one line per table, so
#   runs (two drawing paths, two machines, before and after a change) lie over each other;
# - frame stages, "frame,scale,ms," then the stages (vort --timeline): each frame's milliseconds
#   stacked by stage, frame after frame, one panel per table on the same scale, so a run before a
#   change and one after lie one above the other; stages no table spends time in are left out.
#   scripts/plot-timings.sh [--size WxH] A.csv [B.csv ...] OUT.png
# Installed with the programs as vort-plot-timings.
set -euo pipefail
name=$(basename "$0")

fail() {
  echo "plot-timings: $1" >&2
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

# A gnuplot string in single quotes, where a quote is written twice.
quoted() {
  printf "'%s'" "${1//\'/\'\'}"
}

# Refuses table $1 unless it is a file that can be read and is not empty.
check_readable() {
  [ -f "$1" ] && [ -r "$1" ] || fail "cannot read $1"
  [ -s "$1" ] || fail "$1 is empty"
}

# The first line of table $1, without a carriage return, in header.
read_header() {
  IFS= read -r header <"$1" || true
  header=${header%$'\r'}
}

# ---- Frame times ----

# A table is the header "patterns,ms,section" and at least one row: a position, a positive time in
# milliseconds and a section named A-B by its first and last pattern.
check_times() {
  [ "$header" = patterns,ms,section ] ||
    fail "$1 is not a frame-time table: its first line must be patterns,ms,section (from vort-capture --bench --timings)"
  awk -F, -v file="$1" '
    NR > 1 {
      sub(/\r$/, "")
      number = "^-?[0-9]+([.][0-9]+)?([eE][-+]?[0-9]+)?$"
      if (NF != 3 || $1 !~ number || $2 !~ number || $2 + 0 <= 0 || $3 !~ /^[0-9.]+-[0-9.]+$/) {
        printf "plot-timings: %s line %d is not a frame time (position,milliseconds,section): %s\n", file, NR, $0
        exit 1
      }
      rows++
    }
    END { if (NR > 0 && !rows) { printf "plot-timings: %s holds no frame times\n", file; exit 1 } }' "$1" >&2 || exit 1
}

# The shaded bands and their names: every section any table mentions, clipped to the positions
# drawn, in the sheet's section colours made light.
sections() {
  awk -F, 'FNR > 1 {
      sub(/\r$/, "")
      if (!lo || $1 < min) min = $1
      if (!lo || $1 > max) max = $1
      lo = 1
      seen[$3] = 1
    }
    END {
      split("#f3dcd4 #d6e2f4 #d8eedc #f4e8c8 #e6dbf4", tints, " ")
      n = 0
      for (name in seen) { split(name, ends, "-"); starts[++n] = ends[1] + 0; names[n] = name }
      for (i = 2; i <= n; i++)
        for (j = i; j > 1 && starts[j] < starts[j - 1]; j--) {
          t = starts[j]; starts[j] = starts[j - 1]; starts[j - 1] = t
          t = names[j]; names[j] = names[j - 1]; names[j - 1] = t
        }
      printf "set xrange [%g:%g]\n", min, (max > min ? max : min + 1)
      for (i = 1; i <= n; i++) {
        split(names[i], ends, "-")
        a = ends[1] < min ? min : ends[1]; b = ends[2] > max ? max : ends[2]
        if (b <= a)
          continue
        printf "set object %d rect from %g, graph 0 to %g, graph 1 fillcolor rgb \"%s\" fillstyle solid 1.0 noborder behind\n", i, a, b, tints[(i - 1) % 5 + 1]
        printf "set label %d \"%s\" at %g, graph 0.97 center noenhanced\n", i, names[i], (a + b) / 2
      }
    }' "${tables[@]}"
}

# The gnuplot commands of the frame-time picture.
plot_times() {
  local table plots=""
  for table in "${tables[@]}"; do
    [ -z "$plots" ] || plots+=", "
    plots+="$(quoted "$table") skip 1 using 1:2 with lines linewidth 1.2 title $(quoted "$(basename "$table")") noenhanced"
  done
  cat <<EOF
set title "Frame times"
set xlabel "position in the show (patterns)"
set ylabel "time to draw and finish a frame (ms)"
set yrange [0:*]
set offsets 0, 0, graph 0.1, 0
set grid xtics ytics front
set key outside bottom center horizontal noenhanced
$(sections)
plot $plots
EOF
}

# ---- Frame stages ----

# A table has the first table's header, "frame,scale,ms," and the stages, and at least one row of
# numbers.
check_stages() {
  local commas=${header//[^,]/}
  [[ $header == frame,scale,ms,* ]] ||
    fail "$1 is not a stage table: its first line must start frame,scale,ms, (from vort --timeline)"
  [ "$header" = "$first_header" ] || fail "$1 has other stages than ${tables[0]}"
  awk -F, -v file="$1" -v fields=$((${#commas} + 1)) '
    NR > 1 {
      sub(/\r$/, "")
      if (NF != fields) { printf "plot-timings: %s line %d has %d fields, not %d\n", file, NR, NF, fields; exit 1 }
      for (i = 1; i <= NF; i++)
        if ($i !~ /^[0-9]+([.][0-9]+)?$/) { printf "plot-timings: %s line %d is not a row of numbers: %s\n", file, NR, $0; exit 1 }
      rows++
    }
    END { if (NR > 0 && !rows) { printf "plot-timings: %s holds no frames\n", file; exit 1 } }' "$1" >&2 || exit 1
}

# A colour for each stage column, in the order of the file's columns.
STAGE_COLOURS=(x x x "#bbbbbb" "#8dd3c7" "#ffed6f" "#bc80bd" "#fb8072" "#e31a1c" "#fdb462" "#b3de69" "#80b1d3"
  "#1f78b4" "#cab2d6" "#6a3d9a" "#fccde5" "#ff7f00" "#b15928" "#33a02c" "#999999" "#000000")

# One panel of table $1: the stage columns $2... as bands, each from the sum of the ones below to
# its own top, named after the columns of the tables' header.
stage_panel() {
  local table=$1 below="0" plots="" column columns
  shift
  IFS=, read -r -a columns <<<"$first_header"
  for column in "$@"; do
    local above="$below+\$$column"
    [ -z "$plots" ] || plots+=", "
    plots+="$(quoted "$table") skip 1 using 1:($below):($above) with filledcurves linecolor rgb \"${STAGE_COLOURS[$((column - 1))]:-#444444}\" title $(quoted "${columns[$((column - 1))]}")"
    below=$above
  done
  echo "set title $(quoted "$(basename "$table")") noenhanced"
  echo "plot $plots"
}

# The gnuplot commands of the stage panels: the stage columns (from the fourth) any table spends
# time in, on a scale up to the highest frame time.
plot_stages() {
  local used stages top table
  used=$(awk -F, 'FNR > 1 { for (i = 4; i <= NF; i++) sum[i] += $i; if ($3 > top) top = $3 }
    END { for (i = 4; i in sum; i++) if (sum[i] > 0) printf "%d ", i; printf "\n%g\n", top }' "${tables[@]}")
  read -r -a stages <<<"$(head -n 1 <<<"$used")"
  top=$(tail -n 1 <<<"$used")
  cat <<EOF
set xlabel "frame"
set ylabel "frame time by stage (ms)"
set yrange [0:$top * 1.05]
set grid xtics ytics front
set key outside right top vertical noenhanced
set style fill solid 0.9 noborder
set multiplot layout ${#tables[@]},1
$(for table in "${tables[@]}"; do stage_panel "$table" "${stages[@]}"; done)
unset multiplot
EOF
}

# ---- The picture ----

check_readable "${tables[0]}"
read_header "${tables[0]}"
first_header=$header
case $first_header in
  patterns,ms,section) kind=times ;;
  frame,scale,ms,*) kind=stages ;;
  *) fail "${tables[0]} is neither a frame-time table (its first line patterns,ms,section, from vort-capture --bench --timings) nor a stage table (its first line frame,scale,ms, and the stages, from vort --timeline)" ;;
esac
for table in "${tables[@]}"; do
  check_readable "$table"
  read_header "$table"
  check_$kind "$table"
done

partial=$(mktemp "$(dirname "$out")/.plot-timings.XXXXXX.png" 2>/dev/null) || fail "cannot write into the folder of $out"
trap 'rm -f "$partial"' EXIT
if ! gnuplot 2>"$partial.log" <<EOF
set terminal pngcairo size ${size/x/,} font "DejaVu Sans,10"
set output $(quoted "$partial")
set datafile separator ","
$(plot_$kind)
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
