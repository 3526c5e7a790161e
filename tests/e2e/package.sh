#!/usr/bin/env bash
# The Debian package from `cpack -G DEB`: named and versioned with the project's version, its
# control data declares the run-time libraries the programs link (each a package apt knows), its
# file list holds the programs, the shared tree, the desktop entry, the icon, the manual pages (their
# header naming the version), the copyright file, NEWS.md and the frame-time plotter under /usr,
# and its vort-capture, unpacked anywhere, draws the build tree's picture and names the version.
set -u
. "$(dirname "$0")/lib.sh"
start_headless "$@"

if ! (cd "$build" && cpack -G DEB -B "$work/pkg") >"$work/cpack.log" 2>&1; then
  echo "FAIL: cpack"; cat "$work/cpack.log"; exit 1
fi
deb=$(ls "$work"/pkg/vort_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "FAIL: no vort_*.deb"; cat "$work/cpack.log"; exit 1; }
[ "$(dpkg-deb -f "$deb" Package)" = vort ] || { echo "FAIL: package name"; fail=1; }
version=$(project_version)
[ -n "$version" ] && [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] && [ "$(basename "$deb")" = "vort_${version}_amd64.deb" ] ||
  { echo "FAIL: $(basename "$deb") has version '$(dpkg-deb -f "$deb" Version)', not the project's '$version'"; fail=1; }

# Dependencies: the libraries of the programs, found by dpkg-shlibdeps, and what is opened by name.
depends=$(dpkg-deb -f "$deb" Depends)
names=$(echo "$depends" | tr ',' '\n' | sed -e 's/([^)]*)//g' -e 's/|.*//' -e 's/ //g' | sort -u)
for pkg in libc6 libstdc++6 libsdl2-2.0-0 libopengl0 libgl1 libglx-mesa0 libglu1-mesa libjpeg62-turbo libpng16-16 libmpeg2-4 \
    libmpg123-0 libsamplerate0 libfreetype6 libfltk1.3 libkissfft-float131 libegl1 libegl-mesa0 fonts-dejavu-core; do
  echo "$names" | grep -qx "$pkg" || { echo "FAIL: Depends lacks $pkg: $depends"; fail=1; }
done
# Versions come from the shared-library data, not a hand-kept list.
echo "$depends" | grep -q 'libsdl2-2.0-0 (>= ' || { echo "FAIL: no versioned library dependency: $depends"; fail=1; }
for pkg in $names; do
  apt-cache show "$pkg" >/dev/null 2>&1 || { echo "FAIL: Depends names $pkg, which apt does not know"; fail=1; }
done

dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/files"
for f in ./usr/bin/vort ./usr/bin/vort-capture ./usr/share/vort/data/oprod.jpg ./usr/share/vort/data/Bass2.mp3 \
    ./usr/share/vort/data/bangnew3_20fps_256x128.mpg ./usr/share/vort/glsl/basic.vs ./usr/share/vort/glsl/sharpen.fs \
    ./usr/share/applications/vort.desktop ./usr/share/icons/hicolor/256x256/apps/vort.png \
    ./usr/share/man/man1/vort.1.gz ./usr/share/man/man1/vort-capture.1.gz ./usr/share/doc/vort/copyright \
    ./usr/bin/vort-plot-timings ./usr/share/doc/vort/NEWS.md; do
  grep -qxF "$f" "$work/files" || { echo "FAIL: the package lacks $f"; fail=1; }
done
! grep -q 'test\|bench\|vort-media\|vort-synth\|\.vort-' "$work/files" ||
  { echo "FAIL: the package holds build tools:"; grep 'test\|bench\|vort-media\|vort-synth\|\.vort-' "$work/files"; fail=1; }

# Unpacked, the package's programs find their own tree.
dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/vort-capture" --mode 320x240 --at 13.5 --out "$work/packaged" >/dev/null 2>"$work/err" ||
  { echo "FAIL: the packaged vort-capture ended with status $?"; cat "$work/err"; fail=1; }
"$build/vort-capture" --mode 320x240 --at 13.5 --out "$work/built" >/dev/null 2>&1
cmp -s "$work/packaged/at_13.5000.png" "$work/built/at_13.5000.png" ||
  { echo "FAIL: the packaged vort-capture draws another picture"; fail=1; }
"$work/root/usr/bin/vort-capture" --version | grep -q "^vort-capture $version" ||
  { echo "FAIL: the packaged vort-capture --version: $("$work/root/usr/bin/vort-capture" --version)"; fail=1; }
zcat "$work/root/usr/share/man/man1/vort.1.gz" | head -n 1 | grep -qF "\"VORT $version\"" ||
  { echo "FAIL: the manual page's header: $(zcat "$work/root/usr/share/man/man1/vort.1.gz" | head -n 1)"; fail=1; }

[ $fail = 0 ] && echo "ok: $(basename "$deb"): Depends: $depends"
exit $fail
