#!/usr/bin/env bash
# Cross-builds vort.exe and vort-capture.exe for 64-bit Windows with Debian's MinGW-w64 compiler and
# packs them with the show's media into vort-<version>-windows-x64.zip. The libraries the programs link are
# built from Debian's sources (pinned versions, checked checksums) once into a cache outside the
# tree, $VORT_WINDOWS_CACHE (default ~/.cache/vort-windows), and again only when a pin changes.
# The programs link everything statically: the zip holds no DLLs. The media come from the Linux
# build (scripts/build.sh), whose generators draw them. The builds' lines go to
# build-windows/build.log and their percentage to standard error.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${VORT_WINDOWS_CACHE:-$HOME/.cache/vort-windows}
build=${VORT_WINDOWS_BUILD_DIR:-$root/build-windows}
linux_build=${VORT_BUILD_DIR:-$root/build}
jobs=${VORT_JOBS:-$(nproc)}
host=x86_64-w64-mingw32
prefix=$cache/prefix
toolchain=$root/packaging/windows/toolchain.cmake
export VORT_WINDOWS_PREFIX=$prefix
build_log=$build/build.log
. "$root/scripts/build-progress.sh"

# The libraries: Debian source package, version, the SHA-256 of its upstream tarball and the
# revision of its build_ recipe below (raise it when the recipe changes). A pin changed here
# rebuilds that library (and everything after it in the list). The upstream tarball is built with
# the Debian revision's own changes applied (its security fixes among them: unpack_source).
# A revision that has left the archive (superseded by a later +deb12uN) is replaced by the
# archive's current one when its upstream tarball has the pinned checksum, and the build says so
# (fetch_source).
pins=(
  "zlib 1:1.2.13.dfsg-1 71feb7947e3c00ef125f83b79a4e529bde31171e5babe48b391f06758d1ab0a1"
  "libpng1.6 1.6.39-2+deb12u5 a00e9d2f2f664186e4202db9299397f851aea71b36a35e74910b8820e380d441"
  "libjpeg-turbo 1:2.1.5-2 254f3642b04e309fee775123133c6464181addc150499561020312ec61c1bf7c"
  "libsdl2 2.26.5+dfsg-1 b3f2c822151804125d08db94c65852f711c2e5df2145a59da120748dc32eb9c3"
  "mpg123 1.31.2-1+deb12u1 b17f22905e31f43b6b401dfdf6a71ed11bb7d056f68db449d70b9f9ae839c7de"
  "libsamplerate 0.2.2-3 16e881487f184250deb4fcb60432d7556ab12cb58caea71ef23960aec6c0405a"
  "mpeg2dec 0.5.1-9 dee22e893cb5fc2b2b6ebd60b88478ab8556cb3b93f9a0d7ce8f3b61851871d4 4"
  "kissfft 131.1.0-4.1~deb12u1 76c1aac87ddb7258f34b08a13f0eebf9e53afa299857568346aa5c82bcafaf1a"
  "freetype 2.12.1+dfsg-5+deb12u4 7dedb6b9adf331559daea614a83b8de42a753e685ec8e1c4bdb4529eb880b0d1 2"
)

log() { echo "build-windows: $*" >&2; }

# Debian's source archive for bookworm, its updates and its security suite: a revision published
# through bookworm-security alone is found there.
source_list() {
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n'
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian-security\nSuites: bookworm-security\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
}

