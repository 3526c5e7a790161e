// Dialog template 101, the setup dialog's layout, and the executable's bitmap resources: tables
// built into the executable. Coordinates are dialog units; nothing here knows the toolkit.
#pragma once

#include <cstddef>

enum VortControlKind {
    VORT_GROUP_BOX,
    VORT_LIST_BOX,
    VORT_CHECK_BOX,       // automatic: a click toggles it
    VORT_PUSH_BUTTON,
    VORT_DEFAULT_BUTTON,  // Enter presses it
};

// Style bits of a control.
constexpr unsigned VORT_STYLE_VSCROLL = 1;      // vertical scroll bar when the items overflow
constexpr unsigned VORT_STYLE_TABSTOP = 2;
constexpr unsigned VORT_STYLE_CLIENT_EDGE = 4;  // sunken frame
constexpr unsigned VORT_STYLE_SORTED = 8;

// Style bits of a dialog.
constexpr unsigned VORT_DIALOG_CENTRED = 1;
constexpr unsigned VORT_DIALOG_TOPMOST = 2;
constexpr unsigned VORT_DIALOG_TOOL_WINDOW = 4;

struct VortDialogControl {
    int id;
    VortControlKind kind;
    const char *text;  // null: none
    int x, y, width, height;
    unsigned style;
};

struct VortDialogTemplate {
    int id;
    const char *caption;
    const char *fontName;
    int fontPoints;
    int x, y, width, height;
    unsigned style;
    const VortDialogControl *controls;
    int controlCount;
};

// Dialog 101 and its control ids.
constexpr int VORT_DIALOG_SETUP = 101;
constexpr int VORT_ID_ANTIALIAS = 102;
constexpr int VORT_ID_SWITCHES = 103;
constexpr int VORT_ID_RUN = 1001;
constexpr int VORT_ID_EXIT = 1002;
constexpr int VORT_ID_FULLSCREEN = 1003;
constexpr int VORT_ID_LOOP = 1004;
constexpr int VORT_ID_MODES = 1005;
constexpr int VORT_ID_ASPECTS = 1006;

extern const VortDialogTemplate vortDialogTemplate101;

// A bitmap resource: the bytes of a Windows bitmap file.
struct VortResource {
    int id;
    const unsigned char *bytes;
    size_t size;
};

// Bitmap 2001: the 320 x 100, 24-bit logo drawn into the setup dialog.
constexpr int VORT_BITMAP_LOGO = 2001;

// The bitmap resource with this id, or null.
const VortResource *vortFindBitmap(int id);
