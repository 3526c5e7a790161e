#!/usr/bin/env bash
# How scripts/build-windows.sh fetches a library's source on a machine whose cache is empty, with a
# pin of a revision that has left the archive (a +deb12uN that no suite has): when the archive's
# current revision has the pinned upstream tarball, that one is built and the build says so and
# records it, with that revision's Debian changes applied; when the tarball differs, the build
# stops and prints the pin to put in its place, with the checksum of what the archive has; Debian
# changes that do not match the archive's .dsc stop it. Also: the source list has
# bookworm-security. Needs the source lists build-windows.sh installs and Debian's archive (zlib's
# source, about 1 MB, is fetched into a cache of the test's own). Usage: sources.sh
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VORT_WINDOWS_CACHE=$work/cache VORT_WINDOWS_BUILD_DIR=$work/build
fail=0

. "$root/scripts/build-windows.sh"
set +e
pin=$(printf '%s\n' "${pins[@]}" | grep '^zlib ')
read -r package version sum _ <<<"$pin"
# The revision the archive gives now: the newest its pool serves (lists can name more).
mkdir -p "$work/probe"
read -r current _ < <(archive_tarball zlib "$work/probe" 2>/dev/null) || true
if [ -z "$current" ]; then
  echo "FAIL: the source archive gives no zlib: the source lists of scripts/build-windows.sh are missing"
  exit 1
fi
gone="$version+deb12u99"

# The archive's revision of the same tarball stands in for the gone one.
out=$( (fetch_source zlib "$gone" "$sum") 2>"$work/err")
status=$?
if [ $status = 0 ] && [ "$out" = "$work/cache/src/zlib" ] && [ -f "$out/zlib.h" ] &&
   grep -qF "zlib $gone has left the source archive; it has $current now" "$work/err" &&
   grep -qF "building zlib from $current, whose upstream tarball is the pinned one (sha256 $sum)" "$work/err" &&
   grep -qF "zlib $gone: built from $current, upstream tarball zlib_" "$work/cache/downloads/zlib.fetched" &&
   grep -qF "sha256 $sum" "$work/cache/downloads/zlib.fetched" &&
   grep -qF "unpacked zlib $current with Debian's 2 changes" "$work/err" &&
   grep -qF -- "-lz" "$out/contrib/minizip/Makefile"; then
  echo "ok: a gone revision is built from $current's tarball with its Debian changes, said and recorded"
else
  echo "FAIL: a gone revision (status $status, unpacked into '$out'):"; cat "$work/err"; fail=1
fi

# Another tarball than the pinned one: stop, naming the pin to write with the archive's checksum.
rm -rf "$work/cache"
wrong=$(printf '%064d' 0)
out=$( (fetch_source zlib "$gone" "$wrong") 2>"$work/err")
status=$?
if [ $status != 0 ] && [ -z "$out" ] && [ ! -e "$work/cache/src/zlib" ] &&
   grep -qF "zlib $current has another upstream tarball than the pinned $gone" "$work/err" &&
   grep -qF "\"zlib $current $sum\"" "$work/err"; then
  echo "ok: a changed tarball stops the build with the pin to write"
else
  echo "FAIL: a changed tarball (status $status):"; cat "$work/err"; fail=1
fi

# Debian changes that are not the ones the archive's .dsc names: stop, and build nothing.
debian=$(debian_tarball zlib "$current" "$work/cache/downloads")
if [ -n "$debian" ]; then
  printf 'x' >>"$debian"
  out=$( (fetch_source zlib "$current" "$sum") 2>"$work/err")
  status=$?
  if [ $status != 0 ] && [ -z "$out" ] && grep -qF "Debian's source of zlib $current does not unpack" "$work/err"; then
    echo "ok: altered Debian changes stop the build"
  else
    echo "FAIL: altered Debian changes (status $status):"; cat "$work/err"; fail=1
  fi
else
  echo "FAIL: the Debian changes of zlib $current were not downloaded"; fail=1
fi

source_list | grep -qx "Suites: bookworm-security" || { echo "FAIL: no bookworm-security in the source list"; fail=1; }
exit $fail
