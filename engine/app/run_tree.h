// The run-time tree the show reads: data/ (media and music) and glsl/ (shader sources). Each has a
// default folder, beside the executable or else in the installed share/vort/, and may have an
// author's folder from the command line whose files take the place of the default's files of the
// same name. Until vortFindRunTree runs, names resolve against the working directory.
#pragma once

#include <string>
#include <vector>

// Whether value names an existing folder, for the command-line option called option; false with
// "<option> <value>: <reason>" in error otherwise.
bool vortCheckFolderOption(const char *option, const char *value, std::string *error);

// Finds the default data/ and glsl/ folders and takes the author's folders (null or empty for
// none). A default folder found in neither place is a fatal error naming the places looked in.
void vortFindRunTree(const char *dataFolder, const char *glslFolder);

// Where a file named as the asset list names it ("data/oprod.jpg") is read from: the author's
// folder when it holds that file, the default folder otherwise (a missing file is reported where
// the show expects it). Names outside the tree come back as they are.
std::string vortFindFile(const char *name);

// A file the program carries outside the tree: a relative path is taken from the executable's
// folder, an absolute one as it is.
std::string vortProgramFile(const char *path);

// One folder files of the tree are read from.
struct VortRunFolder {
    std::string path;  // as it is read from
    std::string name;  // "data" or "glsl": the folder as the asset list names it
    bool installed;    // an installed tree, which the show never edits
};
// Every folder of the tree, the author's before the defaults.
std::vector<VortRunFolder> vortRunFolders();
