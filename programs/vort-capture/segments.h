// The parts of a video recording: lossless segments (FFV1 in Matroska, the frames' RGBA rows as
// read back) with the raw samples of their sound, in FILE.parts beside the final FILE, each with a
// record written last that says which frames of which plan, drawn by which build, it holds. The
// join checks every record and writes the final file from the segments in order, encoding once.
#pragma once

#include "programs/vort-capture/options.h"

#include <cstdint>
#include <string>
#include <vector>

struct SegmentRecord {
    std::string name;   // "segment_000040-000079", the files' name without their endings
    std::string build;  // the build that drew it
    std::string plan;   // the options that decide its pictures (planKey)
    long total = 0;     // the frames of the whole recording
    long first = 0, last = 0;
    int64_t videoBytes = 0, soundBytes = 0;
};

// The options that decide a recording's frames and their pictures, as one line of text.
std::string planKey(const CaptureOptions &options);
// The running vort-capture: its version line and a fingerprint of its executable's bytes.
std::string captureBuild();

// FILE.parts beside FILE (absolute).
std::string partsFolder(const std::string &finalPath);
std::string segmentName(long first, long last);
std::string segmentVideoPath(const std::string &folder, const std::string &name);
std::string segmentSoundPath(const std::string &folder, const std::string &name);

// Writes the record of a finished segment, after its files; false with a message.
bool writeSegmentRecord(const std::string &folder, const SegmentRecord &record, std::string *error);
// The segments recorded in folder, in the order of their first frames.
std::vector<SegmentRecord> readSegmentRecords(const std::string &folder);

// Whether a segment can go into a recording of `plan` by `build` `total` frames long: its
// options, build and frame count match and its files are as long as the record says. False with a
// message naming it.
bool checkSegment(const std::string &folder, const SegmentRecord &record, const std::string &plan,
                  const std::string &build, long total, std::string *error);
// The segments that make frames 0 to total - 1, in order: every one checked, none missing or
// overlapping. False with a message naming the first that is wrong or the frames none holds.
bool chooseSegments(const std::string &folder, const std::string &plan, const std::string &build, long total,
                    std::vector<SegmentRecord> *chosen, std::string *error);

// Removes the parts folder's segments, records and the folder itself once the final file is written.
void removeParts(const std::string &folder, const std::vector<SegmentRecord> &segments);
