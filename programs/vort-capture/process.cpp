// Feeding and reading a child process's pipes; how it is started and waited for is the
// platform's (spawn.cpp, spawn_win32.cpp).
#include "programs/vort-capture/process.h"

#include <cerrno>
#include <unistd.h>

bool writeAll(int fd, const void *data, size_t size)
{
    const char *p = (const char *)data;
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= (size_t)n;
    }
    return true;
}

std::string runProcess(const std::vector<std::string> &argv, int *status)
{
    ChildProcess child;
    std::string text;
    *status = -1;
    if (!startProcess(argv, false, true, &child))
        return text;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(child.output, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, (size_t)n);
    }
    *status = finishProcess(&child);
    return text;
}
