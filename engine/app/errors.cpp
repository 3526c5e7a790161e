// Error and warning reporting: messages on standard error and in SDL's message boxes, the
// FUCK_VORT override, and the fatal road out of the process, which always restores the display
// first.
#include "app/errors.h"

#include "app/message_box.h"

#include <SDL.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

VortMessageSink vortMessageSink = vortDefaultMessageSink;
int vortFatalStatus = 1;

// The depth of vortWithoutFatal's runs, and the fatal errors reported inside them.
static int returningDepth = 0;
static int returnedFatals = 0;

static void noDisplay() {}
static SDL_Window *noWindow()
{
    return nullptr;
}
static VortErrorWindow errorWindow = {noDisplay, noWindow};

void vortSetErrorWindow(VortErrorWindow window)
{
    errorWindow = window;
}

// Under the override a failure can come back on every frame (a missing picture drawn again and
// again): its box is shown the first time only, or the show would never get past it.
static bool shownBefore(const char *text)
{
    static std::set<std::string> shown;
    return !shown.insert(text).second;
}

// Standard error first, so that terminals and logs keep every message; the box, when one can be
// shown, is the user's view of it. The box belongs to the show's window while one is up, so that
// a window manager keeps it above that window even in full screen. A stop signal while the box is
// up ends the program as it would without one, with 128 + the signal.
void vortDefaultMessageSink(VortMessageKind kind, const char *text)
{
    fprintf(stderr, "VORT: %s\n", text);
    fflush(stderr);
    if (vortOverrideSet() && shownBefore(text))
        return;
    Uint32 icon = kind == VORT_MESSAGE_ERROR ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    int signal = vortShowMessageBox(icon, "VORT", text, errorWindow.boxParent());
    if (signal)
        vortExitRestoring(128 + signal);
}

bool vortOverrideSet()
{
    return getenv("FUCK_VORT") != nullptr;
}

// A fatal error that ends the process restores the display before its box, so the box stands on
// the desktop in its own mode rather than over, or under, a frozen full-screen picture.
void vortFatal(const char *text)
{
    bool ends = !vortFatalReturns() && !vortOverrideSet();
    if (ends)
        errorWindow.restoreDisplay();
    vortMessageSink(VORT_MESSAGE_ERROR, text);
    returnedFatals++;
    if (ends)
        vortFatalExit();
}

bool vortWithoutFatal(const std::function<void()> &work)
{
    int before = returnedFatals;
    returningDepth++;
    work();
    returningDepth--;
    return returnedFatals == before;
}

bool vortFatalReturns()
{
    return returningDepth > 0;
}

void vortFatalExit()
{
    vortExitRestoring(vortFatalStatus);
}

void vortExitRestoring(int status)
{
    errorWindow.restoreDisplay();
    exit(status);
}

// Formats into one of the two fixed buffers; longer results are cut to fit.
static const char *formatMessage(char (&buffer)[VORT_MESSAGE_BUFFER], const char *format, va_list args)
{
    vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

void vortFatalf(const char *format, ...)
{
    static char buffer[VORT_MESSAGE_BUFFER];
    va_list args;
    va_start(args, format);
    formatMessage(buffer, format, args);
    va_end(args);
    vortFatal(buffer);
}

void vortWarn(const char *text)
{
    vortMessageSink(VORT_MESSAGE_WARNING, text);
}

void vortWarnf(const char *format, ...)
{
    static char buffer[VORT_MESSAGE_BUFFER];
    va_list args;
    va_start(args, format);
    formatMessage(buffer, format, args);
    va_end(args);
    vortWarn(buffer);
}
