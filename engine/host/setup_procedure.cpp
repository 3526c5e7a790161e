// The setup dialog's procedure over the record of its controls. Every step that can fail is
// checked with its numbered message, so a report names the step; under the developer override
// each check returns and the procedure carries on with the next step.
#include "host/setup_procedure.h"

#include "app/display.h"
#include "app/errors.h"
#include "app/run_state.h"
#include "host/bitmap.h"
#include "host/mode_options.h"

#include <cstdio>

// Depth is tested first and the override does not lift it, so a 16-bit mode is refused either way.
// The size bounds are inclusive: 1280 x 1024 passes, while 640 x 480 fails on its height unless
// the override is set.
bool vortModeAccepted(const VortDisplayMode *mode, bool override)
{
    if (mode->bitsPerPixel < 32)
        return false;
    return override || (mode->width >= 640 && mode->width <= 1280 && mode->height >= 512 && mode->height <= 1024);
}

void vortCreateSetupDialog(VortSetupDialog *dialog, const VortDialogTemplate *layout)
{
    dialog->layout = layout;
    dialog->controls.clear();
    // Each record keeps a pointer into the template's control array, so the template must outlive
    // the dialog. The -1 means no selection, since 0 would already name the first item.
    for (int i = 0; i < layout->controlCount; i++)
        dialog->controls.push_back(VortControlState{&layout->controls[i], 0, {}, -1});
    dialog->firstModeSelected = 0;
    dialog->ended = 0;
    dialog->result = 0;
}

// The first control with a matching id wins. The pointer leads into the controls vector, so it
// holds only until vortCreateSetupDialog rebuilds that vector.
VortControlState *vortDialogItem(VortSetupDialog *dialog, int id)
{
    for (VortControlState &state : dialog->controls)
        if (state.control->id == id)
            return &state;
    return nullptr;
}

static bool isList(const VortControlState *list)
{
    return list && list->control->kind == VORT_LIST_BOX;
}

// The shared guard of the list operations: a null control, another kind of control and an index
// outside the items all give false, so callers may pass on a failed lookup or a -1 unchecked.
static bool isItem(const VortControlState *list, int index)
{
    return isList(list) && index >= 0 && index < (int)list->items.size();
}

int vortListAdd(VortControlState *list, const char *text)
{
    if (!isList(list))
        return -1;
    list->items.push_back(VortListItem{text, 0});
    return (int)list->items.size() - 1;
}

bool vortListSetData(VortControlState *list, int index, long data)
{
    if (!isItem(list, index))
        return false;
    list->items[index].data = data;
    return true;
}

bool vortListSelect(VortControlState *list, int index)
{
    if (!isItem(list, index))
        return false;
    list->selected = index;
    return true;
}

int vortListSelection(const VortControlState *list)
{
    // The inner test keeps a null list from being dereferenced; isItem then rejects it, so the
    // outer branch reads selected only from a real list. A stored index beyond the items also
    // reads as -1.
    return isItem(list, list ? list->selected : -1) ? list->selected : -1;
}

bool vortListData(const VortControlState *list, int index, long *data)
{
    if (!isItem(list, index))
        return false;
    *data = list->items[index].data;
    return true;
}

static int isChecked(VortSetupDialog *dialog, int id)
{
    VortControlState *box = vortDialogItem(dialog, id);
    return box && box->checked ? 1 : 0;
}

static void listModes(VortSetupDialog *dialog, VortModeReader readMode)
{
    VortControlState *modes = vortDialogItem(dialog, VORT_ID_MODES);
    if (!modes)
        vortFatal("Error 7251");
    bool override = vortOverrideSet();
    int accepted = 0;
    VortDisplayMode mode;
    // Here i counts every mode the reader reports, including the refused ones. The first false
    // from readMode ends the list.
    for (int i = 0; readMode(i, &mode); i++) {
        if (!vortModeAccepted(&mode, override))
            continue;
        accepted++;
        char text[256];
        // snprintf returns the length the whole text needs, so n below 256 shows that it fitted
        // and that text + n is its terminator, where the rate is appended.
        int n = snprintf(text, sizeof text, "%s: %d x %d, %d bpp", mode.deviceName, mode.width, mode.height,
                         mode.bitsPerPixel);
        // A rate the display does not report (0) is left out rather than shown as "0 Hz".
        if (mode.refreshRate > 0 && n > 0 && n < (int)sizeof text)
            snprintf(text + n, sizeof text - n, " %d Hz", mode.refreshRate);
        int index = vortListAdd(modes, text);
        if (index < 0)
            vortFatal("Error 5127");
        // The item carries the reader's mode number, not its row: if mode 0 is refused and mode 1
        // accepted, row 0 holds 1. Run stores this number in vortDisplay.mode.
        if (!vortListSetData(modes, index, i))
            vortFatal("Error 1189");
        if (!dialog->firstModeSelected) {
            if (!vortListSelect(modes, index))
                vortFatal("Error 8812");
            dialog->firstModeSelected = 1;
        }
    }
    if (accepted == 0)
        vortFatalf("Could not find any suitable display modes");
}

