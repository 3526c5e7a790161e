// The show's sections, in patterns: where each part of the timeline begins. The last section runs
// to the end of the music. Read by the tools that measure the show section by section.
#pragma once

#include "show/cues.h"

constexpr int SHOW_SECTION_COUNT = 5;
constexpr float showSectionStarts[SHOW_SECTION_COUNT] = {CUE_OPENING, CUE_DROP, CUE_BREAK, CUE_FLASHES, CUE_FINALE};
