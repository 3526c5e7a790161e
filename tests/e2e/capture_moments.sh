#!/usr/bin/env bash
# vort-capture draws every frame at its moment or within one millisecond after it, never before:
# the music position each frame read (printed by --spectrum) is checked for moments on the show's
# time-window boundaries and for the frames of a stretch.
set -u
. "$(dirname "$0")/lib.sh"
start_headless "$@"
# One millisecond in patterns at 169 beats per minute, and the float resolution of a position
# below 64 patterns.
ms=$(awk 'BEGIN { printf "%.12f", 169 / 16 / 60000 }')

# check NAME EXPECTED... < positions: one drawn position per line, in order.
check() {
  local name=$1
  shift
  awk -v ms="$ms" -v name="$name" -v list="$*" '
    BEGIN { n = split(list, want, " ") }
    { got[NR] = $1 }
    END {
      bad = 0
      if (NR != n) { printf "FAIL: %s: %d frames drawn, expected %d\n", name, NR, n; exit 1 }
      for (i = 1; i <= n; i++)
        if (got[i] < want[i] || got[i] - want[i] > ms + 4e-6) {
          printf "FAIL: %s: moment %s drawn at %s\n", name, want[i], got[i]; bad = 1
        }
      exit bad
    }'
}

moments="1 12 12.3 26.25 34.25"
"$build/vort-capture" --at "${moments// /,}" --preroll 0 --spectrum | cut -d, -f1 | check "--at" $moments || fail=1

# Ten frames of a stretch at 30 per second: frame n belongs to 12.3 patterns plus n / 30 seconds.
stretch=$(awk 'BEGIN { for (n = 0; n < 10; n++) printf "%.9f ", 12.3 + n / 30 * 169 / 960 }')
to=$(awk 'BEGIN { printf "%.9f", 12.3 + 9.5 / 30 * 169 / 960 }')
"$build/vort-capture" --from 12.3 --to "$to" --fps 30 --preroll 0 --spectrum | cut -d, -f1 |
  check "--from/--to" $stretch || fail=1

[ $fail = 0 ] && echo "ok: every frame drawn at its moment or within a millisecond after it"
exit $fail