// Adds one aspect with its item data; the add and data failures have their own numbers.
static int addAspect(VortControlState *aspects, const char *text, long data, const char *addError,
                     const char *dataError)
{
    int index = vortListAdd(aspects, text);
    if (index < 0)
        vortFatal(addError);
    if (!vortListSetData(aspects, index, data))
        vortFatal(dataError);
    return index;
}

static void listAspects(VortSetupDialog *dialog)
{
    VortControlState *aspects = vortDialogItem(dialog, VORT_ID_ASPECTS);
    if (!aspects)
        vortFatal("Error 6109");
    int first = addAspect(aspects, "4:3", 0, "Error 7989", "Error 7619");
    if (!vortListSelect(aspects, first))
        vortFatal("Error 1231");
    addAspect(aspects, "16:10", 1, "Error 8661", "Error 6561");
    addAspect(aspects, "16:9", 2, "Error 8491", "Error 9914");
}

void vortSetupDialogInit(VortSetupDialog *dialog, VortModeReader readMode)
{
    // A missing check box is passed over without an error, unlike the two lists, which have
    // numbered messages for that.
    if (VortControlState *fullscreen = vortDialogItem(dialog, VORT_ID_FULLSCREEN))
        fullscreen->checked = 1;
    listModes(dialog, readMode);
    listAspects(dialog);
}

// The item data of a list's selection; the three failures have their own numbers. False (with
// the value untouched) when it could not be read.
static bool selectedData(VortSetupDialog *dialog, int id, long *data, const char *missing, const char *none,
                         const char *unreadable)
{
    VortControlState *list = vortDialogItem(dialog, id);
    if (!list)
        vortFatal(missing);
    int index = vortListSelection(list);
    // When vortFatal returns under the override, the index is still -1; vortListData then refuses
    // it and the function ends with false.
    if (index < 0)
        vortFatal(none);
    if (!vortListData(list, index, data)) {
        vortFatal(unreadable);
        return false;
    }
    return true;
}

// Copies the choices into the globals before marking the dialog as ended. A mode that cannot be
// read leaves vortDisplay.mode as it was, and under the override the dialog still ends with 1.
static void run(VortSetupDialog *dialog)
{
    vortDisplay.fullscreen = isChecked(dialog, VORT_ID_FULLSCREEN);
    vortLoop = isChecked(dialog, VORT_ID_LOOP);
    vortDisplay.antiAlias = isChecked(dialog, VORT_ID_ANTIALIAS);

    long mode;
    if (selectedData(dialog, VORT_ID_MODES, &mode, "Error 9456", "Error 7678", "Error 3256"))
        vortDisplay.mode = (int)mode;

    long aspect;
    // The current aspect is the fallback, so vortSetAspect below gets a usable value even when the
    // selection is unreadable or out of range.
    float chosen = vortAspect;
    if (selectedData(dialog, VORT_ID_ASPECTS, &aspect, "Error 4589", "Error 9822", "Error 6123")) {
        if (aspect >= 0 && aspect < VORT_ASPECT_COUNT)
            chosen = vortAspectValue((int)aspect);
        else
            vortFatal("Error 9218");
    }
    vortSetAspect(chosen);

    dialog->ended = 1;
    dialog->result = 1;
}

void vortSetupDialogCommand(VortSetupDialog *dialog, int id)
{
    if (id == VORT_ID_RUN) {
        run(dialog);
    } else if (id == VORT_ID_EXIT) {
        vortSetupDialogDestroy(dialog);
    }
}

// Exit and the closing of the window both come here. The result is overwritten unconditionally, so
// a call after Run would turn its 1 into 0.
void vortSetupDialogDestroy(VortSetupDialog *dialog)
{
    dialog->ended = 1;
    dialog->result = 0;
}

void vortSetupDialogPaint(const VortResource *resource, VortBlit blit)
{
    VortBitmap bitmap;
    if (!vortLoadBitmap(resource, &bitmap))
        vortFatal("Error 1299");
    int width = 0, height = 0;
    if (!vortBitmapSize(&bitmap, &width, &height))
        vortFatal("Error 8162");
    std::vector<unsigned char> rgb;
    // The blit is tried only once the conversion has succeeded. The pixels belong to this call, so
    // the blit must not keep the pointer.
    if (!vortBitmapRgb(&bitmap, &rgb) || !blit(2, 2, width, height, rgb.data()))
        vortFatal("Error 1712");
}

// One edge: units times the base unit over 4 (horizontal) or 8 (vertical), rounded half up.
static int edgePixels(int units, int base, int divisor)
{
    // Adding half the divisor before the integer division does the rounding: 7 horizontal units
    // give (42 + 2) / 4 = 11 for 10.5 pixels.
    return (units * base + divisor / 2) / divisor;
}

VortPixelRect vortDialogUnitsToPixels(int x, int y, int width, int height)
{
    int left = edgePixels(x, 6, 4), top = edgePixels(y, 13, 8);
    // Sizes are differences of rounded edges, so equal widths in units can differ by a pixel: one
    // unit at x 0 spans 0 to 2, one unit at x 1 spans 2 to 3.
    return VortPixelRect{left, top, edgePixels(x + width, 6, 4) - left, edgePixels(y + height, 13, 8) - top};
}
