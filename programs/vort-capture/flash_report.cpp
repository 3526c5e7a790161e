// The flash report: one CSV row per frame, and the stretches that fail, merged frame by frame.
#include "programs/vort-capture/flash_report.h"

#include "programs/vort-capture/out_file.h"

#include <cstdio>

// Turns a run of measured frames into a CSV text, running totals and a list of failing stretches.
// startFlashReport comes first, since it sets the path, the header row and the time of one frame.
// After it, each reportFlashFrame call passes its picture to the analyser and, for a kept frame,
// appends a row, updates the totals and merges the verdict into the stretches. Frames must come in
// show order, because the merging looks at the frame before. The table stays in memory until
// writeFlashReport, and flashSummary words the totals.
void startFlashReport(FlashReport *report, const std::string &path, double fps)
{
    report->path = path;
    report->frameSeconds = 1.0 / fps;
    report->csv = "patterns,seconds,luminance,red,area,transitions,red_transitions,verdict\n";
}

static void addToStretches(FlashReport *report, const FlashFrame &frame, double patterns, double seconds)
{
    bool fails = vortFlashFails(frame.verdict);
    if (!fails) {
        report->inStretch = false;
        return;
    }
    int count = vortFlashCount(frame);
    // A failing frame after a passing one opens a new stretch: failures at frames 60, 61 and 63
    // give two stretches, and a lone failure gives one whose ends are equal.
    if (!report->inStretch)
        report->stretches.push_back(FlashStretch{patterns, patterns, seconds, seconds, frame.verdict, count});
    report->inStretch = true;
    FlashStretch &s = report->stretches.back();
    s.toPatterns = patterns;
    s.toSeconds = seconds;
    // Relies on the verdicts' values rising with severity.
    s.worst = frame.verdict > s.worst ? frame.verdict : s.worst;
    s.most = count > s.most ? count : s.most;
}

void reportFlashFrame(FlashReport *report, const FlashPicture &picture, double patterns, double seconds, bool kept)
{
    // Runs before the kept test, so preroll frames still build up the analyser's state for the
    // first kept one.
    FlashFrame frame = vortAnalyseFlashes(&report->analyser, picture, seconds);
    if (!kept)
        return;
    char row[200];
    snprintf(row, sizeof row, "%.6f,%.4f,%.4f,%.3f,%.3f,%d,%d,%s\n", patterns, seconds, frame.luminance, frame.red,
             frame.area, frame.transitions, frame.redTransitions, vortFlashVerdictName(frame.verdict));
    report->csv += row;
    report->frames++;
    report->failing += vortFlashFails(frame.verdict);
    report->warnings += frame.verdict == FLASH_WARNING;
    if (vortFlashCount(frame) > report->most) {
        report->most = vortFlashCount(frame);
        report->mostAt = patterns;
    }
    addToStretches(report, frame, patterns, seconds);
}

// "1 stretch", "2 stretches".
static std::string counted(long n, const char *one, const char *many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string flashSummary(const FlashReport &report)
{
    std::string text;
    char line[200];
    for (const FlashStretch &s : report.stretches) {
        snprintf(line, sizeof line, "  %.3f-%.3f patterns (%.2f-%.2f s): %s, up to %s in a second\n",
                 s.fromPatterns, s.toPatterns, s.fromSeconds, s.toSeconds, vortFlashVerdictName(s.worst),
                 counted(s.most, "transition", "transitions").c_str());
        text += line;
    }
    // An empty run gives 0 instead of a division by zero; 30 failing frames of 1200 at 60 fps
    // print as 2.5 % and 0.5 s.
    double share = report.frames ? 100.0 * report.failing / report.frames : 0.0;
    snprintf(line, sizeof line,
             "flashes: %ld of %s fail (%.1f %%, %.1f s) in %s, %ld more warn; at most %s in a second (at %.3f "
             "patterns)\n",
             report.failing, counted(report.frames, "frame", "frames").c_str(), share,
             report.failing * report.frameSeconds, counted((long)report.stretches.size(), "stretch", "stretches").c_str(),
             report.warnings, counted(report.most, "transition", "transitions").c_str(), report.mostAt);
    return text + line;
}

bool writeFlashReport(const FlashReport &report, std::string *error)
{
    return writeTextFile(report.path, report.csv, error);
}
