// The four error helpers every subsystem reports through, and the one replaceable sink that shows
// their text. Relies on the message boxes, and on the window layer through the hook below.
#pragma once

#include <functional>

struct SDL_Window;

enum VortMessageKind { VORT_MESSAGE_ERROR, VORT_MESSAGE_WARNING };

// Shows one message. The default writes it to standard error as "VORT: <text>" and then puts up
// an SDL message box captioned "VORT" (owned by the show's window while one is shown; under the
// override only the first time a text comes); tests and vort-capture install their own.
typedef void (*VortMessageSink)(VortMessageKind kind, const char *text);
extern VortMessageSink vortMessageSink;
void vortDefaultMessageSink(VortMessageKind kind, const char *text);

// Exit status of a fatal error: 1 unless a program or test sets another.
extern int vortFatalStatus;

// Runs work with every fatal error reported and returning to its caller, as under the override,
// and says whether work got through without one. Live reloading keeps what was loaded before when
// a changed file is broken by it. Runs nest: a failure inside the inner one fails both.
bool vortWithoutFatal(const std::function<void()> &work);
// Whether a fatal error returns to its caller now: inside vortWithoutFatal.
bool vortFatalReturns();

// Size of each formatting buffer, terminator included.
constexpr int VORT_MESSAGE_BUFFER = 8000;

void vortFatal(const char *text);
// The end of the fatal road, for failures nothing can carry on from: restores the display and
// exits with vortFatalStatus.
[[noreturn]] void vortFatalExit();
// Restores the display and exits with status.
[[noreturn]] void vortExitRestoring(int status);
void vortFatalf(const char *format, ...) __attribute__((format(printf, 1, 2)));
void vortWarn(const char *text);
void vortWarnf(const char *format, ...) __attribute__((format(printf, 1, 2)));

// What the error helpers need of the window layer: restoring the display before a fatal message
// and on the way out, and the window a message box belongs to. The start-up hands over the window
// layer's (vortOpenDisplay); before it there is no display to restore and a box has no owner.
struct VortErrorWindow {
    void (*restoreDisplay)();
    SDL_Window *(*boxParent)();
};
void vortSetErrorWindow(VortErrorWindow window);

// Whether the developer override FUCK_VORT is set (any value, even empty).
bool vortOverrideSet();
