// Flash measurement: sRGB to linear light, the small copy, the two tracks and the verdicts.
// Times are the seconds at which frames are shown, so the rules hold at any frame rate.
#include "flashes/flash_analysis.h"

#include <algorithm>
#include <cmath>

// Luminance changes are compared with this much slack, so a step of exactly 0.1 made of two
// floats (0.3f - 0.2f falls just short) counts as it should.
static const float STEP_SLACK = 1e-5f;
// Transitions exactly one second old have left the window (t - 1, t]; frame times built from a
// frame rate carry rounding of this order.
static const double TIME_SLACK = 1e-9;

float vortLinearLevel(int level)
{
    static float table[256];
    static bool filled = false;
    if (!filled) {
        for (int k = 0; k < 256; k++) {
            double c = k / 255.0;
            table[k] = (float)(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        filled = true;
    }
    return table[level];
}

// Linear values in steps of 1/65535, each mapped to its nearest level: near black, where sRGB is
// steepest, a step is a twentieth of a level, so a level read and written back is the same level.
int vortSrgbLevel(float linear)
{
    static unsigned char table[65536];
    static bool filled = false;
    if (!filled) {
        for (int k = 0; k < 65536; k++) {
            double x = k / 65535.0;
            double c = x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1.0 / 2.4) - 0.055;
            table[k] = (unsigned char)std::lround(c * 255.0);
        }
        filled = true;
    }
    float x = linear < 0.0f ? 0.0f : linear > 1.0f ? 1.0f : linear;
    return table[(int)std::lround(x * 65535.0f)];
}

float vortRelativeLuminance(float r, float g, float b)
{
    return 0.2126f * r + 0.7152f * g + 0.0722f * b;
}

float vortRedMeasure(float r, float g, float b)
{
    float sum = r + g + b;
    if (sum <= 0.0f || r < FLASH_RED_SHARE * sum)
        return 0.0f;
    return std::max(0.0f, (r - g - b) * 320.0f);
}

void vortMakeFlashPicture(const unsigned char *pixels, int width, int height, int stride, FlashPixelOrder order,
                          FlashPicture *picture)
{
    double sums[3][FLASH_CELLS] = {};
    int counts[FLASH_CELLS] = {};
    std::vector<int> column(width > 0 ? width : 0);
    for (int x = 0; x < width; x++)
        column[x] = x * FLASH_CELLS_X / width;
    int redByte = order == FLASH_RGBA ? 0 : 2, blueByte = 2 - redByte;
    for (int y = 0; y < height; y++) {
        const unsigned char *row = pixels + (size_t)y * stride;
        size_t rowStart = (size_t)(y * FLASH_CELLS_Y / height) * FLASH_CELLS_X;
        for (int x = 0; x < width; x++) {
            const unsigned char *p = row + 4 * x;
            size_t cell = rowStart + column[x];
            sums[0][cell] += vortLinearLevel(p[redByte]);
            sums[1][cell] += vortLinearLevel(p[1]);
            sums[2][cell] += vortLinearLevel(p[blueByte]);
            counts[cell]++;
        }
    }
    double total = (double)width * height;
    for (int k = 0; k < FLASH_CELLS; k++) {
        double n = counts[k] ? counts[k] : 1;
        picture->red[k] = (float)(sums[0][k] / n);
        picture->green[k] = (float)(sums[1][k] / n);
        picture->blue[k] = (float)(sums[2][k] / n);
        picture->weight[k] = total > 0.0 ? (float)(counts[k] / total) : 0.0f;
    }
}

void vortMixFlashPictures(const FlashPicture &prev, const FlashPicture &next, float alpha, FlashPicture *out)
{
    for (int k = 0; k < FLASH_CELLS; k++) {
        out->red[k] = prev.red[k] + alpha * (next.red[k] - prev.red[k]);
        out->green[k] = prev.green[k] + alpha * (next.green[k] - prev.green[k]);
        out->blue[k] = prev.blue[k] + alpha * (next.blue[k] - prev.blue[k]);
        out->weight[k] = next.weight[k];
    }
}

enum Measure { MEASURE_LUMINANCE, MEASURE_RED };

static void cellValues(const FlashPicture &picture, Measure measure, std::vector<float> *values)
{
    values->resize(FLASH_CELLS);
    for (int k = 0; k < FLASH_CELLS; k++) {
        float r = picture.red[k], g = picture.green[k], b = picture.blue[k];
        (*values)[k] = measure == MEASURE_LUMINANCE ? vortRelativeLuminance(r, g, b) : vortRedMeasure(r, g, b);
    }
}

static float weightedMean(const FlashPicture &picture, const std::vector<float> &values)
{
    double sum = 0.0;
    for (int k = 0; k < FLASH_CELLS; k++)
        sum += (double)picture.weight[k] * values[k];
    return (float)sum;
}

float vortMeanLuminance(const FlashPicture &picture)
{
    std::vector<float> values;
    cellValues(picture, MEASURE_LUMINANCE, &values);
    return weightedMean(picture, values);
}

float vortMeanRed(const FlashPicture &picture)
{
    std::vector<float> values;
    cellValues(picture, MEASURE_RED, &values);
    return weightedMean(picture, values);
}

// Whether one cell has made a transition from `from` to `to` in `direction`.
static bool cellChanged(Measure measure, float from, float to, int direction)
{
    float change = direction * (to - from);
    if (measure == MEASURE_RED)
        return change > FLASH_RED_STEP;
    return change >= FLASH_LUMINANCE_STEP - STEP_SLACK && std::min(from, to) < FLASH_DARK_LIMIT;
}

// The share of the picture whose cells have changed in the run's direction since the run began.
static float changedArea(const FlashPicture &picture, Measure measure, const FlashTrack &track,
                         const std::vector<float> &values)
{
    float area = 0.0f;
    for (int k = 0; k < FLASH_CELLS; k++)
        if (cellChanged(measure, track.start[k], values[k], track.direction))
            area += picture.weight[k];
    return area;
}

// A run lasts while the picture's mean keeps moving one way (or holds); when it turns, the frame
// before is the extreme the new run is measured from. A run counts once, on the frame where more
// than a quarter of the picture has changed far enough.
static void stepTrack(FlashTrack *track, const FlashPicture &picture, Measure measure, double seconds)
{
    std::vector<float> values;
    cellValues(picture, measure, &values);
    float mean = weightedMean(picture, values);
    if (track->previous.empty()) {
        track->start = values;
    } else {
        float change = mean - track->previousMean;
        int direction = change > 0.0f ? 1 : change < 0.0f ? -1 : 0;
        if (direction != 0 && direction != track->direction) {
            track->start = track->previous;
            track->direction = direction;
            track->counted = false;
        }
    }
    track->area = track->direction ? changedArea(picture, measure, *track, values) : 0.0f;
    if (!track->counted && track->area > FLASH_AREA) {
        track->transitions.push_back(seconds);
        track->counted = true;
    }
    while (!track->transitions.empty() && track->transitions.front() <= seconds - 1.0 + TIME_SLACK)
        track->transitions.pop_front();
    track->previous.swap(values);
    track->previousMean = mean;
}

// Seconds of the last FLASH_EXTENDED_WINDOW spent at warning or worse: each frame's state holds
// from the frame before it up to its own time.
static double warningSeconds(std::deque<std::pair<double, bool>> *recent, double seconds)
{
    double windowStart = seconds - FLASH_EXTENDED_WINDOW;
    while (recent->size() >= 2 && (*recent)[1].first <= windowStart)
        recent->pop_front();
    double total = 0.0;
    for (size_t k = 1; k < recent->size(); k++)
        if ((*recent)[k].second)
            total += (*recent)[k].first - std::max((*recent)[k - 1].first, windowStart);
    return total;
}

const char *vortFlashVerdictName(FlashVerdict verdict)
{
    static const char *names[] = {"pass", "warning", "extended failure", "flash failure"};
    return names[verdict];
}

FlashFrame vortAnalyseFlashes(FlashAnalyser *analyser, const FlashPicture &picture, double seconds)
{
    if (analyser->started && seconds < analyser->lastSeconds)
        *analyser = FlashAnalyser();
    analyser->started = true;
    analyser->lastSeconds = seconds;
    stepTrack(&analyser->luminance, picture, MEASURE_LUMINANCE, seconds);
    stepTrack(&analyser->red, picture, MEASURE_RED, seconds);

    FlashFrame frame;
    frame.luminance = analyser->luminance.previousMean;
    frame.red = analyser->red.previousMean;
    frame.area = analyser->luminance.area;
    frame.transitions = (int)analyser->luminance.transitions.size();
    frame.redTransitions = (int)analyser->red.transitions.size();
    int count = vortFlashCount(frame);
    bool warning = count >= FLASH_WARNING_TRANSITIONS;
    analyser->recent.emplace_back(seconds, warning);
    double warned = warningSeconds(&analyser->recent, seconds);
    if (count > FLASH_MAX_TRANSITIONS)
        frame.verdict = FLASH_FLASH_FAILURE;
    else if (warning && warned > FLASH_EXTENDED_SECONDS + TIME_SLACK)
        frame.verdict = FLASH_EXTENDED_FAILURE;
    else
        frame.verdict = warning ? FLASH_WARNING : FLASH_PASS;
    return frame;
}
