# Shared steps of the end-to-end scripts: the start of a script, headless or on a display (an X
# server when there is none), and finding vort's window.

# Re-runs the calling script under its own virtual X server when no display is present. The server
# is not reset when its last client leaves: a program started right after another one ended would
# otherwise find no display while it resets.
ensure_display() {
  if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" "$@"
  fi
}

# What the start of every script holds: the build folder $1 as an absolute path in build, the
# checkout in root, SDL's dummy sound device, fail=0, and a fresh folder in work removed when the
# script exits.
start_script() {
  build=$(cd "$1" && pwd)
  root=$(cd "$(dirname "$0")/../.." && pwd)
  export SDL_AUDIODRIVER=dummy
  fail=0
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

# The start of a script that needs no display, called as `start_headless "$@"` with the script's
# own arguments: start_script, with the caller's display hidden, so that the programs use SDL's
# offscreen driver as on a machine without one.
start_headless() {
  unset DISPLAY WAYLAND_DISPLAY
  start_script "$1"
}

# The start of a script that drives the programs on a display, called as `start_on_display "$@"`
# with the script's own arguments: the script re-run under its own X server when there is none
# (ensure_display), start_script, and the screen's size in screen_w and screen_h.
start_on_display() {
  ensure_display "$@"
  start_script "$1"
  read -r screen_w screen_h < <(xdotool getdisplaygeometry)
}

# The visible windows whose title the pattern $1 matches, but for message boxes: a box is named
# "VORT" too and, unlike the show's windows and the dialog, has no class.
titled_windows() {
  local id
  for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    xprop -id "$id" WM_CLASS 2>/dev/null | grep -q '"' && echo "$id"
  done
}

# Prints the id of the visible window titled exactly "VORT" (or as the pattern $2 says) once it has
# stayed the same for a second (the probe window comes and goes first); fails after about 60
# seconds, or at once when process $1 has ended.
wait_for_final_window() {
  local pid=$1 title=${2:-^VORT$} last="" id
  for _ in $(seq 1 120); do
    kill -0 "$pid" 2>/dev/null || return 1
    id=$(titled_windows "$title" | tail -n 1)
    if [ -n "$id" ] && [ "$id" = "$last" ]; then
      echo "$id"
      return 0
    fi
    last=$id
    sleep 0.5
  done
  return 1
}

# Waits up to $2 seconds for child process $1 to end and sets exit_status (124 on timeout).
# Not to be called in a subshell: only the parent shell can collect the child's status.
wait_exit() {
  local pid=$1 limit=$2
  for _ in $(seq 1 $((limit * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      exit_status=$?
      return 0
    fi
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null
  exit_status=124
}

# Size of window $1 as WIDTHxHEIGHT.
window_size() {
  xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*Geometry: //p'
}

# Prints the id of vort's setup dialog (the visible window titled "VORT" of 324 x 195) once it is
# shown; fails after about 60 seconds, or at once when process $1 has ended.
wait_for_dialog() {
  local pid=$1 id
  for _ in $(seq 1 120); do
    kill -0 "$pid" 2>/dev/null || return 1
    for id in $(xdotool search --onlyvisible --name '^VORT$' 2>/dev/null); do
      if [ "$(window_size "$id")" = 324x195 ]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.5
  done
  return 1
}

# Whether window $1 is mapped.
window_visible() {
  xdotool search --onlyvisible --name '^VORT$' 2>/dev/null | grep -qx "$1"
}

# Types keys $2... (xdotool key names) into the setup dialog of process $1 and waits up to 10
# seconds for the dialog to go; fails when it never showed or stays.
dialog_keys() {
  local pid=$1 id
  shift
  id=$(wait_for_dialog "$pid") || return 1
  xdotool windowfocus --sync "$id" key --delay 100 "$@"
  for _ in $(seq 1 40); do
    window_visible "$id" || return 0
    sleep 0.25
  done
  return 1
}

# Presses Run (Enter) in the setup dialog of process $1 with its first choices.
press_run() {
  dialog_keys "$1" Return
}

# Writes the rectangle X Y WIDTH HEIGHT ($2-$5) of window $1 ("root" for the screen) to PPM file $6.
shoot() {
  "$build/vort-xshot" "$@"
}

# The pixels of PPM file $1 as decimal R G B values, one picture row per line.
ppm_rows() {
  local width height
  read -r width height < <(sed -n 2p "$1")
  tail -c $((width * height * 3)) "$1" | od -An -v -tu1 -w$((width * 3)) | awk '{ $1 = $1; print }'
}

# The pixels of an uncompressed 24-bit bitmap file $1 (rows padded to 4 bytes), as ppm_rows gives them.
bmp_rows() {
  local offset width height stride
  offset=$(od -An -tu4 -j10 -N4 "$1" | tr -d ' ')
  width=$(od -An -tu4 -j18 -N4 "$1" | tr -d ' ')
  height=$(od -An -tu4 -j22 -N4 "$1" | tr -d ' ')
  stride=$(( (width * 3 + 3) / 4 * 4 ))
  tail -c +$((offset + 1)) "$1" | head -c $((stride * height)) | od -An -v -tu1 -w$stride | tac |
    awk -v n=$((width * 3)) '{ line = ""; for (i = 1; i <= n; i += 3) line = line " " $(i + 2) " " $(i + 1) " " $i; print substr(line, 2) }'
}

# White rows of the screen's column $1 as "COUNT FIRST" (FIRST is -1 when there are none): the
# loading bar is the only white the show draws while it loads.
white_rows() {
  local height shot
  height=$(xdotool getdisplaygeometry | cut -d' ' -f2)
  shot=$(mktemp)
  shoot root "$1" 0 1 "$height" "$shot"
  ppm_rows "$shot" | awk '$0 == "255 255 255" { if (!n) first = NR - 1; n++ } END { print n + 0, (n ? first : -1) }'
  rm -f "$shot"
}

# Waits for the loading of process $1 to end: for its loading bar to show in column 2 and go again
# (up to about 60 seconds each). Prints the bar's "COUNT FIRST" white rows as first seen, or
# nothing when no bar showed within 2 seconds: a load that short is over before it can be seen.
wait_loading_bar() {
  local pid=$1 seen="" rows start
  start=$(date +%s%N)
  for _ in $(seq 1 600); do
    kill -0 "$pid" 2>/dev/null || return 1
    rows=$(white_rows 2)
    if [ -z "$seen" ]; then
      [ "${rows%% *}" != 0 ] && seen=$rows
      [ -z "$seen" ] && (( $(date +%s%N) - start > 2000000000 )) && return 0
    elif [ "${rows%% *}" = 0 ]; then
      echo "$seen"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Field $6 of the statistics of the rectangle $2 $3 $4 $5 (x0 y0 x1 y1) of PNG file $1: 1-3 mean
# red, green, blue; 4 largest channel; 5 share of white pixels.
png_stat() {
  "$build/vort-pngstats" "$1" "$2" "$3" "$4" "$5" | awk -v f="$6" '{ print $f }'
}

# Check $1 passes when the awk condition $2 holds for v = $3; otherwise it says so and sets fail.
# A value that is not a number fails: awk would compare an empty one as a string, so a figure that
# was never measured would pass `v <= X`.
check() {
  if ! [[ $3 =~ ^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$ ]]; then
    echo "FAIL: $1 (not a number: '$3')"
    fail=1
  elif ! awk -v v="$3" "BEGIN { exit !($2) }"; then
    echo "FAIL: $1 ($3)"
    fail=1
  fi
}

# A run-time tree in folder $1: a copy of vort beside links to every built shader source and medium,
# so a test takes a file away by removing its link.
make_tree() {
  mkdir -p "$1/glsl" "$1/data"
  cp "$build/vort" "$1/"
  ln -s "$build"/glsl/* "$1/glsl/"
  ln -s "$build"/data/* "$1/data/"
}

# Whether the display has the X core fonts SDL draws its message boxes with (Debian's xfonts-base);
# without them SDL cannot show a box and every message goes to standard error alone.
display_has_core_fonts() {
  [ -n "$(xlsfonts -fn '-misc-fixed-medium-r-normal--*-120-*-*-*-*-iso10646-1' 2>/dev/null)" ]
}

# Prints the id of a message box of vort: a visible top-level window captioned "VORT" without a
# class (the show's windows and its setup dialog have the class "vort"). The captions are read one
# by one, so a box is found whatever type its name is written in (named_by_convention checks that).
# Fails after about $2 seconds, or at once when process $1 has ended.
wait_for_box() {
  local pid=$1 limit=$2 id
  for _ in $(seq 1 $((limit * 4))); do
    kill -0 "$pid" 2>/dev/null || return 1
    for id in $(xdotool search --onlyvisible --maxdepth 1 --classname '' 2>/dev/null); do
      if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = VORT ] && xprop -id "$id" WM_CLASS 2>/dev/null | grep -q 'not found'; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.25
  done
  return 1
}

# Whether box $1 shows on the screen: in a screenshot of the root window the box's rectangle is
# mostly the box's own grey with some of its light text, whatever other window lies beneath it.
box_on_screen() {
  local x y size shot
  read -r x y < <(xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
  size=$(window_size "$1")
  shot=$(mktemp --suffix=.png)
  import -window root -crop "$size+$x+$y" +repage "$shot"
  convert "$shot" -format %c histogram:info:- | awk '
    { n += $1 } /#383635/ { grey = $1 } /#D1CFCD/ { text = $1 }
    END { exit !(n > 0 && grey / n > 0.5 && text > 0) }'
  local shown=$?
  rm -f "$shot"
  return $shown
}

# Presses Return in box $1 and waits up to 10 seconds for it to go. Every box opens a connection
# of its own to the X server, so the next box can come back with the same id: with the show's
# standard error $2, where each message is written before its box, a new line also tells that
# the show went on past this box.
answer_box() {
  local lines=""
  [ -n "${2:-}" ] && lines=$(grep -c '' "$2")
  xdotool windowfocus --sync "$1" key Return
  for _ in $(seq 1 40); do
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
    [ -n "$lines" ] && [ "$(grep -c '' "$2")" -gt "$lines" ] && return 0
    sleep 0.25
  done
  return 1
}

# Whether window $1 is named $2 as X's conventions ask: WM_NAME in STRING or COMPOUND_TEXT, which
# xdotool's search by name finds, and _NET_WM_NAME in UTF-8; says what it found otherwise.
named_by_convention() {
  local names
  names=$(xprop -id "$1" WM_NAME _NET_WM_NAME 2>&1)
  if grep -qE "^WM_NAME\((STRING|COMPOUND_TEXT)\) = \"$2\"$" <<<"$names" &&
     grep -qxF "_NET_WM_NAME(UTF8_STRING) = \"$2\"" <<<"$names" &&
     xdotool search --name "^$2\$" 2>/dev/null | grep -qx "$1"; then
    return 0
  fi
  echo "window $1 is named: $names; xdotool search --name finds: $(xdotool search --name "^$2\$" 2>/dev/null | tr '\n' ' ')"
  return 1
}

# The project's version, as CMake set it for the build in $build.
project_version() {
  sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt"
}
