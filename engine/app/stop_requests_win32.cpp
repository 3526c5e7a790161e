// Stop requests on Windows come through the console's control handler: Ctrl-C as SIGINT; Ctrl-Break,
// the console window's close and the end of the session as SIGTERM. The handler runs on a thread
// of its own, so a modal window on the program's thread is closed by posting to it.
#include "app/stop_requests.h"

#include <windows.h>

#include <atomic>

static std::atomic<VortStopHandler> stopHandler{nullptr};

// Returning TRUE keeps the process alive until its loop has ended. After a close or a log-off
// Windows ends the process once this returns, so the handler waits here instead: the program's
// own exit, or Windows' timeout, ends the wait.
static BOOL WINAPI consoleControl(DWORD event)
{
    VortStopHandler handler = stopHandler.load();
    if (!handler)
        return FALSE;
    bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    handler(event == CTRL_C_EVENT ? SIGINT : SIGTERM);
    if (!interrupt)
        Sleep(INFINITE);
    return TRUE;
}

void vortCatchStopRequests(VortStopCatch *saved, VortStopHandler handler)
{
    static bool installed = SetConsoleCtrlHandler(consoleControl, TRUE);
    (void)installed;
    saved->previous = stopHandler.exchange(handler);
}

void vortReleaseStopRequests(const VortStopCatch *saved)
{
    stopHandler.store(saved->previous);
}

static std::atomic<int> modalSignal{0};
static std::atomic<bool> modalShowing{false};
static DWORD modalThread;

// Dialogs (message boxes and templates alike) are of the predefined dialog class.
static BOOL CALLBACK closeDialog(HWND window, LPARAM)
{
    char name[16];
    if (GetClassNameA(window, name, sizeof name) && lstrcmpA(name, "#32770") == 0)
        PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

// A request may come while the window is still being made: it is closed again until show returns.
static void stopModal(int signal)
{
    modalSignal.store(signal);
    while (modalShowing.load()) {
        EnumThreadWindows(modalThread, closeDialog, 0);
        Sleep(50);
    }
}

int vortRunModal(const std::function<void()> &show)
{
    modalSignal.store(0);
    modalThread = GetCurrentThreadId();
    modalShowing.store(true);
    VortStopCatch saved;
    vortCatchStopRequests(&saved, stopModal);
    show();
    modalShowing.store(false);
    vortReleaseStopRequests(&saved);
    return modalSignal.load();
}
