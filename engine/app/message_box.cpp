// A message box that a stop signal ends. SDL draws an X box in a child process and waits for it
// in a loop that a signal handler cannot break, so the handler ends the child instead; the child
// makes itself known from a fork hook, through a page shared with this process. While the box is
// up, a thread of this process gives it its name as the X conventions ask (boxNamer below).
#include "app/message_box.h"

#include "app/stop_requests.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <new>
#include <pthread.h>
#include <string>
#include <sys/prctl.h>
#include <sys/mman.h>
#include <thread>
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

// X names a window by WM_NAME in STRING or COMPOUND_TEXT (and window managers by _NET_WM_NAME in
// UTF-8); SDL's box writes WM_NAME in the encoding of the user's locale (a type named "UTF-8" in
// a UTF-8 locale), which tools that go by the conventions cannot read. The box belongs to another
// process and another connection, so it is found by what SDL makes of it: a top-level window (or
// one a window manager framed) with no class and a WM_NAME of another type that reads as the
// caption. It is then
// named again with both properties. Windows can go at any moment, so X errors on this thread's
// own connection are expected and ignored while it runs; the rest go to the handler before.
namespace {
struct BoxNamer {
    std::string caption;
    std::atomic<bool> done{false};
    Display *display = nullptr;
    std::thread thread;
};
} // namespace

static Display *namerDisplay = nullptr;
static XErrorHandler handlerBefore = nullptr;

static int namerErrors(Display *display, XErrorEvent *error)
{
    if (display == namerDisplay)
        return 0;
    return handlerBefore ? handlerBefore(display, error) : 0;
}

// Whether window is a box captioned caption whose WM_NAME is in neither of the conventions' types.
static bool unnamedBox(Display *display, Window window, const std::string &caption)
{
    XClassHint hint = {};
    if (XGetClassHint(display, window, &hint)) {
        XFree(hint.res_name);
        XFree(hint.res_class);
        return false;
    }
    XTextProperty name = {};
    if (!XGetWMName(display, window, &name) || !name.value)
        return false;
    bool box = name.encoding != XA_STRING && name.encoding != XInternAtom(display, "COMPOUND_TEXT", False) &&
               name.nitems == caption.size() && memcmp(name.value, caption.data(), caption.size()) == 0;
    XFree(name.value);
    return box;
}

static void nameBoxes(BoxNamer *namer)
{
    Display *display = namer->display;
    const char *caption = namer->caption.c_str();
    while (!namer->done.load()) {
        Window root, parent, *frames = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &frames, &count)) {
            for (unsigned i = 0; i < count; i++) {
                // The window itself, or inside the frame a window manager put around it.
                Window *inside = nullptr;
                unsigned insideCount = 0;
                XQueryTree(display, frames[i], &root, &parent, &inside, &insideCount);
                for (unsigned k = 0; k <= insideCount; k++) {
                    Window window = k == 0 ? frames[i] : inside[k - 1];
                    if (unnamedBox(display, window, namer->caption))
                        Xutf8SetWMProperties(display, window, caption, caption, nullptr, 0, nullptr, nullptr, nullptr);
                }
                if (inside)
                    XFree(inside);
            }
            if (frames)
                XFree(frames);
        }
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Starts the namer for a box about to be shown; nothing when there is no X display.
static void startBoxNamer(BoxNamer *namer, const char *caption)
{
    namer->display = XOpenDisplay(nullptr);
    if (!namer->display)
        return;
    namer->caption = caption;
    namerDisplay = namer->display;
    handlerBefore = XSetErrorHandler(namerErrors);
    namer->thread = std::thread(nameBoxes, namer);
}

static void stopBoxNamer(BoxNamer *namer)
{
    if (!namer->display)
        return;
    namer->done.store(true);
    namer->thread.join();
    XSetErrorHandler(handlerBefore);
    XCloseDisplay(namer->display);
    namerDisplay = nullptr;
}

static void showNamedBox(Uint32 flags, const char *caption, const char *text, SDL_Window *parent)
{
    BoxNamer namer;
    startBoxNamer(&namer, caption);
    SDL_ShowSimpleMessageBox(flags, caption, text, parent);
    stopBoxNamer(&namer);
}

int vortShowMessageBox(Uint32 flags, const char *caption, const char *text, SDL_Window *parent)
{
    if (!prepareExchange()) {
        showNamedBox(flags, caption, text, parent);
        return 0;
    }
    exchange->boxPid.store(0);
    exchange->signal.store(0);
    ownerPid = getpid();
    vortCatchStopRequests(&boxSignals, stopBox);
    boxShowing = 1;
    showNamedBox(flags, caption, text, parent);
    exchange->boxPid.store(0);
    boxShowing = 0;
    vortReleaseStopRequests(&boxSignals);
    return exchange->signal.load();
}
