# The build's percentage from the progress lines of a CMake build on standard input, shown as the
# lines come: one line rewritten on a terminal, a line per tenth otherwise. The shell reads them
# one by one; Debian's awk (mawk) would hold a pipe's lines until its end. Sourced by the build
# scripts. Usage: ... | build_progress LABEL   (prints "LABEL: 45%")
build_progress() {
  local label=$1 tty=0 line p shown=0
  [ -t 1 ] && tty=1
  while IFS= read -r line; do
    [[ $line =~ ^\[\ *([0-9]+)%\] ]] || continue
    p=$((10#${BASH_REMATCH[1]}))
    if [ $tty = 1 ]; then
      printf '\r%s: %3d%%' "$label" "$p"
    elif (( p / 10 > shown / 10 )); then
      printf '%s: %d%%\n' "$label" "$p"
    fi
    shown=$p
  done
  if [ $tty = 1 ]; then echo; fi
}
