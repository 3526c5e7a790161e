// Output files and folders named on the command line, checked before anything is drawn. Paths are
// UTF-8 on every system (the Windows programs run with UTF-8 as their code page) and may use the
// system's own separators.
#pragma once

#include <string>

// Makes *path absolute (the engine runs from its own folder) when its folder exists and can be
// written to and it names no folder itself; otherwise false with a message in error.
bool resolveOutFile(std::string *path, std::string *error);

// Splits an output path into its folder, made absolute with its links resolved, and its file name
// (empty when the path ends in a separator); false with the system's reason when the folder cannot
// be resolved.
bool splitOutPath(const std::string &path, std::string *folder, std::string *name, std::string *reason);

// The path of name inside folder.
std::string pathInFolder(const std::string &folder, const std::string &name);

// Whether pictures can be written into the folder dir: into it when it exists, otherwise whether
// it can be made in its parent (by writing a file there and taking it away again, which asks
// the system itself, permissions, read-only mounts and all). False with the system's reason.
bool checkOutFolder(const std::string &dir, std::string *error);

// Creates the folder unless it exists and makes *dir its absolute path; false with the system's
// reason when it cannot.
bool makeOutFolder(std::string *dir, std::string *reason);

// The path made absolute against the current folder, as written otherwise.
std::string absolutePath(const std::string &path);

// Writes text to path, whole; false with "cannot write <path>" in error when it cannot.
bool writeTextFile(const std::string &path, const std::string &text, std::string *error);

// Copies the file from to to, replacing it; false with "cannot write <to>: reason" in error.
bool copyFile(const std::string &from, const std::string &to, std::string *error);
