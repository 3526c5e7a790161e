// The setup dialog on screen: an FLTK window built from dialog template 101, whose widgets mirror
// the procedure's record of the controls (host/setup_procedure.h). FLTK draws and takes the
// user's input; the procedure decides. X11 carries the keep-on-top request.
#include "host/setup_dialog.h"

#include "app/stop_requests.h"
#include "host/setup_procedure.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The text font of every control: Helvetica at 11 pixels, near the 8-point sans serif the
// template's units are measured in.
static const int TEXT_SIZE = 11;

static VortSetupDialog dialog;
static std::vector<Fl_Widget *> widgets;  // widgets[i] shows dialog.controls[i]

static bool blitToWindow(int x, int y, int width, int height, const unsigned char *rgb)
{
    fl_draw_image(rgb, x, y, width, height, 3);
    return true;
}

// The dialog window: its client area also carries the logo, painted after the controls (they do
// not overlap it).
class SetupWindow : public Fl_Double_Window {
public:
    SetupWindow(int width, int height, const char *caption) : Fl_Double_Window(width, height, caption) {}
    void draw() override
    {
        Fl_Double_Window::draw();
        vortSetupDialogPaint(vortFindBitmap(VORT_BITMAP_LOGO), blitToWindow);
    }
};

// Copies what the user changed (check marks, list selections) from the widgets into the record.
static void readWidgets()
{
    for (size_t i = 0; i < dialog.controls.size(); i++) {
        VortControlState &state = dialog.controls[i];
        if (state.control->kind == VORT_CHECK_BOX)
            state.checked = ((Fl_Check_Button *)widgets[i])->value();
        else if (state.control->kind == VORT_LIST_BOX)
            state.selected = ((Fl_Hold_Browser *)widgets[i])->value() - 1;
    }
}

static void buttonPressed(Fl_Widget *, void *id)
{
    readWidgets();
    vortSetupDialogCommand(&dialog, (int)(long)id);
}

// The window's callback: Escape (the cancel command) is ignored, the window manager's close ends
// the dialog.
static void windowClosed(Fl_Widget *, void *)
{
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape)
        return;
    vortSetupDialogDestroy(&dialog);
}

static Fl_Widget *makeWidget(const VortControlState &state)
{
    const VortDialogControl *c = state.control;
    VortPixelRect r = vortDialogUnitsToPixels(c->x, c->y, c->width, c->height);
    switch (c->kind) {
    case VORT_GROUP_BOX: {
        Fl_Box *box = new Fl_Box(FL_ENGRAVED_FRAME, r.x, r.y, r.width, r.height, c->text);
        box->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
        return box;
    }
    case VORT_LIST_BOX: {
        Fl_Hold_Browser *list = new Fl_Hold_Browser(r.x, r.y, r.width, r.height);
        list->box(c->style & VORT_STYLE_CLIENT_EDGE ? FL_DOWN_BOX : FL_BORDER_BOX);
        list->has_scrollbar(c->style & VORT_STYLE_VSCROLL ? Fl_Browser_::VERTICAL : 0);
        list->textsize(TEXT_SIZE);
        for (const VortListItem &item : state.items)
            list->add(item.text.c_str(), (void *)item.data);
        if (state.selected >= 0)
            list->select(state.selected + 1);
        if (!(c->style & VORT_STYLE_TABSTOP))
            list->clear_visible_focus();
        return list;
    }
    case VORT_CHECK_BOX: {
        Fl_Check_Button *check = new Fl_Check_Button(r.x, r.y, r.width, r.height, c->text);
        check->value(state.checked);
        return check;
    }
    case VORT_PUSH_BUTTON:
    case VORT_DEFAULT_BUTTON: {
        Fl_Button *button = c->kind == VORT_DEFAULT_BUTTON ? new Fl_Return_Button(r.x, r.y, r.width, r.height, c->text)
                                                           : new Fl_Button(r.x, r.y, r.width, r.height, c->text);
        button->callback(buttonPressed, (void *)(long)c->id);
        return button;
    }
    }
    return nullptr;
}

