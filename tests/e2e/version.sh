#!/usr/bin/env bash
# One version everywhere: the project's version, as CMake set it for the build, is what
# `vort --version` and `vort-capture --version` print, with the commit the build was made from; the
# first section of NEWS.md names it; the Windows zip's name and its README.txt carry it, as
# scripts/build-windows.sh writes them (no cross build needed). The commit comes from
# engine/app/build_version.cmake, tried on a table of folders: a checkout clean, with a changed file and
# with an untracked one, a folder inside a checkout and a folder outside any.
set -u
. "$(dirname "$0")/lib.sh"
start_headless "$@"

version=$(project_version)
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "FAIL: the build's project version is '$version'"; exit 1; }

# --version, with the commit when the sources are a checkout (modified or not, as when it was built).
commit=$(git -C "$root" rev-parse --short=12 HEAD 2>/dev/null)
for program in vort vort-capture; do
  out=$("$build/$program" --version 2>&1)
  status=$?
  if [ -n "$commit" ]; then
    case $out in "$program $version (commit $commit)" | "$program $version (commit $commit, modified)") ok=1 ;; *) ok=0 ;; esac
  else
    [ "$out" = "$program $version" ] && ok=1 || ok=0
  fi
  [ $status = 0 ] && [ $ok = 1 ] || { echo "FAIL: $program --version (status $status): $out"; fail=1; }
done

# NEWS.md: its first section is this version's.
top=$(grep -m 1 '^## ' "$root/NEWS.md")
[[ $top =~ ^"## $version"( |$) ]] || { echo "FAIL: NEWS.md's first section is '$top', not $version's"; fail=1; }

# The Windows zip's name and README.txt, from the script's own steps.
windows=$( (. "$root/scripts/build-windows.sh" && zip_name && windows_readme) 2>&1)
[ "$(sed -n 1p <<<"$windows")" = "vort-$version-windows-x64" ] ||
  { echo "FAIL: the zip is named '$(sed -n 1p <<<"$windows")'"; fail=1; }
readme=$(sed 1d <<<"$windows")
grep -q "^VORT $version is a real-time audiovisual show" <<<"$readme" && ! grep -q "@VERSION@" <<<"$readme" &&
  [ "$(sed -n 4p <<<"$readme" | cut -c1-26)" = "WARNING: FLASHING LIGHTS. " ] && [ "$(grep -vc $'\r$' <<<"$readme")" = 0 ] ||
  { echo "FAIL: the zip's README.txt:"; head -16 <<<"$readme"; fail=1; }

# engine/app/build_version.cmake on a table of folders: the commit and the changes it writes, and a second
# run over an unchanged folder leaves the file alone (nothing is compiled again).
write_version() {
  cmake -DSOURCE="$1" -DVERSION=9.8.7 -DOUTPUT="$work/version.cpp" -P "$root/engine/app/build_version.cmake"
}
git_quiet() { git -C "$work/repo" -c user.name=t -c user.email=t@localhost "$@" >/dev/null 2>&1; }
mkdir -p "$work/repo/sub" "$work/plain"
echo one >"$work/repo/sub/file"
git_quiet init && git_quiet add . && git_quiet commit -m one
head=$(git -C "$work/repo" rev-parse --short=12 HEAD)
cases=(
  "a clean checkout|$work/repo|:|$head|false"
  "an untracked file|$work/repo|touch $work/repo/new|$head|false"
  "a changed file|$work/repo|echo two >$work/repo/sub/file|$head|true"
  "a folder inside a checkout|$work/repo/sub|:||false"
  "a folder outside any|$work/plain|:||false"
)
for row in "${cases[@]}"; do
  IFS='|' read -r what folder change expected_commit expected_modified <<<"$row"
  eval "$change"
  rm -f "$work/version.cpp"
  write_version "$folder" || { echo "FAIL: $what: build_version.cmake failed"; fail=1; continue; }
  grep -qxF 'const char *const vortVersion = "9.8.7";' "$work/version.cpp" &&
    grep -qxF "const char *const vortBuildCommit = \"$expected_commit\";" "$work/version.cpp" &&
    grep -qxF "const bool vortBuildModified = $expected_modified;" "$work/version.cpp" ||
    { echo "FAIL: $what:"; cat "$work/version.cpp"; fail=1; }
  touch -d '2000-01-01' "$work/version.cpp"
  write_version "$folder"
  [ "$(stat -c %Y "$work/version.cpp")" = "$(date -d '2000-01-01' +%s)" ] ||
    { echo "FAIL: $what: an unchanged folder's version file was written again"; fail=1; }
done

[ $fail = 0 ] && echo "ok: version $version in both programs, NEWS.md, the zip's name and README.txt"
exit $fail
