// The message box on Windows: the system's own, owned by the show's window while one is up, and
// closed by a stop request.
#include "app/message_box.h"

#include "app/stop_requests.h"
#include "app/wide_text.h"

#include <SDL_syswm.h>
#include <windows.h>

static HWND ownerOf(SDL_Window *parent)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (parent && SDL_GetWindowWMInfo(parent, &info) && info.subsystem == SDL_SYSWM_WINDOWS)
        return info.info.win.window;
    return nullptr;
}

static UINT iconOf(Uint32 flags)
{
    if (flags & SDL_MESSAGEBOX_ERROR)
        return MB_ICONERROR;
    if (flags & SDL_MESSAGEBOX_WARNING)
        return MB_ICONWARNING;
    return MB_ICONINFORMATION;
}

int vortShowMessageBox(Uint32 flags, const char *caption, const char *text, SDL_Window *parent)
{
    std::wstring wideCaption = vortWideText(caption), wideText = vortWideText(text);
    HWND owner = ownerOf(parent);
    return vortRunModal([&] {
        MessageBoxW(owner, wideText.c_str(), wideCaption.c_str(), MB_OK | MB_SETFOREGROUND | iconOf(flags));
    });
}
