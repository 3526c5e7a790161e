// The setup dialog's template and the table of bitmap resources. The logo's bytes are generated
// by the build (the stand-in media's logo.bmp turned into an array).
#include "resources/dialog_template.h"

#include "resources/logo_bitmap.h"

static const unsigned LIST_STYLE = VORT_STYLE_TABSTOP | VORT_STYLE_CLIENT_EDGE;

// In dialog units relative to the dialog. The group box spans x 2 to 138 and y 99 to 118,
// enclosing the three check boxes; the right-hand list and the Run button both end at 214, 2 short
// of the dialog's width.
static const VortDialogControl setupControls[] = {
    {VORT_ID_SWITCHES, VORT_GROUP_BOX, nullptr, 2, 99, 136, 19, 0},
    {VORT_ID_MODES, VORT_LIST_BOX, nullptr, 2, 64, 182, 37, LIST_STYLE | VORT_STYLE_VSCROLL},
    {VORT_ID_ASPECTS, VORT_LIST_BOX, nullptr, 186, 64, 28, 37, LIST_STYLE},
    {VORT_ID_FULLSCREEN, VORT_CHECK_BOX, "Fullscreen", 6, 105, 46, 11, 0},
    {VORT_ID_LOOP, VORT_CHECK_BOX, "Loop", 56, 105, 32, 11, 0},
    {VORT_ID_ANTIALIAS, VORT_CHECK_BOX, "Anti-alias", 92, 105, 42, 11, 0},
    {VORT_ID_EXIT, VORT_PUSH_BUTTON, "Exit", 142, 103, 34, 15, 0},
    {VORT_ID_RUN, VORT_DEFAULT_BUTTON, "Run", 180, 103, 34, 15, 0},
};

// The control count is computed from the array, so a new row above needs no change here.
const VortDialogTemplate vortDialogTemplate101 = {
    VORT_DIALOG_SETUP, "VORT", "MS Sans Serif", 8, 6, 5, 216, 120,
    VORT_DIALOG_CENTRED | VORT_DIALOG_TOPMOST | VORT_DIALOG_TOOL_WINDOW,
    setupControls, sizeof setupControls / sizeof setupControls[0],
};

static const VortResource bitmaps[] = {
    {VORT_BITMAP_LOGO, vortLogoBitmap, vortLogoBitmapSize},
};

// The first matching id wins. The result points into the static table, so callers must not free
// it.
const VortResource *vortFindBitmap(int id)
{
    for (const VortResource &bitmap : bitmaps)
        if (bitmap.id == id)
            return &bitmap;
    return nullptr;
}
