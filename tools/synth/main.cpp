// vort-synth: renders and masters the show's track and writes it as MP3 (or as 16-bit WAV for listening and
// inspection). The same arguments always give the same bytes.
#include "tools/synth/arrangement.h"
#include "tools/synth/master.h"
#include "tools/build_record.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

static const char USAGE[] = "usage: vort-synth [--seconds S] [--wav] [--keep-others] OUTPUT\n"
                            "  --seconds S    render (and master) only the first S seconds\n"
                            "  --wav          write 16-bit PCM WAV instead of MP3\n"
                            "  --keep-others  leave OUTPUT alone when vort-synth did not write it (the build's way)\n";

struct SynthOptions {
    // Zero means the option was not given, since the parser accepts only values above zero.
    double seconds = 0.0;
    bool wav = false;
    bool keepOthers = false;
    std::string output;
};

static bool parseOptions(int argc, char **argv, SynthOptions *options)
{
    for (int i = 1; i < argc; i++) {
        // As the last argument, --seconds has no value and falls through to the final branch,
        // which rejects it.
        if (!strcmp(argv[i], "--seconds") && i + 1 < argc) {
            char *end = nullptr;
            options->seconds = strtod(argv[++i], &end);
            // A leftover character refuses input such as "10s", and the negated comparison refuses
            // NaN along with zero and negatives.
            if (*end || !(options->seconds > 0.0))
                return false;
        } else if (!strcmp(argv[i], "--wav")) {
            options->wav = true;
        } else if (!strcmp(argv[i], "--keep-others")) {
            // Only the first argument without a dash becomes the output; a second one is an error.
            options->keepOthers = true;
        } else if (argv[i][0] != '-' && options->output.empty()) {
            options->output = argv[i];
        } else {
            return false;
        }
    }
    return !options->output.empty();
}

static void putLittle(std::vector<unsigned char> *out, uint32_t value, int bytes)
{
    // The lowest byte goes first, as WAV requires: 44100, or 0xAC44, becomes 44 AC 00 00 in four
    // bytes.
    for (int i = 0; i < bytes; i++)
        out->push_back((unsigned char)(value >> (8 * i)));
}

static void encodeWav(const Bus &mix, std::vector<unsigned char> *out)
{
    // A frame takes four bytes, two channels of 16 bits.
    uint32_t dataBytes = (uint32_t)mix.frames() * 4;
    out->assign({'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own eight bytes, so the 44-byte header counts as 36.
    putLittle(out, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt "))
        out->push_back((unsigned char)c);
    putLittle(out, 16, 4);
    // Format 1 is plain PCM; channels, sample rate, bytes per second, bytes per frame and bits per
    // sample follow in the order the format fixes.
    putLittle(out, 1, 2);
    putLittle(out, 2, 2);
    putLittle(out, SYNTH_RATE, 4);
    putLittle(out, SYNTH_RATE * 4, 4);
    putLittle(out, 4, 2);
    putLittle(out, 16, 2);
    for (char c : std::string("data"))
        out->push_back((unsigned char)c);
    putLittle(out, dataBytes, 4);
    for (long i = 0; i < mix.frames(); i++) {
        // Samples must already lie in -1..1, as nothing is clamped here. The scale is symmetric:
        // 1.0 gives 32767 and -1.0 gives -32767, stored as 0x8001.
        putLittle(out, (uint16_t)(int16_t)std::lround(mix.left[i] * 32767.0f), 2);
        putLittle(out, (uint16_t)(int16_t)std::lround(mix.right[i] * 32767.0f), 2);
    }
}

static bool writeBytes(const std::string &path, const std::vector<unsigned char> &bytes)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the condition so the file is closed even after a short write, and its
    // result counts because buffered data may fail only when flushed.
    return fclose(file) == 0 && ok;
}

// The output's folder and file name, for the record of the files vort-synth wrote.
static void splitPath(const std::string &path, std::string *folder, std::string *name)
{
    size_t slash = path.rfind('/');
    *folder = slash == std::string::npos ? "." : path.substr(0, slash);
    *name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes through a temporary name, so an interrupted run never leaves a half file behind; with
// keepOthers, a file vort-synth did not write is left as it is.
static bool writeFile(const std::string &path, const std::vector<unsigned char> &bytes, bool keepOthers)
{
    // The temporary file sits beside the output, so the rename stays within one file system.
    std::string temporary = path + ".part";
    if (!writeBytes(temporary, bytes))
        return false;
    if (!keepOthers)
        return rename(temporary.c_str(), path.c_str()) == 0;
    std::string folder, name;
    splitPath(path, &folder, &name);
    BuildRecord record = openBuildRecord(folder, "vort-synth");
    // A refusal or failure to place the file arrives as an exception and becomes the same false as
    // a failed write, so main reports both alike.
    try {
        placeWrittenFile(&record, name, temporary);
        return true;
    } catch (const std::exception &) {
        return false;  // the caller names the file
    }
}

int main(int argc, char **argv)
{
    SynthOptions options;
    if (!parseOptions(argc, argv, &options)) {
        fputs(USAGE, stderr);
        // Exit code 2 marks wrong usage; 1 marks a failed render or write.
        return 2;
    }
    Bus mix = renderSong(options.seconds);
    std::vector<unsigned char> bytes;
    // This runs for WAV output too, because the limiting is settled by encoding and measuring the
    // result. On success `mix` holds the limited samples and `bytes` the MP3, which encodeWav
    // replaces, so it has to come after this call.
    if (!masterTrack(&mix, &bytes)) {
        fprintf(stderr, "vort-synth: the master's MP3 encoding failed or did not meet its loudness and true peak\n");
        return 1;
    }
    // The WAV holds the very samples the MP3 encodes.
    if (options.wav)
        encodeWav(mix, &bytes);
    if (!writeFile(options.output, bytes, options.keepOthers)) {
        fprintf(stderr, "vort-synth: cannot write %s\n", options.output.c_str());
        return 1;
    }
    return 0;
}
