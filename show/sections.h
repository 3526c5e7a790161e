// The show's sections, in patterns: where each part of the timeline begins. The last section runs
// to the end of the music. Read by the tools that measure the show section by section.
#pragma once

constexpr int SHOW_SECTION_COUNT = 5;
constexpr float showSectionStarts[SHOW_SECTION_COUNT] = {0.0f, 12.0f, 20.5f, 26.0f, 34.25f};
