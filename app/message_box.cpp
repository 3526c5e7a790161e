// A message box that a stop signal ends. SDL draws an X box in a child process and waits for it
// in a loop that a signal handler cannot break, so the handler ends the child instead; the child
// makes itself known from a fork hook, through a page shared with this process.
#include "app/message_box.h"

#include "app/stop_requests.h"

#include <atomic>
#include <new>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {
// What the box's process and this one tell each other: the box's pid once it is forked, and the
// stop signal that arrived. Each side writes its own field before it reads the other's, so a
// signal that lands while the box is being forked is seen by one side or the other.
struct BoxExchange {
    std::atomic<int> boxPid;
    std::atomic<int> signal;
};
} // namespace

static BoxExchange *exchange = nullptr;
static VortStopCatch boxSignals;
static volatile sig_atomic_t boxShowing = 0;
static pid_t ownerPid = 0;

static void stopBox(int signal)
{
    exchange->signal.store(signal);
    int pid = exchange->boxPid.load();
    if (pid > 0)
        kill(pid, SIGKILL);
}

// Runs in every child forked while a box is up (the box's own process): the stop signals end it
// as they would any program, one that already arrived ends it before it draws anything, and it
// goes with this process however that ends (even by SIGKILL).
static void boxForked()
{
    if (!boxShowing)
        return;
    vortDefaultStopSignals(&boxSignals);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    exchange->boxPid.store(getpid());
    if (exchange->signal.load() || getppid() != ownerPid)
        _exit(128 + exchange->signal.load());
}

static bool prepareExchange()
{
    if (exchange)
        return true;
    void *page = mmap(nullptr, sizeof(BoxExchange), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED)
        return false;
    exchange = new (page) BoxExchange{};
    pthread_atfork(nullptr, nullptr, boxForked);
    return true;
}

int vortShowMessageBox(Uint32 flags, const char *caption, const char *text, SDL_Window *parent)
{
    if (!prepareExchange()) {
        SDL_ShowSimpleMessageBox(flags, caption, text, parent);
        return 0;
    }
    exchange->boxPid.store(0);
    exchange->signal.store(0);
    ownerPid = getpid();
    vortCatchStopRequests(&boxSignals, stopBox);
    boxShowing = 1;
    SDL_ShowSimpleMessageBox(flags, caption, text, parent);
    exchange->boxPid.store(0);
    boxShowing = 0;
    vortReleaseStopRequests(&boxSignals);
    return exchange->signal.load();
}
