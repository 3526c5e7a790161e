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
    std::string name;  // as the asset list names it
    std::string path;  // as it is read from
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

bool vortWatchFolders(const std::vector<VortRunFolder> &watched)
{
    vortWatchStop();
    notifier = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notifier < 0) {
        vortWarn("cannot watch for changed files: inotify is not available");
        return false;
    }
    for (const VortRunFolder &folder : watched) {
        int descriptor = inotify_add_watch(notifier, folder.path.c_str(), WATCH_EVENTS);
        if (descriptor < 0) {
            vortWarnf("cannot watch the folder %s for changed files", folder.path.c_str());
            vortWatchStop();
            return false;
        }
        folders.push_back(WatchedFolder{descriptor, folder.name, folder.path});
    }
    return true;
}

// The names of every file event waiting, each once, in the order first seen: a file changed in the
// author's folder and in the default one is read once, from where the show finds it, and a file
// the show does not read from where it changed (a default file the author's folder overrides)
// is left alone.
static std::vector<std::string> changedNames()
{
    std::vector<std::string> names;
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
                std::string name = folder.name + "/" + event->name;
                if (vortFindFile(name.c_str()) != folder.path + "/" + event->name)
                    continue;
                if (std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(name);
            }
        }
    }
    return names;
}

static void reloadSink(VortMessageKind kind, const char *text)
{
    fprintf(stderr, "vort: %s: %s\n", kind == VORT_MESSAGE_ERROR ? "error" : "warning", text);
}

int vortWatchPoll(VortReloadFunction reload)
{
    if (notifier < 0)
        return 0;
    std::vector<std::string> names = changedNames();
    VortMessageSink sink = vortMessageSink;
    vortMessageSink = reloadSink;
    for (const std::string &name : names) {
        int replaced = 0;
        if (!vortWithoutFatal([&] { replaced = reload(name.c_str()); }))
            fprintf(stderr, "vort: %s: kept what was loaded before\n", vortFindFile(name.c_str()).c_str());
        else if (replaced > 0)
            fprintf(stderr, "vort: reloaded %s\n", vortFindFile(name.c_str()).c_str());
    }
    vortMessageSink = sink;
    return (int)names.size();
}
