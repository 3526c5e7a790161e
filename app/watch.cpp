// inotify watches on the run-time folders, read without blocking once per frame, and the reload
// of changed files with the error helpers turned towards standard error.
#include "app/watch.h"

#include "app/errors.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

struct WatchedFolder {
    int descriptor;
    std::string name;
};

static int notifier = -1;
static std::vector<WatchedFolder> folders;

// Written and closed, or moved in: an editor that saves through a new file and a rename is seen
// too, and a file is never read half-written.
constexpr uint32_t WATCH_EVENTS = IN_CLOSE_WRITE | IN_MOVED_TO;

void vortWatchStop()
{
    if (notifier >= 0)
        close(notifier);
    notifier = -1;
    folders.clear();
}

bool vortWatchFolders(const char *const *names, int count)
{
    vortWatchStop();
    notifier = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notifier < 0) {
        vortWarn("cannot watch for changed files: inotify is not available");
        return false;
    }
    for (int i = 0; i < count; i++) {
        int descriptor = inotify_add_watch(notifier, names[i], WATCH_EVENTS);
        if (descriptor < 0) {
            vortWarnf("cannot watch the folder %s for changed files", names[i]);
            vortWatchStop();
            return false;
        }
        folders.push_back(WatchedFolder{descriptor, names[i]});
    }
    return true;
}

// The paths of every file event waiting, each once, in the order first seen.
static std::vector<std::string> changedPaths()
{
    std::vector<std::string> paths;
    alignas(inotify_event) char buffer[16384];
    ssize_t got;
    while ((got = read(notifier, buffer, sizeof buffer)) > 0) {
        for (char *p = buffer; p < buffer + got;) {
            const inotify_event *event = (const inotify_event *)p;
            p += sizeof(inotify_event) + event->len;
            if (event->len == 0 || (event->mask & IN_ISDIR))
                continue;
            for (const WatchedFolder &folder : folders) {
                if (folder.descriptor != event->wd)
                    continue;
                std::string path = folder.name + "/" + event->name;
                if (std::find(paths.begin(), paths.end(), path) == paths.end())
                    paths.push_back(path);
            }
        }
    }
    return paths;
}

static void reloadSink(VortMessageKind kind, const char *text)
{
    fprintf(stderr, "vort: %s: %s\n", kind == VORT_MESSAGE_ERROR ? "error" : "warning", text);
}

int vortWatchPoll(VortReloadFunction reload)
{
    if (notifier < 0)
        return 0;
    std::vector<std::string> paths = changedPaths();
    VortMessageSink sink = vortMessageSink;
    vortMessageSink = reloadSink;
    vortFatalReturns++;
    for (const std::string &path : paths) {
        int failures = vortFatalCount;
        int replaced = reload(path.c_str());
        if (vortFatalCount != failures)
            fprintf(stderr, "vort: %s: kept what was loaded before\n", path.c_str());
        else if (replaced > 0)
            fprintf(stderr, "vort: reloaded %s\n", path.c_str());
    }
    vortFatalReturns--;
    vortMessageSink = sink;
    return (int)paths.size();
}
