# Writes OUTPUT, the C++ file of the build's version (VERSION) and the commit of the checkout at
# SOURCE, when it would say something else than it does: run at every build, it compiles nothing
# again until the commit, the checkout's changes or the version change. Outside a git checkout
# (a source archive, or git missing) the commit is left empty.
set(commit "")
set(modified false)
execute_process(COMMAND git -C "${SOURCE}" rev-parse --show-toplevel
  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
# A source tree unpacked inside someone else's repository is not a checkout of its own.
if(status EQUAL 0 AND top STREQUAL SOURCE)
  execute_process(COMMAND git -C "${SOURCE}" rev-parse --short=12 HEAD
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND git -C "${SOURCE}" status --porcelain --untracked-files=no
    OUTPUT_VARIABLE changes ERROR_QUIET)
  if(changes)
    set(modified true)
  endif()
endif()
set(text "// Written by app/build_version.cmake at every build.
#include \"app/version.h\"

const char *const vortVersion = \"${VERSION}\";
const char *const vortBuildCommit = \"${commit}\";
const bool vortBuildModified = ${modified};
")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" before)
endif()
if(NOT before STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
