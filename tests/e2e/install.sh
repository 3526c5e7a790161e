#!/usr/bin/env bash
# Installing with `cmake --install` into a temporary DESTDIR under another prefix: the programs, the
# shared tree, a valid desktop entry with its icon and the manual pages are in place; the installed
# vort-capture, run from another folder, reads the installed tree (its messages name it there) and
# draws the very picture of the build tree's; a copy with no tree anywhere names the places it
# looked in; the installed vort does not watch its tree and says so.
set -u
. "$(dirname "$0")/lib.sh"
start_on_display "$@"
prefix=/opt/vort-test
installed=$work/stage$prefix

if ! DESTDIR=$work/stage cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  echo "FAIL: cmake --install"; cat "$work/install.log"; exit 1
fi
for f in bin/vort bin/vort-capture share/vort/data/oprod.jpg share/vort/data/Bass2.mp3 \
    share/vort/data/riot_20fps_256x128.mpg share/vort/glsl/sharpen.fs share/applications/vort.desktop \
    share/icons/hicolor/256x256/apps/vort.png share/man/man1/vort.1.gz share/man/man1/vort-capture.1.gz; do
  [ -f "$installed/$f" ] || { echo "FAIL: $f is not installed"; fail=1; }
done
# The shared tree holds what the show reads, and nothing the build keeps for itself.
diff <(cd "$build/data" && ls *.jpg *.mpg *.mp3) <(ls "$installed/share/vort/data") ||
  { echo "FAIL: the installed data/ differs from the show's files"; fail=1; }
diff <(ls "$root/glsl") <(ls "$installed/share/vort/glsl") || { echo "FAIL: glsl/ differs"; fail=1; }
desktop-file-validate "$installed/share/applications/vort.desktop" || { echo "FAIL: desktop entry refused"; fail=1; }
grep -qx 'Icon=vort' "$installed/share/applications/vort.desktop" || { echo "FAIL: the entry names no vort icon"; fail=1; }
grep -qx 'Exec=vort --gentle' "$installed/share/applications/vort.desktop" ||
  { echo "FAIL: the entry has no action with reduced flashing"; fail=1; }
[ "$(od -An -tx1 -N8 "$installed/share/icons/hicolor/256x256/apps/vort.png" | tr -d ' ')" = 89504e470d0a1a0a ] ||
  { echo "FAIL: the icon is not a PNG"; fail=1; }
for page in vort vort-capture; do
  warnings=$(MANWIDTH=80 man --warnings -l "$installed/share/man/man1/$page.1.gz" 2>&1 >"$work/$page.txt")
  [ -z "$warnings" ] && grep -q -- '--data DIR' "$work/$page.txt" ||
    { echo "FAIL: manual page $page: $warnings"; fail=1; }
done

# From another folder, the installed program draws what the build's draws.
mkdir "$work/elsewhere" && cd "$work/elsewhere"
env -u DISPLAY "$installed/bin/vort-capture" --mode 320x240 --at 13.5 --out installed >/dev/null 2>"$work/err" ||
  { echo "FAIL: the installed vort-capture ended with status $?"; cat "$work/err"; fail=1; }
env -u DISPLAY "$build/vort-capture" --mode 320x240 --at 13.5 --out built >/dev/null 2>&1
cmp -s installed/at_13.5000.png built/at_13.5000.png ||
  { echo "FAIL: the installed vort-capture draws another picture at 13.5"; fail=1; }

# It reads the installed tree, and says so when a file is missing there.
mv "$installed/share/vort/glsl/heat.fs" "$work/heat.fs"
status=0
env -u DISPLAY "$installed/bin/vort-capture" --at 1 --out x >/dev/null 2>"$work/err" || status=$?
grep -qF "Couldn't find file $installed/share/vort/glsl/heat.fs" "$work/err" && [ $status != 0 ] ||
  { echo "FAIL: a missing installed shader (status $status):"; cat "$work/err"; fail=1; }
mv "$work/heat.fs" "$installed/share/vort/glsl/heat.fs"

# A copy with no tree beside it or installed: the places looked in.
mkdir -p "$work/lone/bin" && cp "$installed/bin/vort-capture" "$work/lone/bin/"
status=0
env -u DISPLAY "$work/lone/bin/vort-capture" --at 1 --out x >/dev/null 2>"$work/err" || status=$?
expected="cannot find the show's data folder; looked in $work/lone/bin/data and $work/lone/share/vort/data"
grep -qF "$expected" "$work/err" && [ $status != 0 ] ||
  { echo "FAIL: no tree (status $status), expected \"$expected\":"; cat "$work/err"; fail=1; }

# The installed vort never edits its tree, so it does not watch it.
"$installed/bin/vort" --windowed 320x240 --watch 2>"$work/err" & pid=$!
said=""
for _ in $(seq 1 120); do
  grep -q 'is an installed folder and is not watched' "$work/err" && { said=1; break; }
  kill -0 $pid 2>/dev/null || break
  sleep 0.5
done
if id=$(wait_for_final_window $pid); then xdotool windowfocus --sync "$id" key Escape; fi
wait_exit $pid 20
for folder in data glsl; do
  grep -qxF "vort: $installed/share/vort/$folder is an installed folder and is not watched; give --$folder DIR with a copy of your own" "$work/err" ||
    { echo "FAIL: --watch on the installed $folder/ said:"; cat "$work/err"; fail=1; }
done
[ -n "$said" ] || fail=1

[ $fail = 0 ] && echo "ok: installed files, the same picture from another folder, missing tree, no watch"
exit $fail
