// Whole-file reading for the music layer and the video clips: one heap block per file.
// Relies on the error helpers for missing or unreadable files.
#pragma once

// A new malloc'ed block holding the whole file (the caller frees it), or null after a fatal
// message that returned (FUCK_VORT) for a file that cannot be opened or read whole.
char *vortReadFile(const char *path);
// The length of the file in bytes, or 0 after a fatal message that returned.
long vortFileSize(const char *path);
