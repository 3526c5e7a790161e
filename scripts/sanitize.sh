#!/usr/bin/env bash
# The sanitizer run: the engine, every test program and vort-capture built with AddressSanitizer
# and UndefinedBehaviorSanitizer (no recovery: the first finding ends the program) into build-asan/,
# then every unit and GL test and a capture of the whole show at a low frame rate. The end-to-end
# scripts (virtual X servers) stay with the normal suite. The stand-in media come from the normal
# build, which is brought up to date first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORT_BUILD_DIR:-$root/build}
asan=${VORT_ASAN_DIR:-$root/build-asan}

"$root/scripts/install-deps.sh"
# The engine keeps what it loads until the process exits (no asset is ever freed), so leak
# checking would only list the design; every other finding is fatal.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" >/dev/null
# Every GoogleTest program: named test_<folder> or <what>_test.
mapfile -t tests < <(cmake --build "$asan" --target help | sed -n 's/^\.\.\. \(test_[a-z0-9_]*\|[a-z0-9_]*_test\)$/\1/p')
cmake --build "$asan" -j"$(nproc)" --target vort-capture vort_glsl "${tests[@]}"

cmake --build "$build" --target vort_media vort_music >/dev/null
rm -rf "$asan/data"
ln -s "$build/data" "$asan/data"

cd "$asan"
ctest --output-on-failure -j"$(nproc)" -LE e2e
echo "== whole show through vort-capture at 2 frames per second"
./vort-capture --mode 320x240 --fps 2 --bench
