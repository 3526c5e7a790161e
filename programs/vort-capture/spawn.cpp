// Starting and waiting for child processes on POSIX systems: posix_spawnp and pipes.
#include "programs/vort-capture/process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

// A pipe whose ends are not inherited by later children; the child's end is dup'ed into place.
static bool makePipe(int ends[2])
{
    return pipe2(ends, O_CLOEXEC) == 0;
}

bool startProcess(const std::vector<std::string> &argv, bool feedInput, bool readOutput, ChildProcess *child)
{
    int in[2] = {-1, -1}, out[2] = {-1, -1};
    if ((feedInput && !makePipe(in)) || (readOutput && !makePipe(out)))
        return false;
    // A child that stops reading shows as a failed write, not as a signal that ends us.
    if (feedInput)
        signal(SIGPIPE, SIG_IGN);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (feedInput)
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    if (readOutput)
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    // A process group of its own: the terminal's Ctrl-C reaches vort-capture alone, which then ends
    // the child itself, so the child never reports the signal on the terminal.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    int rc = posix_spawnp(&child->pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    for (int fd : {in[0], out[1]})
        if (fd >= 0)
            close(fd);
    child->input = in[1];
    child->output = out[0];
    if (rc != 0) {
        child->pid = -1;
        finishProcess(child);
        errno = rc;
        return false;
    }
    return true;
}

int finishProcess(ChildProcess *child)
{
    for (int *fd : {&child->input, &child->output})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    if (child->pid < 0)
        return -1;
    int status = 0;
    while (waitpid(child->pid, &status, 0) < 0)
        if (errno != EINTR) {
            child->pid = -1;
            return -1;
        }
    child->pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void stopProcess(ChildProcess *child)
{
    if (child->pid > 0)
        kill(child->pid, SIGKILL);
    finishProcess(child);
}
