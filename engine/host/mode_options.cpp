// Display-mode and aspect spellings shared by vort's and vort-capture's command lines.
#include "host/mode_options.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Converts between the text of display modes and aspects and their numbers. An aspect number is an
// index into both the name table and the value table, so the two must keep the same order.
bool vortParseModeText(const char *text, int *width, int *height)
{
    int w = 0, h = 0;
    // Catches trailing text: "640x480p" fills three fields instead of two and is refused.
    char tail = 0;
    if (sscanf(text, "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 65536 || h > 65536)
        return false;
    *width = w;
    *height = h;
    return true;
}

int vortParseAspectName(const char *text)
{
    static const char *const names[VORT_ASPECT_COUNT] = {"4:3", "16:10", "16:9"};
    for (int i = 0; i < VORT_ASPECT_COUNT; i++)
        if (strcmp(text, names[i]) == 0)
            return i;
    return -1;
}

float vortAspectValue(int aspect)
{
    // Indexed without a range check: callers must not pass the -1 of a failed lookup.
    static const float aspects[VORT_ASPECT_COUNT] = {4.0f / 3.0f, 1.6f, 16.0f / 9.0f};
    return aspects[aspect];
}

int vortAspectOfMode(int width, int height)
{
    // 1366x768 is within 0.1% of 16:9 and gives 2; 1280x1024 is 6% off 4:3 and gives -1.
    for (int i = 0; i < VORT_ASPECT_COUNT; i++)
        if (std::fabs((double)width / height / vortAspectValue(i) - 1.0) < 0.01)
            return i;
    return -1;
}

std::string vortModeRefusal(const char *option, const char *text)
{
    return std::string(option) + " needs WxH with sides from 16 to 65536, not " + text;
}

std::string vortAspectRefusal(const char *text)
{
    return std::string("--aspect is 4:3, 16:10 or 16:9, not ") + text;
}
