// Output files named on the command line, checked before anything is drawn.
#pragma once

#include <string>

// Makes *path absolute (the engine runs from its own folder) when its folder exists and can be
// written to and it names no folder itself; otherwise false with a message in error.
bool resolveOutFile(std::string *path, std::string *error);
// Writes text to path, whole; false with "cannot write <path>" in error when it cannot.
bool writeTextFile(const std::string &path, const std::string &text, std::string *error);