// Asks the window manager to keep the window above others (and says so on the window itself,
// which is all there is to say when no window manager runs).
static void keepOnTop(Fl_Window *window)
{
    Window xid = fl_xid(window);
    Atom state = XInternAtom(fl_display, "_NET_WM_STATE", False);
    Atom above = XInternAtom(fl_display, "_NET_WM_STATE_ABOVE", False);
    XChangeProperty(fl_display, xid, state, XA_ATOM, 32, PropModeReplace, (unsigned char *)&above, 1);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = xid;
    event.xclient.message_type = state;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // add
    event.xclient.data.l[1] = (long)above;
    XSendEvent(fl_display, DefaultRootWindow(fl_display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(fl_display);
}

// FLTK writes the window's WM_NAME as UTF8_STRING alone; X's conventions ask for STRING or
// COMPOUND_TEXT there (with UTF-8 in _NET_WM_NAME), which tools that search by name read.
static void nameWindow(Fl_Window *window, const char *caption)
{
    Xutf8SetWMProperties(fl_display, fl_xid(window), caption, caption, nullptr, 0, nullptr, nullptr, nullptr);
    XFlush(fl_display);
}

static SetupWindow *makeWindow(const VortDialogTemplate *layout)
{
    VortPixelRect size = vortDialogUnitsToPixels(0, 0, layout->width, layout->height);
    SetupWindow *window = new SetupWindow(size.width, size.height, layout->caption);
    window->labelsize(TEXT_SIZE);
    widgets.clear();
    for (const VortControlState &state : dialog.controls) {
        Fl_Widget *widget = makeWidget(state);
        widget->labelfont(FL_HELVETICA);
        widget->labelsize(TEXT_SIZE);
        widgets.push_back(widget);
    }
    window->end();
    window->size_range(size.width, size.height, size.width, size.height);
    window->callback(windowClosed);
    if (layout->style & VORT_DIALOG_CENTRED) {
        int x, y, w, h;
        Fl::screen_xywh(x, y, w, h, 0);
        window->position(x + (w - size.width) / 2, y + (h - size.height) / 2);
    }
    return window;
}

// Whether an X display can be reached; the dialog needs one.
static bool displayReachable()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

// A display that is named but cannot be opened is named as such: the variable is set already.
void vortRequireDisplay(const char *what)
{
    if (displayReachable())
        return;
    const char *named = getenv("DISPLAY");
    if (named && *named)
        fprintf(stderr, "vort: cannot open the display %s to show %s on. To render the show without one, use "
                        "vort-capture.\n", named, what);
    else
        fprintf(stderr, "vort: no display to show %s on (is DISPLAY set?). To render the show without one, use "
                        "vort-capture.\n", what);
    exit(VORT_NO_DISPLAY_STATUS);
}

// A signal that asks the dialog to end: the window is taken down by the loop, not the handler.
static volatile sig_atomic_t dialogSignal = 0;

static void signalled(int signal)
{
    dialogSignal = signal;
}

// How long the dialog waits for an event before it looks at the signals again, in seconds: a
// signal that lands just before FLTK starts waiting does not wake it.
constexpr double DIALOG_SIGNAL_POLL = 0.1;

int vortRunSetupDialog()
{
    // FLTK switches the character type locale to the user's when it opens the display; the show's
    // windows keep the one the process started with (it decides how their titles are encoded).
    std::string locale = setlocale(LC_CTYPE, nullptr);
    vortCreateSetupDialog(&dialog, &vortDialogTemplate101);
    vortSetupDialogInit(&dialog, vortReadDisplayMode);
    SetupWindow *window = makeWindow(&vortDialogTemplate101);
    window->show();
    nameWindow(window, vortDialogTemplate101.caption);
    if (vortDialogTemplate101.style & VORT_DIALOG_TOPMOST)
        keepOnTop(window);
    // SDL, started by the display-mode list, turns the stop signals into quit events that only
    // the show's frame loop reads; while the dialog is up they are the dialog's.
    VortStopCatch previous;
    vortCatchStopRequests(&previous, signalled);
    while (!dialog.ended && !dialogSignal) {
        if (!window->shown())
            vortSetupDialogDestroy(&dialog);
        else
            Fl::wait(DIALOG_SIGNAL_POLL);
    }
    vortReleaseStopRequests(&previous);
    window->hide();
    Fl::flush();
    delete window;
    if (dialogSignal)
        exit(128 + dialogSignal);
    setlocale(LC_CTYPE, locale.c_str());
    return dialog.result;
}
