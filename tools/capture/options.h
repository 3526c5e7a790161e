// Command-line options of vort-capture, parsed into one plain record.
#pragma once

#include <string>
#include <vector>

struct CaptureOptions {
    int width = 1024;
    int height = 768;
    int aspect = 0;              // 0 = 4:3, 1 = 16:10, 2 = 16:9, as the setup dialog numbers them
    bool antiAlias = false;
    std::vector<double> at;      // single moments, in patterns
    bool range = false;          // --from/--to given
    double from = 0.0;
    double to = 0.0;
    double fps = 30.0;
    double preroll = 0.5;
    std::string outDir;
    bool bench = false;
    bool spectrum = false;
};

// Fills options from argv; on a bad or missing value returns false with a message in error.
bool parseCaptureOptions(int argc, char **argv, CaptureOptions *options, std::string *error);

// The usage text printed on a bad command line.
const char *captureUsage();

// Monitor aspect and letterbox fraction for an aspect choice, computed as the dialog computes them.
float captureAspect(int aspect);
float captureLetterbox(int aspect);
