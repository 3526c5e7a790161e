// Live reloading for the author's preview: folders watched through inotify, and each file written
// or moved into one of them handed once to a reload function between two frames. Nothing is read
// from disk on a turn where nothing changed.
#pragma once

#include "app/run_tree.h"

#include <vector>

// Loads again whatever is made from the file named name, as the asset list names it
// ("<folder>/<file>"); returns how many things it replaced. Failures go through the error helpers.
typedef int (*VortReloadFunction)(const char *name);

// Starts watching the folders; false, with a warning, when inotify or one of the folders cannot be
// watched. A second call replaces the first.
bool vortWatchFolders(const std::vector<VortRunFolder> &folders);
// Hands the name of every file changed since the last call to reload, each once, and names the
// copy read in its line on standard error. While it runs, fatal errors return instead of ending
// the show and every message goes to standard error, so a broken file keeps what was loaded
// before. Returns the number of changed files.
int vortWatchPoll(VortReloadFunction reload);
// Stops watching.
void vortWatchStop();
