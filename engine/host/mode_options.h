// The display choices as both command lines spell them: a mode "WxH" and a monitor aspect
// "4:3", "16:10" or "16:9", numbered as the setup dialog numbers them.
#pragma once

#include <string>

constexpr int VORT_ASPECT_COUNT = 3;
// The aspect the author's preview opens with: 16:9.
constexpr int VORT_ASPECT_WIDE = 2;

// A whole "WxH" with both sides 16..65536; false and nothing written otherwise. Whether GL can
// draw that size is decided once a context exists (vortCheckScreenSize).
bool vortParseModeText(const char *text, int *width, int *height);
// The aspect number of "4:3", "16:10" or "16:9"; -1 for anything else.
int vortParseAspectName(const char *text);
// The monitor aspect of an aspect number, as the dialog lists them.
float vortAspectValue(int aspect);
// The aspect number whose monitor shape is the mode's own (square pixels), within 1%; -1 when the
// mode is none of the three.
int vortAspectOfMode(int width, int height);

// Why a value was refused, in the words both command lines use.
std::string vortModeRefusal(const char *option, const char *text);
std::string vortAspectRefusal(const char *text);