install_packages() {
  local list=/etc/apt/sources.list.d/vort-bookworm-src.sources
  local wanted=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools nasm wine64 wine
                zip unzip dpkg-dev autotools-dev xvfb xauth xdotool x11-utils imagemagick cmake make pkg-config)
  local missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  local sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
  if [ "$(cat "$list" 2>/dev/null)" != "$(source_list)" ]; then
    log "adding the bookworm source archive with its updates and security suites ($list)"
    source_list | $sudo tee "$list" >/dev/null
    $sudo apt-get update -q
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    log "installing ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# The upstream tarball of package at version in folder $3 (as apt-get source names it), when there;
# never its signature.
cached_tarball() {
  local upstream=${2#*:}; upstream=${upstream%-*}
  ls "$3/${1}_${upstream}.orig.tar."* 2>/dev/null | grep -v '\.asc$' | head -1 || true
}

# Fetches the source of package at version into folder $3 and prints its upstream tarball, or
# nothing when the source archive does not have that version. The Debian changes come with it
# when the archive has them (unpack_source decides whether they may be missing).
fetch_tarball() {
  download_source "$@"
  cached_tarball "$@"
}

# Downloads what the source archive has of package $1 at version $2 into folder $3. apt's errors
# are said, each file the archive refused by name with apt's reason; what may be missing is for
# fetch_source and unpack_source to decide.
download_source() {
  local said
  said=$(cd "$3" && apt-get source -q --download-only "$1=$2" 2>&1 >/dev/null) && return 0
  sed -n -e 's|^E: Failed to fetch .*/\([^/ ]*\)  *\(.*\)$|the source archive refused \1: \2|p' \
    -e '/^E: Failed to fetch /d' -e "s|^E: \(.*\)|apt-get source $1=$2: \1|p" <<<"$said" |
    while read -r line; do log "$line"; done
}

# The files the .dsc $1 lists (its SHA-256 section), one a line.
dsc_files() { awk '/^Checksums-Sha256:/ { listed = 1; next } /^[^ ]/ { listed = 0 } listed { print $3 }' "$1"; }

# Prints the .dsc to unpack package $2 at revision $3 from: $1 itself when the archive gave every
# file it lists. An upstream signature (*.asc) the archive refused does not go into the build: the
# .dsc is then rewritten beside it without that file and without its own signature (apt checked its
# hash against the signed archive), so dpkg-source still checks every other file's checksum. Any
# other missing file stops the build.
served_dsc() {
  local dsc=$1 package=$2 revision=$3 folder name missing=()
  folder=$(dirname "$dsc")
  for name in $(dsc_files "$dsc"); do
    [ -f "$folder/$name" ] && continue
    case $name in
      *.asc) log "$package $revision: building without $name, the upstream signature the source archive did not give"
             missing+=("$name") ;;
      *) log "$package $revision: the source archive did not give $name, which the build needs"; return 1 ;;
    esac
  done
  [ ${#missing[@]} -gt 0 ] || { echo "$dsc"; return; }
  awk -v missing="${missing[*]}" '
    BEGIN { split(missing, names, " "); for (i in names) gone[names[i]] = 1 }
    /^-----BEGIN PGP SIGNED MESSAGE-----/ { header = 1; next }
    header { if ($0 == "") header = 0; next }
    /^-----BEGIN PGP SIGNATURE-----/ { exit }
    /^ / && ($NF in gone) { next }
    { print }' "$dsc" >"${dsc%.dsc}.served.dsc"
  echo "${dsc%.dsc}.served.dsc"
}

# The Debian tarball of package $1 at revision $2 in folder $3, when there.
debian_tarball() { ls "$3/${1}_${2#*:}.debian.tar."* 2>/dev/null | head -1 || true; }

# The versions of source package $1 in apt's lists of the source archive, newest first.
archive_versions() {
  local sorted=() v i
  for v in $(apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u); do
    i=0
    while [ $i -lt ${#sorted[@]} ] && dpkg --compare-versions "${sorted[i]}" gt "$v"; do i=$((i + 1)); done
    sorted=("${sorted[@]:0:i}" "$v" "${sorted[@]:i}")
  done
  [ ${#sorted[@]} -eq 0 ] || printf '%s\n' "${sorted[@]}"
}

# The upstream tarball of the newest revision of package $1 that the archive can give (a suite's
# lists may name a revision its pool does not serve), into folder $2; prints the revision and the
# tarball on one line, or nothing.
archive_tarball() {
  local v tarball
  for v in $(archive_versions "$1"); do
    tarball=$(cached_tarball "$1" "$v" "$2")
    [ -n "$tarball" ] || tarball=$(fetch_tarball "$1" "$v" "$2")
    if [ -n "$tarball" ]; then echo "$v $tarball"; return; fi
    log "the source archive lists $1 $v but cannot give it"
  done
}

# Unpacks package $1 at revision $2 (downloaded into folder $3) into folder $4: with dpkg-source,
# which checks every file against the revision's .dsc (apt took it from the signed archive) and
# applies the revision's changes, its security fixes among them, as Debian builds it. A stable
# update's revision (+deb12uN, ~deb12uN) exists for its fixes, so without its Debian files the build
# stops; another revision is unpacked from the upstream tarball $5 alone, which is said.
unpack_source() {
  local package=$1 revision=$2 downloads=$3 src=$4 tarball=$5 dsc
  dsc=$downloads/${package}_${revision#*:}.dsc
  # Asked once: a .dsc here means the archive already gave what it has of this revision.
  [ -f "$dsc" ] || download_source "$package" "$revision" "$downloads"
  rm -rf "$src"
  if [ -f "$dsc" ] && [ -n "$(debian_tarball "$package" "$revision" "$downloads")" ]; then
    local said
    dsc=$(served_dsc "$dsc" "$package" "$revision") || return 1
    said=$(dpkg-source --no-copy -x "$dsc" "$src" 2>&1) ||
      { log "Debian's source of $package $revision does not unpack: its files do not match its .dsc, or a change does not apply"; return 1; }
    log "unpacked $package $revision with Debian's $(grep -c "info: applying" <<<"$said") changes"
    return 0
  fi
  case $revision in
    *deb12u*) log "the source archive gives no Debian files for $package $revision, whose fixes they are"; return 1 ;;
  esac
  log "building $package from its upstream tarball alone: the source archive gives no Debian files for $revision"
  mkdir -p "$src"
  tar -xf "$tarball" -C "$src" --strip-components=1
}

# Unpacks the upstream tarball of a pinned package into $cache/src/<package>, after checking it.
# A pinned revision the archive no longer has is replaced by the archive's current one when that
# has the same upstream tarball (the pinned checksum), which is said and recorded in
# $cache/downloads/<package>.fetched; otherwise the build stops, saying what the archive has and
# how to move the pin.
fetch_source() {
  local package=$1 version=$2 sum=$3 downloads=$cache/downloads
  mkdir -p "$downloads"
  local tarball current=$version
  tarball=$(cached_tarball "$package" "$version" "$downloads")
  if [ -z "$tarball" ]; then
    log "fetching the source of $package $version"
    tarball=$(fetch_tarball "$package" "$version" "$downloads")
  fi
  if [ -z "$tarball" ]; then
    read -r current tarball < <(archive_tarball "$package" "$downloads") || true
    [ -n "$tarball" ] || { log "cannot download the source of $package $version: the source archive gives no $package"; exit 1; }
    log "$package $version has left the source archive; it has $current now"
    if ! echo "$sum  $tarball" | sha256sum -c --quiet - >/dev/null 2>&1; then
      log "$package $current has another upstream tarball than the pinned $version; after checking its changes, pin it in scripts/build-windows.sh as:"
      log "  \"$package $current $(sha256sum "$tarball" | cut -d' ' -f1)\""
      exit 1
    fi
    log "building $package from $current, whose upstream tarball is the pinned one (sha256 $sum)"
    echo "$package $version: built from $current, upstream tarball $(basename "$tarball") sha256 $sum" >"$downloads/$package.fetched"
  fi
  echo "$sum  $tarball" | sha256sum -c --quiet - || { log "checksum mismatch: $tarball"; rm -f "$tarball"; exit 1; }
  mkdir -p "$cache/src"
  unpack_source "$package" "$current" "$downloads" "$cache/src/$package" "$tarball" || exit 1
  echo "$cache/src/$package"
}

cross_cmake() {
  local src=$1; shift
  cmake -S "$src" -B "$src/_build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVORT_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >>"$build_log"
  cmake --build "$src/_build" -j"$jobs" | tee -a "$build_log" | build_progress "build-windows: $(basename "$src")" >&2
  cmake --install "$src/_build" >>"$build_log"
}

cross_configure() {
  local src=$1; shift
  cp /usr/share/misc/config.sub /usr/share/misc/config.guess "$src/" 2>/dev/null || true
  find "$src" -name config.sub -exec cp /usr/share/misc/config.sub {} \;
  find "$src" -name config.guess -exec cp /usr/share/misc/config.guess {} \;
  (cd "$src" && CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-ar RANLIB=$host-ranlib \
     CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" \
     ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static "$@" >>"$build_log")
}

build_zlib() {
  (cd "$1" && CHOST=$host CC=$host-gcc-posix AR=$host-ar RANLIB=$host-ranlib ./configure --static \
     --prefix="$prefix" >>"$build_log" && make -j"$jobs" libz.a >>"$build_log" && make install >>"$build_log")
}
build_libpng1.6() { cross_cmake "$1" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix"; }
build_libjpeg-turbo() { cross_cmake "$1" -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DCMAKE_ASM_NASM_COMPILER=nasm; }
# With the prefix's zlib: its own copy of zlib would clash with that one at the link.
build_freetype() {
  cross_cmake "$1" -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_libsdl2() {
  cross_cmake "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

# The programs bring their own main (vort-capture is a console program, vort a windowed one):
# neither SDL's WinMain wrapper, its -mwindows nor its renaming of main to SDL_main is wanted.
# Done on every run, so that a cache built before this rule gets it too.
own_main() {
  sed -i -e 's/ -lSDL2main//g' -e 's/ -mwindows//g' -e 's/ -Dmain=SDL_main//g' "$prefix/lib/pkgconfig/sdl2.pc"
}
build_mpg123() {
  cross_configure "$1" --enable-modules=no --with-audio=dummy --with-default-audio=dummy
  make -C "$1" -j"$jobs" >>"$build_log"
  make -C "$1" install >>"$build_log"
}
build_libsamplerate() { cross_cmake "$1" -DBUILD_TESTING=OFF -DLIBSAMPLERATE_EXAMPLES=OFF -DLIBSAMPLERATE_INSTALL=ON; }
build_kissfft() {
  # Its CMake file knows the GNU install folders on Linux only.
  cross_cmake "$1" -DKISSFFT_DATATYPE=float -DKISSFFT_STATIC=ON -DKISSFFT_TEST=OFF -DKISSFFT_TOOLS=OFF \
    -DKISSFFT_PKGCONFIG=ON -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_INSTALL_INCLUDEDIR=include -DCMAKE_INSTALL_BINDIR=bin
}
build_mpeg2dec() {
  # Its configure defines inline as always_inline when the compiler spells it inline, which turns
  # the C library headers' inline functions into definitions in every object: they then clash at
  # the link. Told the spelling is __inline__, it leaves inline alone. Its SIMD code is written for
  # the Unix calling convention (it uses xmm6-xmm15, which Windows' convention keeps for the
  # caller, without saying so) and crashes on Windows: without the detection the C code runs.
  cross_configure "$1" --disable-sdl --without-x --disable-accel-detect ac_cv_c_inline=__inline__
  for dir in libmpeg2 libmpeg2/convert include; do
    make -C "$1/$dir" -j"$jobs" >>"$build_log"
    make -C "$1/$dir" install >>"$build_log"
  done
}

# How a pinned source is made ready to build; in each stamp, so that a change to it rebuilds all.
source_recipe="upstream tarball with Debian's changes"

# Each library's stamp holds the pin it was built from and the source recipe; the first library
# whose stamp differs is rebuilt with all after it, since they may link it.
build_libraries() {
  local stale=0
  mkdir -p "$prefix/stamps"
  for pin in "${pins[@]}"; do
    read -r package version sum _ <<<"$pin"
    local stamp=$prefix/stamps/$package
    if [ $stale -eq 0 ] && [ "$(cat "$stamp" 2>/dev/null)" = "$pin; $source_recipe" ]; then
      continue
    fi
    stale=1
    rm -f "$stamp"
    local src
    src=$(fetch_source "$package" "$version" "$sum")
    log "building $package $version for Windows (the whole log in $build_log)"
    "build_$package" "$src"
    rm -rf "$src"
    echo "$pin; $source_recipe" >"$stamp"
  done
  # The programs' configuration has the libraries' link lines in its cache.
  [ $stale -eq 0 ] || rm -f "$build/CMakeCache.txt"
}

# The show's media, drawn by the Linux build's generators.
build_media() {
  if [ ! -f "$linux_build/CMakeCache.txt" ]; then
    "$root/scripts/install-deps.sh"
    cmake -S "$root" -B "$linux_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORT_WERROR=ON >/dev/null
  fi
  log "drawing the media in $linux_build"
  cmake --build "$linux_build" -j"$jobs" --target vort_media vort_music >>"$build_log"
}

# The programs, built as the Linux ones are (same optimisation, warnings as errors).
build_programs() {
  log "building vort.exe and vort-capture.exe in $build (the whole log in $build_log)"
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORT_WERROR=ON -DVORT_MEDIA_FROM="$linux_build/data" >>"$build_log"
  cmake --build "$build" -j"$jobs" | tee -a "$build_log" | build_progress "build-windows: vort.exe and vort-capture.exe" >&2
}

# The release, as the project() line of CMakeLists.txt sets it for every build.
vort_version() { sed -n 's/^project(vort VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt"; }

# The zip's name without .zip, and of the one folder it holds.
zip_name() { echo "vort-$(vort_version)-windows-x64"; }

# packaging/windows/README.txt as the zip holds it: the version filled in, Windows line ends.
windows_readme() { sed -e "s/@VERSION@/$(vort_version)/g" -e 's/$/\r/' "$root/packaging/windows/README.txt"; }

# The zip: one folder holding the two programs (without their debugging sections), the media the
# show reads, the shader sources, the overlay's font and README.txt.
pack() {
  local name stage=$build/package
  name=$(zip_name)
  rm -rf "$stage" "$build/$name.zip"
  mkdir -p "$stage/$name/data"
  for program in vort vort-capture; do
    $host-strip -o "$stage/$name/$program.exe" "$build/$program.exe"
  done
  cp "$build"/data/*.jpg "$build"/data/*.mpg "$build"/data/*.mp3 "$stage/$name/data/"
  cp -r "$build/glsl" "$stage/$name/"
  # The overlay's and the contact sheet's font, with its licence.
  cp /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf "$stage/$name/"
  sed 's/$/\r/' /usr/share/doc/fonts-dejavu-core/copyright >"$stage/$name/DejaVuSansMono-licence.txt"
  windows_readme >"$stage/$name/README.txt"
  # The counterpart of the desktop entry's "Play with reduced flashing".
  sed 's/$/\r/' "$root/packaging/windows/VORT (reduced flashing).cmd" >"$stage/$name/VORT (reduced flashing).cmd"
  (cd "$stage" && zip -qr -X "$build/$name.zip" "$name")
  log "packed $build/$name.zip"
}

# Sourced (by tests/windows/sources.sh), the script only defines its steps.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  mkdir -p "$build"
  : >"$build_log"
  install_packages
  build_libraries
  own_main
  build_media
  build_programs
  pack
fi
