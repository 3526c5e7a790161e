#!/usr/bin/env bash
# Draws the frame times vort-capture --bench --timings writes: milliseconds per frame over the
# position in the show, the show's sections shaded and named, one line per table, so runs (two
# drawing paths, two machines, before and after a change) lie over each other. Uses gnuplot.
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

# A table is the header "patterns,ms,section" and at least one row: a position, a positive time in
# milliseconds and a section named A-B by its first and last pattern.
check_table() {
  [ -f "$1" ] && [ -r "$1" ] || fail "cannot read $1"
  awk -F, -v file="$1" '
    NR == 1 {
      sub(/\r$/, "")
      if ($0 != "patterns,ms,section") {
        printf "plot-timings: %s is not a frame-time table: its first line must be patterns,ms,section (from vort-capture --bench --timings)\n", file
        bad = 1
        exit 1
      }
      next
    }
    {
      sub(/\r$/, "")
      number = "^-?[0-9]+([.][0-9]+)?([eE][-+]?[0-9]+)?$"
      if (NF != 3 || $1 !~ number || $2 !~ number || $2 + 0 <= 0 || $3 !~ /^[0-9.]+-[0-9.]+$/) {
        printf "plot-timings: %s line %d is not a frame time (position,milliseconds,section): %s\n", file, NR, $0
        bad = 1
        exit 1
      }
      rows++
    }
    END {
      if (bad) exit 1
      if (NR >= 1 && !rows) { printf "plot-timings: %s holds no frame times\n", file; exit 1 }
      if (NR == 0) { printf "plot-timings: %s is empty\n", file; exit 1 }
    }' "$1" >&2 || exit 1
}
for table in "${tables[@]}"; do
  check_table "$table"
done

# A gnuplot string in single quotes, where a quote is written twice.
quoted() {
  printf "'%s'" "${1//\'/\'\'}"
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

plots=""
for table in "${tables[@]}"; do
  [ -z "$plots" ] || plots+=", "
  plots+="$(quoted "$table") skip 1 using 1:2 with lines linewidth 1.2 title $(quoted "$(basename "$table")") noenhanced"
done

partial=$(mktemp "$(dirname "$out")/.plot-timings.XXXXXX.png" 2>/dev/null) || fail "cannot write into the folder of $out"
trap 'rm -f "$partial"' EXIT
if ! gnuplot 2>"$partial.log" <<EOF
set terminal pngcairo size ${size/x/,} font "DejaVu Sans,10"
set output $(quoted "$partial")
set datafile separator ","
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
