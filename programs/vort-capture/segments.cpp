// Segment records: one small text file per segment, key and value a line.
#include "programs/vort-capture/segments.h"

#include "app/version.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

// Builds the text that checkSegment compares whole with the one in a record, so a difference in
// one option here makes earlier segments unusable for this recording. It must stay on one line,
// since readRecord takes a record line by line.
std::string planKey(const CaptureOptions &options)
{
    // Seventeen significant digits tell any two doubles apart, so nearly equal rates or positions
    // don't share a key.
    std::ostringstream key;
    key.precision(17);
    // VORT_GENTLE counts as soon as it is set in the environment, whatever its value.
    key << "mode " << options.width << "x" << options.height << " aspect " << options.aspect << " fps "
        << options.fps << " scale " << options.scale.fixed << " antialias " << options.antiAlias << " reference "
        << options.reference << " full fire " << options.fullFire << " gentle " << (options.gentle || getenv("VORT_GENTLE")) << " from "
        << (options.range ? options.from : 0.0) << " to ";
    // An open end is written as a word, so a run without an end and one given the music's end as a
    // number have different keys.
    if (options.toGiven)
        key << options.to;
    else
        key << "end";
    key << " data " << options.dataFolder << " glsl " << options.glslFolder;
    return key.str();
}

static std::string executablePath()
{
#ifdef _WIN32
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, n);
#else
    // Linux resolves this link to the running program's own file, wherever it was started from.
    return "/proc/self/exe";
#endif
}

std::string captureBuild()
{
    // FNV-1a over the executable: a rebuild that changes a byte of the program is another build;
    // the version line before it says which release and commit it is to whoever reads the record.
    std::ifstream file(executablePath(), std::ios::binary);
    uint64_t hash = 1469598103934665603ull;
    char block[65536];
    // The last read usually comes up short and fails, yet gcount still holds its bytes: a file of
    // 70000 bytes gives 65536, then 4464, then 0, which ends the loop.
    while (file.read(block, sizeof block) || file.gcount() > 0) {
        for (std::streamsize i = 0; i < file.gcount(); i++)
            hash = (hash ^ (unsigned char)block[i]) * 1099511628211ull;
    }
    char text[20];
    snprintf(text, sizeof text, "%016" PRIx64, hash);
    return vortVersionLine("vort-capture") + ", executable " + text;
}

std::string partsFolder(const std::string &finalPath)
{
    return finalPath + ".parts";
}

std::string segmentName(long first, long last)
{
    // Six digits are a minimum width, so larger frame numbers lengthen the name and are not cut.
    char name[64];
    snprintf(name, sizeof name, "segment_%06ld-%06ld", first, last);
    return name;
}

std::string segmentVideoPath(const std::string &folder, const std::string &name)
{
    return folder + "/" + name + ".mkv";
}

std::string segmentSoundPath(const std::string &folder, const std::string &name)
{
    return folder + "/" + name + ".pcm";
}

static std::string recordPath(const std::string &folder, const std::string &name)
{
    return folder + "/" + name + ".txt";
}

// The record is written under a temporary name and then renamed, so a record under its final name
// was written out in full. A leftover ends in .new, which readSegmentRecords passes over.
bool writeSegmentRecord(const std::string &folder, const SegmentRecord &r, std::string *error)
{
    std::string path = recordPath(folder, r.name), temporary = path + ".new";
    {
        // The inner block closes the stream before the rename, because Windows may refuse to
        // rename a file that is still open.
        std::ofstream out(temporary);
        out << "build " << r.build << "\nplan " << r.plan << "\ntotal " << r.total << "\nfirst " << r.first
            << "\nlast " << r.last << "\nvideo " << r.videoBytes << "\nsound " << r.soundBytes << "\n";
        // Flushing brings out a failure of the buffered writes, such as a full disk, before the
        // record gets its final name.
        if (!out.flush()) {
            *error = "cannot write " + temporary;
            return false;
        }
    }
    std::error_code failure;
    fs::rename(temporary, path, failure);
    if (failure)
        *error = "cannot write " + path + ": " + failure.message();
    return !failure;
}

