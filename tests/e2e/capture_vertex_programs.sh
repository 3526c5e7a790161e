#!/usr/bin/env bash
# vort-capture runs the vertex-program set-up at startup: it passes quietly on Mesa, and an adapter
# without fragment programs (extensions hidden from Mesa) is refused with the set-up's message.
set -u
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
unset DISPLAY WAYLAND_DISPLAY
fail=0

if ! "$build/vort-capture" --at 0 --out "$out/frames" 2>"$out/plain.err" >/dev/null; then
  echo "FAIL: vort-capture refused Mesa"; cat "$out/plain.err"; fail=1
fi
if grep -q "VORT" "$out/plain.err"; then echo "FAIL: messages on Mesa:"; cat "$out/plain.err"; fail=1; fi

hide() {  # extensions to hide, expected message
  if MESA_EXTENSION_OVERRIDE="$1" "$build/vort-capture" --at 0 --out "$out/frames" 2>"$out/hidden.err" >/dev/null; then
    echo "FAIL: vort-capture passed with $1"; fail=1
  fi
  grep -qF "vort-capture: $2" "$out/hidden.err" || { echo "FAIL: with $1, expected '$2', got:"; cat "$out/hidden.err"; fail=1; }
}
hide "-GL_ARB_fragment_program" "Your GPU does not support GL_ARB_fragment_program/GL_NV_fragment_program"
hide "-GL_ARB_vertex_program" "Your GPU does not support GL_ARB_vertex_program/GL_NV_vertex_program"
[ $fail = 0 ] && echo "ok: vertex-program set-up at startup"
exit $fail
