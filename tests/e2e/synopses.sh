#!/usr/bin/env bash
# The synopses of vort and vort-capture in README.md and in their manual pages are the programs'
# --help: scripts/update-synopses.sh --check passes on the checkout. On a copy whose synopses have
# gone stale it fails, naming the files and the command to run and changing nothing; run without
# --check it writes the copy back as the checkout has it. A file with no synopsis is refused.
set -u
. "$(dirname "$0")/lib.sh"
start_headless "$@"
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

# Runs the copy's script with the options $@: its status in status, what it said in $work/err.
run_copy() {
  status=0
  "$work/tree/scripts/update-synopses.sh" "$@" "$build" 2>"$work/err" || status=$?
}

# A copy with every synopsis gone stale, each row a file and the sed expression that spoils it: a
# dropped option, an added one, a changed separator. --check names the three files and the
# command and changes nothing; the command gives back the checkout's files.
copy_tree
while IFS='|' read -r file edit; do
  before=$(cat "$work/tree/$file")
  sed -i "$edit" "$work/tree/$file"
  [ "$(cat "$work/tree/$file")" != "$before" ] || { echo "FAIL: '$edit' changes nothing in $file"; fail=1; }
done <<'ROWS'
README.md|s/ \[--draw-preroll\]//
README.md|s/^    build\/vort \[--windowed WxH\]/    build\/vort [--windowed WxH] [--fullscreen]/
packaging/vort-capture.1|/^\[\\fB\\-\\-stats/d
packaging/vort.1|s/\\fIA\\fR\\fB:\\fR/\\fIA\\fR\\fB,\\fR/
ROWS
cp -r "$work/tree" "$work/stale"
run_copy --check
stale="packaging/vort.1, packaging/vort-capture.1, README.md: a synopsis differs from the programs' --help; run scripts/update-synopses.sh"
[ $status = 1 ] && grep -qF "$stale" "$work/err" ||
  { echo "FAIL: --check on stale synopses gave status $status and said:"; cat "$work/err"; fail=1; }
diff -r "$work/stale" "$work/tree" >/dev/null || { echo "FAIL: --check changed the files"; fail=1; }
run_copy
[ $status = 0 ] || { echo "FAIL: the update of stale synopses gave status $status:"; cat "$work/err"; fail=1; }
for f in "${FILES[@]}"; do
  cmp -s "$root/$f" "$work/tree/$f" || { echo "FAIL: after the update, $f is not the checkout's"; fail=1; }
done

# A file with no synopsis to rewrite is refused, naming it: each row the file, the sed expression
# and the message.
while IFS='|' read -r file edit says; do
  copy_tree
  sed -i "$edit" "$work/tree/$file"
  run_copy --check
  [ $status = 1 ] && grep -qF "$says" "$work/err" ||
    { echo "FAIL: --check on $file after '$edit' gave status $status and said:"; cat "$work/err"; fail=1; }
done <<'ROWS'
README.md|s/^    build\/vort-capture \[/    vort-capture [/|README.md has no synopsis of vort-capture
packaging/vort.1|s/^\.SH SYNOPSIS/.SH USAGE/|packaging/vort.1 has no SYNOPSIS section
ROWS

[ $fail = 0 ] && echo "ok: the synopses are the programs' --help; stale ones are named and rewritten"
exit $fail
