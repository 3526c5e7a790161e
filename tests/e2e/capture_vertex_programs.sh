#!/usr/bin/env bash
# vort-capture runs the vertex-program set-up at startup: it passes quietly on Mesa, and an adapter
# without fragment programs (extensions hidden from Mesa) is refused with the set-up's message.
set -u
. "$(dirname "$0")/lib.sh"
start_headless "$@"

if ! "$build/vort-capture" --at 0 --out "$work/frames" 2>"$work/plain.err" >/dev/null; then
  echo "FAIL: vort-capture refused Mesa"; cat "$work/plain.err"; fail=1
fi
if grep -q "VORT" "$work/plain.err"; then echo "FAIL: messages on Mesa:"; cat "$work/plain.err"; fail=1; fi

hide() {  # extensions to hide, expected message
  if MESA_EXTENSION_OVERRIDE="$1" "$build/vort-capture" --at 0 --out "$work/frames" 2>"$work/hidden.err" >/dev/null; then
    echo "FAIL: vort-capture passed with $1"; fail=1
  fi
  grep -qF "vort-capture: $2" "$work/hidden.err" || { echo "FAIL: with $1, expected '$2', got:"; cat "$work/hidden.err"; fail=1; }
}
hide "-GL_ARB_fragment_program" "Your GPU does not support GL_ARB_fragment_program/GL_NV_fragment_program"
hide "-GL_ARB_vertex_program" "Your GPU does not support GL_ARB_vertex_program/GL_NV_vertex_program"
[ $fail = 0 ] && echo "ok: vertex-program set-up at startup"
exit $fail
