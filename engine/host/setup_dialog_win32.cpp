// The setup dialog on Windows: a native modal dialog made in memory from dialog template 101, whose
// controls mirror the procedure's record (host/setup_procedure.h). Windows draws and takes the
// user's input, in the template's own dialog units and font; the procedure decides.
#include "host/setup_dialog.h"

#include "app/stop_requests.h"
#include "host/setup_procedure.h"

#include <windows.h>

#include <cstring>
#include <vector>

static VortSetupDialog dialog;

// The template in the layout DialogBoxIndirect reads: a DLGTEMPLATE with its menu, class, caption
// and font, then one DLGITEMTEMPLATE per control, each aligned on a double word.
class TemplateWriter {
public:
    std::vector<WORD> words;

    void word(WORD value) { words.push_back(value); }
    void dword(DWORD value)
    {
        word(LOWORD(value));
        word(HIWORD(value));
    }
    // Template strings are UTF-16; the template's texts are ASCII.
    void text(const char *value)
    {
        for (const char *c = value ? value : ""; *c; c++)
            word((WORD)(unsigned char)*c);
        word(0);
    }
    void alignToDword()
    {
        if (words.size() % 2)
            word(0);
    }
};

// The predefined window class of each kind of control (as its atom) and its styles.
static void writeControl(TemplateWriter *out, const VortDialogControl *c)
{
    DWORD style = WS_CHILD | WS_VISIBLE, exStyle = 0;
    WORD windowClass = 0x0080;  // button
    switch (c->kind) {
    case VORT_GROUP_BOX:
        style |= BS_GROUPBOX;
        break;
    case VORT_LIST_BOX:
        windowClass = 0x0083;
        style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER;
        style |= c->style & VORT_STYLE_VSCROLL ? WS_VSCROLL : 0;
        style |= c->style & VORT_STYLE_SORTED ? LBS_SORT : 0;
        exStyle |= c->style & VORT_STYLE_CLIENT_EDGE ? WS_EX_CLIENTEDGE : 0;
        break;
    case VORT_CHECK_BOX:
        style |= BS_AUTOCHECKBOX | WS_TABSTOP;
        break;
    case VORT_PUSH_BUTTON:
        style |= BS_PUSHBUTTON | WS_TABSTOP;
        break;
    case VORT_DEFAULT_BUTTON:
        style |= BS_DEFPUSHBUTTON | WS_TABSTOP;
        break;
    }
    style |= c->style & VORT_STYLE_TABSTOP ? WS_TABSTOP : 0;
    out->alignToDword();
    out->dword(style);
    out->dword(exStyle);
    out->word((WORD)c->x);
    out->word((WORD)c->y);
    out->word((WORD)c->width);
    out->word((WORD)c->height);
    out->word((WORD)c->id);
    out->word(0xFFFF);
    out->word(windowClass);
    out->text(c->text);
    out->word(0);  // no creation data
}

static std::vector<WORD> buildTemplate(const VortDialogTemplate *layout)
{
    TemplateWriter out;
    DWORD style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    style |= layout->style & VORT_DIALOG_CENTRED ? DS_CENTER : 0;
    DWORD exStyle = layout->style & VORT_DIALOG_TOPMOST ? WS_EX_TOPMOST : 0;
    exStyle |= layout->style & VORT_DIALOG_TOOL_WINDOW ? WS_EX_TOOLWINDOW : 0;
    out.dword(style);
    out.dword(exStyle);
    out.word((WORD)layout->controlCount);
    out.word((WORD)layout->x);
    out.word((WORD)layout->y);
    out.word((WORD)layout->width);
    out.word((WORD)layout->height);
    out.word(0);  // no menu
    out.word(0);  // the dialog class
    out.text(layout->caption);
    out.word((WORD)layout->fontPoints);
    out.text(layout->fontName);
    for (int i = 0; i < layout->controlCount; i++)
        writeControl(&out, &layout->controls[i]);
    return out.words;
}

// Fills the window's controls from the record, as the procedure's initialisation left it.
static void showRecord(HWND window)
{
    for (const VortControlState &state : dialog.controls) {
        HWND control = GetDlgItem(window, state.control->id);
        if (state.control->kind == VORT_CHECK_BOX)
            CheckDlgButton(window, state.control->id, state.checked ? BST_CHECKED : BST_UNCHECKED);
        if (state.control->kind != VORT_LIST_BOX)
            continue;
        for (const VortListItem &item : state.items) {
            LRESULT index = SendMessageA(control, LB_ADDSTRING, 0, (LPARAM)item.text.c_str());
            SendMessageA(control, LB_SETITEMDATA, (WPARAM)index, (LPARAM)item.data);
        }
        SendMessageA(control, LB_SETCURSEL, (WPARAM)state.selected, 0);
    }
}

// Copies what the user changed (check marks, list selections) from the controls into the record.
static void readControls(HWND window)
{
    for (VortControlState &state : dialog.controls) {
        if (state.control->kind == VORT_CHECK_BOX)
            state.checked = IsDlgButtonChecked(window, state.control->id) == BST_CHECKED;
        else if (state.control->kind == VORT_LIST_BOX)
            state.selected = (int)SendDlgItemMessageA(window, state.control->id, LB_GETCURSEL, 0, 0);
    }
}

static HDC paintTarget;

static bool blitToWindow(int x, int y, int width, int height, const unsigned char *rgb)
{
    // A top-down 24-bit DIB of rows padded to four bytes, in blue-green-red order.
    int stride = (width * 3 + 3) & ~3;
    std::vector<unsigned char> bgr((size_t)stride * height);
    for (int row = 0; row < height; row++)
        for (int col = 0; col < width; col++) {
            const unsigned char *from = rgb + ((size_t)row * width + col) * 3;
            unsigned char *to = &bgr[(size_t)row * stride + col * 3];
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return SetDIBitsToDevice(paintTarget, x, y, width, height, 0, 0, 0, height, bgr.data(), &info,
                             DIB_RGB_COLORS) != 0;
}

static void endIfDone(HWND window)
{
    if (dialog.ended)
        EndDialog(window, dialog.result);
}

static INT_PTR CALLBACK dialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        showRecord(window);
        return TRUE;
    case WM_COMMAND:
        // Escape arrives as the cancel command, which the procedure ignores.
        if (HIWORD(wParam) == BN_CLICKED) {
            readControls(window);
            vortSetupDialogCommand(&dialog, LOWORD(wParam));
            endIfDone(window);
        }
        return TRUE;
    case WM_CLOSE:
        vortSetupDialogDestroy(&dialog);
        endIfDone(window);
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        paintTarget = BeginPaint(window, &paint);
        vortSetupDialogPaint(vortFindBitmap(VORT_BITMAP_LOGO), blitToWindow);
        EndPaint(window, &paint);
        return TRUE;
    }
    }
    return FALSE;
}

// Windows always has a desktop to show the dialog on.
void vortRequireDisplay(const char *) {}

int vortRunSetupDialog()
{
    vortCreateSetupDialog(&dialog, &vortDialogTemplate101);
    vortSetupDialogInit(&dialog, vortReadDisplayMode);
    std::vector<WORD> layout = buildTemplate(&vortDialogTemplate101);
    INT_PTR result = 0;
    int signal = vortRunModal([&] {
        result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), (LPCDLGTEMPLATEA)layout.data(), nullptr,
                                         dialogProcedure, 0);
    });
    if (signal)
        exit(128 + signal);
    return result == 1 ? 1 : 0;
}
