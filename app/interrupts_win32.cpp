// Stop requests on Windows come through the console's control handler: Ctrl-C as SIGINT; Ctrl-Break,
// the console window's close and the end of the session as SIGTERM.
#include "app/interrupts.h"

#include <windows.h>

#include <csignal>

static VortInterruptHandler interruptHandler;

// Runs on a thread of its own. Returning TRUE keeps the process alive until its loop has ended;
// for a close or a log-off Windows ends it anyway a few seconds later.
static BOOL WINAPI consoleControl(DWORD event)
{
    interruptHandler(event == CTRL_C_EVENT ? SIGINT : SIGTERM);
    return TRUE;
}

void vortCatchInterrupts(VortInterruptHandler handler)
{
    interruptHandler = handler;
    SetConsoleCtrlHandler(consoleControl, TRUE);
}
