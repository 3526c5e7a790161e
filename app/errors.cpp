// Error and warning reporting: message boxes through SDL, the FUCK_VORT override, and the fatal
// road out of the process, which always restores the display first.
#include "app/errors.h"

#include "app/window.h"

#include <SDL.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

VortMessageSink vortMessageSink = vortDefaultMessageSink;
int vortFatalStatus = 0;
int vortFatalCount = 0;
int vortFatalReturns = 0;

void vortDefaultMessageSink(VortMessageKind kind, const char *text)
{
    Uint32 icon = kind == VORT_MESSAGE_ERROR ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    if (SDL_ShowSimpleMessageBox(icon, "VORT", text, nullptr) != 0)
        fprintf(stderr, "VORT: %s\n", text);
}

bool vortOverrideSet()
{
    return getenv("FUCK_VORT") != nullptr;
}

void vortFatal(const char *text)
{
    vortMessageSink(VORT_MESSAGE_ERROR, text);
    vortFatalCount++;
    if (!vortFatalReturns && !vortOverrideSet())
        vortFatalExit();
}

void vortFatalExit()
{
    vortCloseWindow();
    exit(vortFatalStatus);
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
