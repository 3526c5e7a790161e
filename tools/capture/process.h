// Child processes for vort-capture: started from an argument vector with posix_spawnp, never
// through a shell, so no argument (an output path above all) can change what is run. Each child
// runs in a process group of its own.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct ChildProcess {
    pid_t pid = -1;
    int input = -1;   // our end of the child's standard input, when it is fed
    int output = -1;  // our end of the child's standard output, when it is read
};

// Starts argv[0], looked up on PATH. With feedInput the child reads its standard input from a pipe
// we write to; with readOutput its standard output comes back through a pipe; otherwise both are
// ours. False with errno set when it cannot start (ENOENT: not installed).
bool startProcess(const std::vector<std::string> &argv, bool feedInput, bool readOutput, ChildProcess *child);

// Writes every byte, retrying interrupted and partial writes; false on failure (EPIPE once the
// child has gone: SIGPIPE must be ignored).
bool writeAll(int fd, const void *data, size_t size);

// Closes our pipe ends and waits for the child: its exit status, 128 + the signal that ended it,
// or -1 when there is no child.
int finishProcess(ChildProcess *child);

// Runs argv to its end and returns its standard output; status receives what finishProcess gives
// (-1 when it could not start).
std::string runProcess(const std::vector<std::string> &argv, int *status);
