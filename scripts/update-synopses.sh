#!/usr/bin/env bash
# Writes the synopses of vort and vort-capture in README.md and in their manual pages from the
# programs' own usage text (--help), which their option tables lay out; with --check, changes
# nothing and fails, naming this command, when any of them differs from what it would write.
#   scripts/update-synopses.sh [--check] [BUILD]     (BUILD: the build folder, build by default)
set -euo pipefail
name=$(basename "$0")
source_dir=$(cd "$(dirname "$0")/.." && pwd)

fail() {
  echo "$name: $1" >&2
  exit "${2:-1}"
}

check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
fi
[ $# -le 1 ] || fail "usage: $name [--check] [BUILD]" 2
build=${1:-$source_dir/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The options of program $1 as the items of its usage text's synopsis, one "[--name VALUE]" a line:
# the usage line and the indented lines after it, split where the brackets close (a value such as
# T[,T...] holds brackets of its own).
synopsis_items() {
  [ -x "$build/$1" ] || fail "no $build/$1: build the programs first (scripts/build.sh)"
  "$build/$1" --help | awk 'NR == 1 { sub(/^usage: [^ ]+/, ""); text = $0; next }
                            /^ / { text = text $0; next }
                            { exit }
                            END {
                              for (i = 1; i <= length(text); i++) {
                                c = substr(text, i, 1)
                                if (depth == 0 && c != "[") continue
                                item = item c
                                depth += (c == "[") - (c == "]")
                                if (depth == 0) { print item; item = "" }
                              }
                            }'
}

# The README's synopsis of program $1: "    build/<program>" and its items, wrapped before column
# 100 under the first item.
readme_synopsis() {
  awk -v head="    build/$1" 'BEGIN { line = head; indent = head; gsub(/./, " ", indent); indent = indent " " }
                              { if (length(line) + 1 + length($0) > 100) { print line; line = indent $0 }
                                else line = line " " $0 }
                              END { print line }'
}

# The manual page's synopsis of program $1, in roff: option names in bold, what the reader types in
# place of a metavariable (the upper-case names) in italic, other typed text in bold and the
# brackets, bars and ellipses of the notation in roman (an ellipsis followed by \& so that it does
# not end a sentence, which would take two spaces after it). The lines are neither justified nor
# hyphenated, and an item breaks only between items.
roff_synopsis() {
  echo ".nh"
  echo ".ad l"
  echo ".B $1"
  awk '{
    inner = substr($0, 2, length($0) - 2)
    space = index(inner, " ")
    option = space ? substr(inner, 1, space - 1) : inner
    value = space ? substr(inner, space + 1) : ""
    out = "[\\fB\\-\\-" substr(option, 3) "\\fR"
    if (value != "") out = out "\\ "
    while (value != "") {
      if (match(value, /^\.\.\./)) out = out "...\\&"
      else if (match(value, /^[][|]/)) out = out substr(value, 1, RLENGTH)
      else if (match(value, /^[A-Z]+/)) out = out "\\fI" substr(value, 1, RLENGTH) "\\fR"
      else {
        match(value, /^[^][|A-Z]+/)
        literal = substr(value, 1, RLENGTH)
        gsub(/-/, "\\-", literal)
        out = out "\\fB" literal "\\fR"
      }
      value = substr(value, RLENGTH + 1)
    }
    print out "]"
  }'
  echo ".ad"
  echo ".hy"
}

# File $1 with the lines after the one matching $2, up to the next one matching $3, replaced by the
# lines of file $4; the line matching $2 itself is kept when $5 is "keep", else replaced too. Fails
# when no line matches $2.
splice() {
  awk -v first="$2" -v end="$3" -v block="$4" -v keep="$5" '
    inside && $0 ~ end { inside = 0 }
    inside { next }
    !done && $0 ~ first {
      inside = done = 1
      if (keep == "keep") print
      while ((getline line < block) > 0) print line
      next
    }
    { print }
    END { exit !done }' "$1"
}

stale=()
# Writes the new text of source file $1 from standard input, or with --check notes it as stale.
update() {
  if $check; then
    cmp -s "$work/new" "$source_dir/$1" || stale+=("$1")
  else
    cmp -s "$work/new" "$source_dir/$1" || cp "$work/new" "$source_dir/$1"
  fi
}

cp "$source_dir/README.md" "$work/readme"
for program in vort vort-capture; do
  synopsis_items "$program" >"$work/items"
  [ -s "$work/items" ] || fail "$build/$program --help printed no synopsis"
  readme_synopsis "$program" <"$work/items" >"$work/block"
  splice "$work/readme" "^    build/$program \\[" '^($|[^ ]| [^ ]|  [^ ]|   [^ ])' "$work/block" replace >"$work/new" ||
    fail "README.md has no synopsis of $program (an indented line \"    build/$program [\")"
  cp "$work/new" "$work/readme"
  roff_synopsis "$program" <"$work/items" >"$work/block"
  splice "$source_dir/packaging/$program.1" '^\.SH SYNOPSIS$' '^\.SH ' "$work/block" keep >"$work/new" || fail "packaging/$program.1 has no SYNOPSIS section"
  update "packaging/$program.1"
done
cp "$work/readme" "$work/new"
update README.md

if [ ${#stale[@]} -gt 0 ]; then
  list=$(printf '%s, ' "${stale[@]}")
  fail "${list%, }: a synopsis differs from the programs' --help; run scripts/update-synopses.sh"
fi
