// Flash measurement of the finished picture: a small copy of each frame in linear light, the
// luminance and saturated-red transitions between copies tracked over a sliding second of time,
// and a verdict per frame. Pure functions over plain records; no GL.
#pragma once

#include <deque>
#include <vector>

// The small copy: the picture cut into a grid of cells, each the mean of the pixels it covers.
// A cell spans 16 x 16 pixels of a 1024 x 576 picture, so noise finer than that (the film grain's
// texels are 2 x 2 pixels) averages out and only changes over larger areas remain.
constexpr int FLASH_CELLS_X = 64;
constexpr int FLASH_CELLS_Y = 36;
constexpr int FLASH_CELLS = FLASH_CELLS_X * FLASH_CELLS_Y;

// The thresholds. A luminance transition: a run of same-direction changes of at least
// FLASH_LUMINANCE_STEP relative luminance where the darker side is below FLASH_DARK_LIMIT. A red
// transition: a change of more than FLASH_RED_STEP in the red measure. Either counts only where
// it covers more than FLASH_AREA of the picture.
constexpr float FLASH_LUMINANCE_STEP = 0.1f;
constexpr float FLASH_DARK_LIMIT = 0.8f;
constexpr float FLASH_RED_STEP = 20.0f;
// Saturated red: red at least this share of R + G + B (linear).
constexpr float FLASH_RED_SHARE = 0.8f;
constexpr float FLASH_AREA = 0.25f;
// Transitions in the last second: a warning from 4, a flash failure above 6 (three flashes).
constexpr int FLASH_WARNING_TRANSITIONS = 4;
constexpr int FLASH_MAX_TRANSITIONS = 6;
// An extended failure: warning or worse for more than this many of the last
// FLASH_EXTENDED_WINDOW seconds.
constexpr double FLASH_EXTENDED_SECONDS = 4.0;
constexpr double FLASH_EXTENDED_WINDOW = 5.0;

// One frame's small copy: per cell the mean linear red, green and blue, and the cell's share of
// the picture (cells cover whole pixels, so they differ by a row or column).
struct FlashPicture {
    float red[FLASH_CELLS];
    float green[FLASH_CELLS];
    float blue[FLASH_CELLS];
    float weight[FLASH_CELLS];
};

// The linear value of an 8-bit sRGB level.
float vortLinearLevel(int level);
// The 8-bit sRGB level closest to a linear value in 0..1.
int vortSrgbLevel(float linear);
// Relative luminance and the saturated-red measure ((R - G - B) x 320 where R is at least 80 % of
// R + G + B, else 0) of a linear colour.
float vortRelativeLuminance(float r, float g, float b);
float vortRedMeasure(float r, float g, float b);

// Byte order of the pixels handed to vortMakeFlashPicture.
enum FlashPixelOrder { FLASH_RGBA, FLASH_BGRA };
// The small copy of width x height four-byte pixels, rows `stride` bytes apart.
void vortMakeFlashPicture(const unsigned char *pixels, int width, int height, int stride, FlashPixelOrder order,
                          FlashPicture *picture);
// The per-cell mix prev + alpha (next - prev): what blending the pictures in linear light gives.
void vortMixFlashPictures(const FlashPicture &prev, const FlashPicture &next, float alpha, FlashPicture *out);
float vortMeanLuminance(const FlashPicture &picture);
float vortMeanRed(const FlashPicture &picture);

// One measure (luminance or red) tracked from frame to frame: the direction the picture's mean
// moves in, the cell values where the run in that direction began, and the times of the
// transitions counted.
struct FlashTrack {
    std::vector<float> previous;  // the last frame's cell values; empty before the first frame
    std::vector<float> start;     // the cell values where the current run began
    float previousMean = 0.0f;
    int direction = 0;            // +1 brighter (redder), -1 darker, 0 no run yet
    bool counted = false;         // the current run has made its transition
    float area = 0.0f;            // share of the picture changed in the run's direction, this frame
    std::deque<double> transitions;
};

enum FlashVerdict { FLASH_PASS, FLASH_WARNING, FLASH_EXTENDED_FAILURE, FLASH_FLASH_FAILURE };
// "pass", "warning", "extended failure", "flash failure".
const char *vortFlashVerdictName(FlashVerdict verdict);
inline bool vortFlashFails(FlashVerdict verdict)
{
    return verdict >= FLASH_EXTENDED_FAILURE;
}

// What the analyser says about one frame.
struct FlashFrame {
    float luminance;         // mean relative luminance
    float red;               // mean red measure
    float area;              // share of the picture changed in the luminance run's direction
    int transitions;         // luminance transitions in the last second
    int redTransitions;      // red transitions in the last second
    FlashVerdict verdict;
};

// The analyser of one sequence of frames: both tracks and the recent verdicts for the extended
// rule. Frames come in time order; a frame earlier than the last (a jump back) starts afresh.
struct FlashAnalyser {
    FlashTrack luminance;
    FlashTrack red;
    bool started = false;
    double lastSeconds = 0.0;
    // (time, warning or worse) of the frames of the last FLASH_EXTENDED_WINDOW seconds.
    std::deque<std::pair<double, bool>> recent;
};

// Takes the frame shown at `seconds` and returns its verdict.
FlashFrame vortAnalyseFlashes(FlashAnalyser *analyser, const FlashPicture &picture, double seconds);
// The most transitions of either kind in the last second.
inline int vortFlashCount(const FlashFrame &frame)
{
    return frame.transitions > frame.redTransitions ? frame.transitions : frame.redTransitions;
}
