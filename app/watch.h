// Live reloading for the author's preview: folders watched through inotify, and each file written
// or moved into one of them handed once to a reload function between two frames. Nothing is read
// from disk on a turn where nothing changed.
#pragma once

// Loads again whatever is made from the file at path ("<folder>/<name>"); returns how many things
// it replaced. Failures go through the error helpers.
typedef int (*VortReloadFunction)(const char *path);

// Starts watching the folders (relative to the working directory); false, with a warning, when
// inotify or one of the folders cannot be watched. A second call replaces the first.
bool vortWatchFolders(const char *const *folders, int count);
// Hands every file changed since the last call to reload, each once. While it runs, fatal errors
// return instead of ending the show and every message goes to standard error, so a broken file
// keeps what was loaded before. Returns the number of changed files.
int vortWatchPoll(VortReloadFunction reload);
// Stops watching.
void vortWatchStop();
