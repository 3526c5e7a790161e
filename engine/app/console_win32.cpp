// A windowed program's standard streams on Windows: started from a console (cmd, PowerShell),
// vort.exe writes into it; started from Explorer there is none and the message boxes say it all.
#include "app/console.h"

#include <windows.h>

#include <cstdio>

// Whether the stream's handle leads somewhere already (a file or a pipe of the caller).
static bool redirected(DWORD stream)
{
    HANDLE handle = GetStdHandle(stream);
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void vortAttachConsole()
{
    bool output = redirected(STD_OUTPUT_HANDLE), error = redirected(STD_ERROR_HANDLE);
    if ((output && error) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!output)
        freopen("CONOUT$", "w", stdout);
    if (!error)
        freopen("CONOUT$", "w", stderr);
}