// A record's lines; false when one is missing or not a number where one belongs.
static bool readRecord(const fs::path &path, SegmentRecord *r)
{
    std::ifstream in(path);
    std::map<std::string, std::string> values;
    std::string line;
    while (std::getline(in, line)) {
        // Only the first space separates key from value, so the build and plan texts keep their
        // own spaces.
        size_t space = line.find(' ');
        if (space != std::string::npos)
            values[line.substr(0, space)] = line.substr(space + 1);
    }
    for (const char *key : {"build", "plan", "total", "first", "last", "video", "sound"})
        if (!values.count(key))
            return false;
    r->name = path.stem().string();
    r->build = values["build"];
    r->plan = values["plan"];
    char *end = nullptr;
    long *numbers[] = {&r->total, &r->first, &r->last};
    const char *keys[] = {"total", "first", "last"};
    for (int k = 0; k < 3; k++) {
        *numbers[k] = strtol(values[keys[k]].c_str(), &end, 10);
        // strtol stops at the first character it can't use: "40x" leaves end at the x and the
        // record is refused.
        if (*end)
            return false;
    }
    r->videoBytes = strtoll(values["video"].c_str(), &end, 10);
    r->soundBytes = strtoll(values["sound"].c_str(), &end, 10);
    // The range must spell the file's own name: segment_000040-000079 has to record first 40 and
    // last 79, so a renamed record is refused.
    return r->first >= 0 && r->first <= r->last && r->name == segmentName(r->first, r->last);
}

// The map sorts by first frame, as a directory is listed in no set order. A folder that can't be
// opened gives an empty list.
std::vector<SegmentRecord> readSegmentRecords(const std::string &folder)
{
    std::map<long, SegmentRecord> byFirst;
    std::error_code failure;
    for (const auto &entry : fs::directory_iterator(folder, failure)) {
        SegmentRecord r;
        if (entry.path().extension() == ".txt" && entry.path().stem().string().rfind("segment_", 0) == 0) {
            // A damaged record stays in the list with first frame -1, which sorts it before the
            // sound ones, so chooseSegments stops at it. Several share that key and one is kept,
            // enough to refuse the folder.
            if (!readRecord(entry.path(), &r))
                r.name = entry.path().stem().string(), r.first = -1;
            byFirst.emplace(r.first, r);
        }
    }
    std::vector<SegmentRecord> records;
    for (auto &k : byFirst)
        records.push_back(k.second);
    return records;
}

static int64_t fileBytes(const std::string &path)
{
    std::error_code failure;
    uintmax_t size = fs::file_size(path, failure);
    return failure ? -1 : (int64_t)size;
}

bool checkSegment(const std::string &folder, const SegmentRecord &r, const std::string &plan,
                  const std::string &build, long total, std::string *error)
{
    std::string name = folder + "/" + r.name;
    // Tested first, because a damaged record may have its other fields unfilled.
    if (r.first < 0)
        *error = name + " has a damaged record (" + r.name + ".txt)";
    else if (r.build != build)
        *error = name + " was drawn by another build of vort-capture (" + r.build + ", this one is " + build + ")";
    else if (r.plan != plan)
        *error = name + " was drawn with other options (" + r.plan + "; this recording: " + plan + ")";
    else if (r.total != total || r.last >= total)
        *error = name + " belongs to a recording of " + std::to_string(r.total) + " frames, not " +
                 std::to_string(total);
    else if (fileBytes(segmentVideoPath(folder, r.name)) != r.videoBytes ||
             fileBytes(segmentSoundPath(folder, r.name)) != r.soundBytes)
        *error = name + " is missing a file or truncated: its .mkv or .pcm is not as long as its record says";
    else
        return true;
    return false;
}

// Walks the records by first frame, with next as the first frame not yet covered. With total 120
// and records 0-39 and 80-119, next is 40 when 80 arrives, so segment_000040-000079 is named as
// missing. On failure, chosen keeps the segments accepted before it.
bool chooseSegments(const std::string &folder, const std::string &plan, const std::string &build, long total,
                    std::vector<SegmentRecord> *chosen, std::string *error)
{
    long next = 0;
    for (const SegmentRecord &r : readSegmentRecords(folder)) {
        if (!checkSegment(folder, r, plan, build, total, error))
            return false;
        if (r.first != next) {
            *error = r.first > next ? "no segment in " + folder + " holds frames " + std::to_string(next) + "-" +
                                          std::to_string(r.first - 1) + ": " + segmentName(next, r.first - 1) +
                                          " is missing"
                                    : folder + "/" + r.name + " overlaps the segment before it";
            return false;
        }
        chosen->push_back(r);
        next = r.last + 1;
    }
    // Catches a missing tail, which no later record reveals: records ending at 79 of 120 leave
    // next at 80, and 80-119 is reported.
    if (next < total) {
        *error = "no segment in " + folder + " holds frames " + std::to_string(next) + "-" +
                 std::to_string(total - 1) + ": " + segmentName(next, total - 1) + " is missing";
        return false;
    }
    return true;
}

void removeParts(const std::string &folder, const std::vector<SegmentRecord> &segments)
{
    for (const SegmentRecord &r : segments)
        for (const std::string &path :
             {segmentVideoPath(folder, r.name), segmentSoundPath(folder, r.name), recordPath(folder, r.name)})
            fs::remove(path);
    // With an error code, a folder that still holds other files is left in place without an
    // exception.
    std::error_code failure;
    fs::remove(folder, failure);  // only when nothing else is left in it
}
