#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-14 (AddressSanitizer and UndefinedBehaviorSanitizer, no
# recovery) into build-fuzz/ and runs each in turn for a bounded time, from seeds cut out of the
# stand-in media. A crash stops the script with the reproducer in build-fuzz/crashes/.
#   scripts/fuzz.sh                 60 seconds for each of jpeg, mpeg, music (the CI run)
#   scripts/fuzz.sh 600             the long run: ten minutes each
#   scripts/fuzz.sh 600 mpeg        one target
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORT_BUILD_DIR:-$root/build}
fuzz=${VORT_FUZZ_DIR:-$root/build-fuzz}
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(jpeg mpeg music)

"$root/scripts/install-deps.sh"
# The engine never frees what it loads (it lives until the process exits), and the fuzz targets
# free only what they made themselves, so leak checking would report the engine's design.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$fuzz" -DVORT_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$fuzz" -j"$(nproc)" --target "${targets[@]/#/vort-fuzz-}"

# Seeds: small files made from the stand-in media of the normal build.
cmake --build "$build" --target vort_media vort_music >/dev/null
data=$build/data
seeds=$fuzz/seeds
rm -rf "$seeds"
mkdir -p "$seeds"/{jpeg,mpeg,music}
ff() { ffmpeg -nostdin -loglevel error -y "$@"; }
for name in title zub flare; do
  ff -i "$data/$name.jpg" -vf scale=48:-2 "$seeds/jpeg/$name-48.jpg"
done
ff -i "$data/zub.jpg" -vf scale=33:-2,format=gray "$seeds/jpeg/zub-grey.jpg"
ff -i "$data/title.jpg" -vf scale=1:1 "$seeds/jpeg/one-pixel.jpg"
for name in flagnew riot; do
  head -c 20000 "$data/${name}_20fps_256x128.mpg" >"$seeds/mpeg/$name-head.mpg"
done
ff -i "$data/b52fly_20fps_256x128.mpg" -frames:v 4 -vf scale=48:32 -c:v mpeg1video -f mpeg1video "$seeds/mpeg/b52fly-small.mpg"
music=$(ls "$data"/*.mp3 | head -n 1)
ff -t 0.4 -i "$music" -ac 2 -ar 44100 -b:a 128k "$seeds/music/stereo-44100.mp3"
ff -t 0.4 -i "$music" -ac 1 -ar 22050 -b:a 32k "$seeds/music/mono-22050.mp3"
head -c 8000 "$music" >"$seeds/music/head.mp3"

mkdir -p "$fuzz/crashes"
for t in "${targets[@]}"; do
  corpus=$fuzz/corpus/$t
  mkdir -p "$corpus"
  echo "== vort-fuzz-$t for ${seconds}s"
  (cd "$fuzz" && "./vort-fuzz-$t" "$corpus" "$seeds/$t" -max_total_time="$seconds" -max_len=65536 \
    -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$fuzz/crashes/$t-")
done
