#!/usr/bin/env bash
# How scripts/build-windows.sh fetches a library's source on a machine whose cache is empty, with a
# pin of a revision that has left the archive (a +deb12uN that no suite has): when the archive's
# current revision has the pinned upstream tarball, that one is built and the build says so and
# records it, with that revision's Debian changes applied; when the tarball differs, the build
# stops and prints the pin to put in its place, with the checksum of what the archive has; Debian
# changes that do not match the archive's .dsc stop it. From a stand-in archive (a stand-in
# apt-get serving a package made here): an upstream signature the archive refuses is built without,
# the refusal said by name; a refused tarball stops the build, naming it. Also: the source list has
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

# A stand-in archive: a package whose signed .dsc lists an upstream signature, a Debian change and
# the tarballs, served by a stand-in apt-get that refuses what the archive lacks as apt does.
fixture=$work/standin-fixture standin=$work/standin
make_standin_package() {
  local tree=$work/vortdemo-1.0
  mkdir -p "$fixture" "$tree/debian/source" "$tree/debian/patches"
  echo hello >"$tree/greeting.txt"
  (cd "$work" && tar -czf "$fixture/vortdemo_1.0.orig.tar.gz" vortdemo-1.0)
  echo "upstream signature" >"$fixture/vortdemo_1.0.orig.tar.gz.asc"
  echo "3.0 (quilt)" >"$tree/debian/source/format"
  printf 'Source: vortdemo\nMaintainer: VORT <vort@example.org>\n\nPackage: vortdemo\nArchitecture: all\nDescription: stand-in\n stand-in\n' >"$tree/debian/control"
  printf 'vortdemo (1.0-1+deb12u1) bookworm-security; urgency=medium\n\n  * Stand-in.\n\n -- VORT <vort@example.org>  Fri, 18 Dec 2026 12:00:00 +0000\n' >"$tree/debian/changelog"
  printf -- '--- a/greeting.txt\n+++ b/greeting.txt\n@@ -1 +1 @@\n-hello\n+hello, patched\n' >"$tree/debian/patches/fix.patch"
  echo fix.patch >"$tree/debian/patches/series"
  (cd "$fixture" && dpkg-source -b "$tree" >/dev/null 2>&1)
  local dsc=$fixture/vortdemo_1.0-1+deb12u1.dsc
  { printf -- '-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA512\n\n'; cat "$dsc"
    printf -- '\n-----BEGIN PGP SIGNATURE-----\n\nc3RhbmQtaW4=\n-----END PGP SIGNATURE-----\n'; } >"$dsc.signed"
  mv "$dsc.signed" "$dsc"
  mkdir -p "$work/bin"
  cat >"$work/bin/apt-get" <<'STANDIN'
#!/usr/bin/env bash
# apt-get source --download-only PACKAGE=VERSION from $STANDIN_ARCHIVE, as the real one fetches.
spec=${!#}; dsc=$STANDIN_ARCHIVE/${spec%%=*}_${spec#*=}.dsc
[ -f "$dsc" ] || { echo "E: Can not find version '${spec#*=}' of package '${spec%%=*}'" >&2; exit 100; }
cp "$dsc" .; status=0
for name in $(awk '/^Files:/ { f = 1; next } /^[^ ]/ { f = 0 } f { print $3 }' "$dsc"); do
  if [ -f "$STANDIN_ARCHIVE/$name" ]; then cp "$STANDIN_ARCHIVE/$name" .
  else echo "E: Failed to fetch http://stand-in.invalid/pool/main/v/vortdemo/$name  404  Not Found" >&2; status=100; fi
done
[ $status = 0 ] || echo "E: Failed to fetch some archives." >&2
exit $status
STANDIN
  chmod +x "$work/bin/apt-get"
}
make_standin_package
demo_sum=$(sha256sum "$fixture/vortdemo_1.0.orig.tar.gz" | cut -d' ' -f1)
demo=1.0-1+deb12u1
asc=vortdemo_1.0.orig.tar.gz.asc
debian=vortdemo_1.0-1+deb12u1.debian.tar.xz

# Each case: what the archive lacks, what is altered in it, the status (0: unpacked with the Debian
# change), then the lines the build must say, separated by '|'.
cases=(
  "$asc;;0;the source archive refused $asc: 404  Not Found|vortdemo $demo: building without $asc|unpacked vortdemo $demo with Debian's 1 changes"
  "$asc;$debian;1;building without $asc|Debian's source of vortdemo $demo does not unpack"
  "$debian;;1;the source archive refused $debian: 404  Not Found|gives no Debian files for vortdemo $demo"
  "vortdemo_1.0.orig.tar.gz;;1;the source archive refused vortdemo_1.0.orig.tar.gz: 404  Not Found|cannot download the source of vortdemo"
)
for case in "${cases[@]}"; do
  IFS=';' read -r lacking altered want said <<<"$case"
  rm -rf "$standin" "$work/cache"
  cp -r "$fixture" "$standin"
  rm -f "$standin/$lacking"
  [ -z "$altered" ] || printf 'x' >>"$standin/$altered"
  out=$( (PATH=$work/bin:$PATH STANDIN_ARCHIVE=$standin fetch_source vortdemo "$demo" "$demo_sum") 2>"$work/err")
  status=$?
  ok=1
  if [ "$want" = 0 ]; then
    [ $status = 0 ] && [ "$(cat "$out/greeting.txt" 2>/dev/null)" = "hello, patched" ] || ok=0
  else
    [ $status != 0 ] && [ -z "$out" ] || ok=0
  fi
  IFS='|' read -ra lines <<<"$said"
  for line in "${lines[@]}"; do grep -qF -- "$line" "$work/err" || ok=0; done
  if [ $ok = 1 ]; then
    echo "ok: an archive without $lacking${altered:+ and with an altered $altered}: status $status, said"
  else
    echo "FAIL: an archive without $lacking${altered:+ and with an altered $altered} (status $status, out '$out'):"
    cat "$work/err"; fail=1
  fi
done

source_list | grep -qx "Suites: bookworm-security" || { echo "FAIL: no bookworm-security in the source list"; fail=1; }
exit $fail
