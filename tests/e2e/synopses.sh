#!/usr/bin/env bash
# The synopses of vort and vort-capture in README.md and in their manual pages are the programs'
# --help: scripts/update-synopses.sh --check passes on the checkout. On a copy with one synopsis
# gone stale it fails, naming the file and the command to run and changing nothing; run without
# --check it writes the copy back as the checkout has it.
set -u
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
FILES=(README.md packaging/vort.1 packaging/vort-capture.1)

"$root/scripts/update-synopses.sh" --check "$build" 2>"$work/err" ||
  { echo "FAIL: the checkout's synopses are not the programs' --help:"; cat "$work/err"; fail=1; }

# A copy of what the script reads and writes, in tree: the script itself and the three files.
copy_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/scripts" "$work/tree/packaging"
  cp "$root/scripts/update-synopses.sh" "$work/tree/scripts/"
  for f in "${FILES[@]}"; do cp "$root/$f" "$work/tree/$f"; done
}

# Each row: the file spoiled, the sed expression that spoils it, and what --check must say; where
# that names the command, running it must give back the checkout's files.
while IFS='|' read -r file edit says; do
  copy_tree
  sed -i "$edit" "$work/tree/$file"
  cmp -s "$root/$file" "$work/tree/$file" && { echo "FAIL: '$edit' changes nothing in $file"; fail=1; continue; }
  cp -r "$work/tree" "$work/spoiled"
  status=0
  "$work/tree/scripts/update-synopses.sh" --check "$build" 2>"$work/err" || status=$?
  [ $status = 1 ] || { echo "FAIL: --check on a stale $file gave status $status"; fail=1; }
  grep -qF "$says" "$work/err" || { echo "FAIL: --check on a stale $file said:"; cat "$work/err"; fail=1; }
  diff -r "$work/spoiled" "$work/tree" >/dev/null || { echo "FAIL: --check changed the files"; fail=1; }
  rm -rf "$work/spoiled"
  [[ $says == *"run scripts/update-synopses.sh" ]] || continue
  "$work/tree/scripts/update-synopses.sh" "$build" || { echo "FAIL: the update of a stale $file failed"; fail=1; }
  for f in "${FILES[@]}"; do
    cmp -s "$root/$f" "$work/tree/$f" || { echo "FAIL: after the update of a stale $file, $f is not the checkout's"; fail=1; }
  done
done <<'EOF'
README.md|s/ \[--draw-preroll\]//|README.md: a synopsis differs from the programs' --help; run scripts/update-synopses.sh
README.md|s/^    build\/vort \[--windowed WxH\]/    build\/vort [--windowed WxH] [--fullscreen]/|run scripts/update-synopses.sh
packaging/vort-capture.1|/^\[\\fB\\-\\-stats/d|packaging/vort-capture.1: a synopsis differs from the programs' --help; run scripts/update-synopses.sh
packaging/vort.1|s/\\fIA\\fR\\fB:\\fR/\\fIA\\fR\\fB,\\fR/|run scripts/update-synopses.sh
README.md|s/^    build\/vort-capture \[/    vort-capture [/|README.md has no synopsis of vort-capture
packaging/vort.1|s/^\.SH SYNOPSIS/.SH USAGE/|packaging/vort.1 has no SYNOPSIS section
EOF

[ $fail = 0 ] && echo "ok: the synopses are the programs' --help, and a stale one is named and rewritten"
exit $fail
