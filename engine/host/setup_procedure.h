// The setup dialog's procedure: fills the lists, carries out Run and Exit, paints the logo. It
// works on a plain record of the dialog's controls built from the template, so it runs without a
// display; host/setup_dialog.cpp puts the record on screen and hands the user's commands back.
#pragma once

#include "app/window.h"
#include "resources/dialog_template.h"

#include <string>
#include <vector>

struct VortListItem {
    std::string text;
    long data;
};

// One control of the dialog: its template entry and what the user can change.
struct VortControlState {
    const VortDialogControl *control;
    int checked;                      // check boxes
    std::vector<VortListItem> items;  // list boxes, in insertion order
    int selected;                     // list boxes: index of the selected item, -1 for none
};

struct VortSetupDialog {
    const VortDialogTemplate *layout;
    std::vector<VortControlState> controls;
    int firstModeSelected;
    int ended;   // 1 once Run, Exit or the window's end has closed the dialog
    int result;  // 1 for Run, 0 otherwise
};

// Mode number index of the display, as vortReadDisplayMode reads it.
typedef bool (*VortModeReader)(int index, VortDisplayMode *mode);
// Copies an RGB picture to the dialog's client area; false when it could not.
typedef bool (*VortBlit)(int x, int y, int width, int height, const unsigned char *rgb);

// The dialog's controls as the template creates them: nothing checked, lists empty.
void vortCreateSetupDialog(VortSetupDialog *dialog, const VortDialogTemplate *layout);

// Initialisation: checks "Fullscreen", lists the accepted modes of readMode (index 0, 1, ... until
// it fails) and the three aspects, selecting the first of each.
void vortSetupDialogInit(VortSetupDialog *dialog, VortModeReader readMode);
// A command from a control: Run writes the display globals and ends with 1, Exit ends with 0,
// anything else (the cancel command of Escape) is ignored.
void vortSetupDialogCommand(VortSetupDialog *dialog, int id);
// The dialog window has gone: ends with 0.
void vortSetupDialogDestroy(VortSetupDialog *dialog);
// Paints the bitmap at client pixel (2, 2) at its own size.
void vortSetupDialogPaint(const VortResource *bitmap, VortBlit blit);

// A rectangle of the dialog in pixels.
struct VortPixelRect {
    int x, y, width, height;
};

// Dialog units to pixels with the base units of an 8-point sans-serif font (6 x 13 pixels: a
// horizontal unit is 1.5 pixels, a vertical one 1.625). The edges are converted and rounded,
// so neighbouring controls keep touching.
VortPixelRect vortDialogUnitsToPixels(int x, int y, int width, int height);

// ---- Internal ----------------------------------------------------------------------------------
// The dialog's own controls and mode filter, declared for its tests.
// Lists offered in the dialog: modes of at least 32 bits per pixel, and unless the override is
// set only those from 640 x 512 to 1280 x 1024.
bool vortModeAccepted(const VortDisplayMode *mode, bool override);
// The control with this id, or null.
VortControlState *vortDialogItem(VortSetupDialog *dialog, int id);
// List box operations; each fails on a missing control or one that is not a list box.
int vortListAdd(VortControlState *list, const char *text);  // index of the new item, or -1
bool vortListSetData(VortControlState *list, int index, long data);
bool vortListSelect(VortControlState *list, int index);
int vortListSelection(const VortControlState *list);  // -1 when none
bool vortListData(const VortControlState *list, int index, long *data);
