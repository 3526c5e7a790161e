// Child processes for vort-capture: started from an argument vector (posix_spawnp; CreateProcess on
// Windows, with each argument quoted), never through a shell, so no argument (an output path above
// all) can change what is run. Each child runs in a process group of its own.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

struct ChildProcess {
#ifdef _WIN32
    intptr_t pid = -1;  // the process handle
#else
    pid_t pid = -1;
#endif
    int input = -1;   // our end of the child's standard input, when it is fed
    int output = -1;  // our end of the child's standard output, when it is read
};

// Starts argv[0], looked up on PATH (on Windows first beside the program, then on PATH). With
// feedInput the child reads its standard input from a pipe we write to; with readOutput its
// standard output comes back through a pipe; otherwise both are ours. False with errno set when it cannot start (ENOENT: not installed).
bool startProcess(const std::vector<std::string> &argv, bool feedInput, bool readOutput, ChildProcess *child);

// Writes every byte, retrying interrupted and partial writes; false on failure (EPIPE once the
// child has gone: startProcess ignores SIGPIPE when it feeds a child).
bool writeAll(int fd, const void *data, size_t size);

// Closes our pipe ends and waits for the child: its exit status, 128 + the signal that ended it,
// or -1 when there is no child.
int finishProcess(ChildProcess *child);
// Ends the child at once, without a chance to say anything, and waits for it; nothing when there is
// no child.
void stopProcess(ChildProcess *child);

// Runs argv to its end and returns its standard output; status receives what finishProcess gives
// (-1 when it could not start).
std::string runProcess(const std::vector<std::string> &argv, int *status);
