// Runs ffmpeg (posix_spawn, no shell) with a pipe on its standard input and feeds it rgb24 frames.
// Encoder flags are fixed and bit-exact so that two runs produce identical clip files.
#include "clip_encoder.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

// Passed to posix_spawnp, so ffmpeg gets this program's own environment.
extern char **environ;

// Written in file order, so the same four bytes serve both the comparison with the file's tail and
// the append.
static const unsigned char kSequenceEndCode[4] = {0x00, 0x00, 0x01, 0xB7};

static std::vector<std::string> ffmpegArguments(const std::string &ffmpeg, const std::string &path,
                                                const ClipFormat &format)
{
    // MPEG-1 has no 20 Hz rate code: 25 is declared, the show paces pictures at 20 itself.
    return {ffmpeg,       "-loglevel",
            "error",      "-y",
            "-f",         "rawvideo",
            "-pix_fmt",   "rgb24",
            "-s",         std::to_string(format.width) + "x" + std::to_string(format.height),
            "-r",         "25",
            "-i",         "-",
            "-an",        "-c:v",
            "mpeg1video", "-q:v",
            "2",          "-g",
            "10",         "-bf",
            "0",          "-threads",
            "1",          "-flags",
            "+bitexact",  "-fflags",
            "+bitexact",  "-f",
            "mpeg1video", path};
}

// Returns the child's pid and hands the pipe's write end to the caller, who must close it and then
// wait for the pid. When the spawn fails, both ends are closed before the throw and writeEnd keeps
// its old value.
static pid_t spawnWithPipe(const std::vector<std::string> &args, int &writeEnd)
{
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("cannot create a pipe for ffmpeg");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child runs these actions in order: the read end becomes standard input, then both
    // original descriptors go. If the child kept fds[1], it would hold a writer on its own input
    // and never see end of file.
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    // The pointers borrow the strings in args, which must stay alive until the spawn returns; the
    // list has to end with a null pointer.
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    // posix_spawnp returns its error number, so the message is built from err and not from errno.
    if (err != 0) {
        close(fds[1]);
        throw std::runtime_error("cannot run " + args[0] + ": " + std::strerror(err));
    }
    writeEnd = fds[1];
    return pid;
}

// One write may take only part of the buffer, so the loop goes on from the bytes already accepted.
// A 256x128 frame, for instance, is 98304 bytes. An empty buffer counts as success.
static bool writeAll(int fd, const std::vector<uint8_t> &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

void encodeClip(const std::string &ffmpeg, const std::string &path, const ClipFormat &format, const FrameDrawer &draw)
{
    int fd = -1;
    pid_t pid = spawnWithPipe(ffmpegArguments(ffmpeg, path, format), fd);
    bool fed = true;
    // A failed write ends the loop but does not throw yet: the pipe must still be closed and the
    // child waited for.
    for (int i = 0; i < format.frames && fed; ++i) {
        Canvas frame = makeCanvas(format.width, format.height, {0, 0, 0});
        draw(frame, i, format.frames);
        fed = writeAll(fd, toRgb8(frame));
    }
    // Closing the pipe is what tells ffmpeg that the frames are over. It must come before waitpid,
    // or each process would wait for the other.
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is tested first.
    if (!fed || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("ffmpeg failed to encode " + path);
    ensureSequenceEndCode(path);
}

void ensureSequenceEndCode(const std::string &path)
{
    // This mode keeps the existing contents and fails if the file does not exist.
    FILE *file = std::fopen(path.c_str(), "r+b");
    if (!file)
        throw std::runtime_error("cannot open " + path);
    unsigned char tail[4] = {0, 0, 0, 0};
    // Seeking to four bytes before the end fails on a shorter file, which then counts as having no
    // end code.
    bool hasEnd = std::fseek(file, -4, SEEK_END) == 0 && std::fread(tail, 1, 4, file) == 4 &&
                  std::memcmp(tail, kSequenceEndCode, 4) == 0;
    // The seek also serves as the repositioning that C requires between reading and writing one
    // stream.
    bool ok = hasEnd || (std::fseek(file, 0, SEEK_END) == 0 && std::fwrite(kSequenceEndCode, 1, 4, file) == 4);
    // fclose stands first in the condition so that it runs even when ok is false; it also reports
    // errors from flushing the appended bytes.
    if (std::fclose(file) != 0 || !ok)
        throw std::runtime_error("cannot finish " + path);
}
