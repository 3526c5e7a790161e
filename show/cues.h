// The cue sheet: the show's moments, in patterns, named once. The timeline, the scenes, the
// sections and the tests read them here, so a moment moves in one place. Windows and ramps that
// belong to one layer alone stay with that layer's rule (show/timeline.cpp).
#pragma once

// The sections' starts: the opening (captions, two clips), the drop (the scenes' fire and the
// skies' video start, all twelve clips play, the glow bursts), the break (a glow burst, the slide
// show pauses), the flashes, and the finale (the video layers and slide show end).
constexpr float CUE_OPENING = 0.0f;
constexpr float CUE_DROP = 12.0f;
constexpr float CUE_BREAK = 20.5f;
constexpr float CUE_FLASHES = 26.0f;
constexpr float CUE_FINALE = 34.25f;

// The end: from 34 the tank's cameras pull back and the track slows; at 34.5 the tank blows apart
// (the glow bursts, the flares burn, the sky's video stops); at 34.75 the quote comes up and the
// glow sinks down the chain; between 35 and 36 the tank scene fades to black.
constexpr float CUE_PULL_BACK = 34.0f;
constexpr float CUE_BLAST = 34.5f;
constexpr float CUE_QUOTE = 34.75f;
constexpr float CUE_FADE = 35.0f;
constexpr float CUE_FADE_END = 36.0f;

// The four flashes: each starts a quarter pattern before its clip cuts in opaque (the first at
// the section's start, like the others) and ends a quarter pattern after.
constexpr int CUE_FLASH_COUNT = 4;
constexpr float CUE_FLASH_STARTS[CUE_FLASH_COUNT] = {CUE_FLASHES, 28.25f, 30.25f, 32.25f};
constexpr float CUE_CUT_INS[CUE_FLASH_COUNT] = {26.25f, 28.5f, 30.5f, 32.5f};
constexpr float CUE_FLASH_ENDS[CUE_FLASH_COUNT] = {26.5f, 28.75f, 30.75f, 32.75f};
