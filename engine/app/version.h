// The release a build belongs to (the project's version in CMakeLists.txt) and the commit it was
// built from, both written into the build by app/build_version.cmake.
#pragma once

#include <string>

extern const char *const vortVersion;      // "1.1.0"
extern const char *const vortBuildCommit;  // abbreviated commit; empty when not built from a git checkout
extern const bool vortBuildModified;       // the checkout had changes to tracked files

// "vort 1.1.0 (commit 0123456789ab)", with ", modified" after the commit when the checkout had
// changes, and no parenthesis when the commit is not known: what --version prints and what the
// recordings carry.
std::string vortVersionLine(const char *program);
