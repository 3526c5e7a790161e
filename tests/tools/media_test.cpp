// Checks the stand-in media that vort-media draws into the run-time data/ folder: names, JPEG
// decoding and sizes, picture properties the engine relies on, MPEG clips, the logo, repeatability.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <jpeglib.h>
extern "C" {
#include <mpeg2dec/mpeg2.h>
#include <mpeg2dec/mpeg2convert.h>
}

namespace fs = std::filesystem;

namespace {

// The image, clip and logo tests only read the finished files here. The generator tests draw into
// temporary folders of their own, so they cannot disturb this one.
const std::string kDataDir = VORT_MEDIA_DIR;

struct ImageCase {
    const char *file;
    int width;
    int height;
};

// The 26 entries here and the 12 clips below are counted again as plain numbers in
// TwoRunsWriteIdenticalFiles, so adding or removing a picture means changing both places.
const ImageCase kImages[] = {
    {"vc1_c.jpg", 512, 512},  {"vc2_a.jpg", 512, 512},   {"taivas1.jpg", 512, 256}, {"flare.jpg", 256, 256},
    {"zub.jpg", 512, 256},    {"title.jpg", 512, 256},   {"credits.jpg", 512, 256}, {"quote.jpg", 1024, 256},
    {"polari.jpg", 512, 288}, {"blueg.jpg", 256, 256},   {"oprod.jpg", 640, 480},   {"usoprod.jpg", 640, 480},
    {"mw.jpg", 640, 480},     {"zelmarq.jpg", 640, 480}, {"halib.jpg", 640, 480},   {"crude.jpg", 640, 480},
    {"exxon.jpg", 640, 480},  {"curve.jpg", 640, 480},   {"wor.jpg", 640, 480},     {"cost.jpg", 640, 480},
    {"hofata.jpg", 640, 480}, {"cot.jpg", 640, 480},     {"doubt.jpg", 640, 480},   {"chart.jpg", 640, 480},
    {"coff.jpg", 640, 480},   {"accom.jpg", 640, 480},
};

const char *const kClips[] = {
    "flagnew_20fps_256x128.mpg",  "people_20fps_256x128.mpg",       "rigpump2_20fps_256x128.mpg",
    "bangnew1_20fps_256x128.mpg", "riot_20fps_256x128.mpg",         "rigpump3_20fps_256x128.mpg",
    "b52fly_20fps_256x128.mpg",   "bangnew2_20fps_256x128.mpg",     "burnflag_20fps_256x128.mpg",
    "coptersunset_20fps_256x128.mpg", "b52takeoff_20fps_256x128.mpg", "bangnew3_20fps_256x128.mpg",
};

std::vector<uint8_t> readBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ok stays false unless the decoding ran to its end, so callers must check it before they touch
// the samples. red() does no bounds check; in a picture 512 wide with 3 components, x = 2, y = 1
// reads sample (512 + 2) x 3 = 1542.
struct Decoded {
    bool ok = false;
    int width = 0, height = 0, components = 0;
    std::vector<uint8_t> samples;  // width x height x components, top row first

    int red(int x, int y) const { return samples[(size_t(y) * width + x) * components]; }
};

// manager must stay the first member: libjpeg hands back a pointer to it, and jumpOnError casts
// that to the whole struct to reach escape.
struct JpegErrors {
    jpeg_error_mgr manager;
    jmp_buf escape;
};

// libjpeg requires that error_exit does not return to it, so this jumps back to the setjmp in
// decodeJpegFile.
void jumpOnError(j_common_ptr info) { longjmp(reinterpret_cast<JpegErrors *>(info->err)->escape, 1); }

// Reads an open file with libjpeg's version 6 interface, as the engine does, but reports failure
// instead of exiting.
Decoded decodeJpegFile(FILE *file) {
    Decoded out;
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    // This has to follow jpeg_std_error, which fills in the default handler that ends the program.
    errors.manager.error_exit = jumpOnError;
    // setjmp gives 0 on the way in and 1 when an error jumps back. The failure path returns a
    // fresh Decoded, because out may be half filled by then.
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        return Decoded{};
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    out.width = int(info.output_width);
    out.height = int(info.output_height);
    out.components = info.output_components;
    // The output sizes are valid only after jpeg_start_decompress, so the buffer cannot be sized
    // earlier. A 512 x 256 colour picture takes 393216 bytes.
    out.samples.resize(size_t(out.width) * out.height * out.components);
    // jpeg_read_scanlines moves output_scanline on by itself, which both ends the loop and picks
    // the next row's place in the buffer.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &out.samples[size_t(info.output_scanline) * out.width * out.components];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out.ok = true;
    return out;
}

Decoded decodeJpeg(const std::string &path) {
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) return Decoded{};
    // Decoding errors come back as a result, not as a jump past this function, so the file is
    // closed on failure too.
    Decoded out = decodeJpegFile(file);
    std::fclose(file);
    return out;
}

// allPictures256x128 starts true and can only be cleared, so it would stay true for a clip without
// any sequence; the test therefore checks the picture count as well.
struct ClipScan {
    int pictures = 0;
    bool allPictures256x128 = true;
    bool reachedEnd = false;
    bool invalid = false;
    double largestSpread = 0;  // spread of grey levels within the liveliest picture
};

// Standard deviation of the grey levels, from the mean of the squares less the square of the mean.
// Greys of 0 and 200 give 20000 - 10000 and so a spread of 100; a flat picture gives 0. The clamp
// at zero keeps a tiny negative rounding error out of the square root. pixels must be above zero.
double greySpread(const uint8_t *rgb, int pixels) {
    double sum = 0, sumSq = 0;
    for (int i = 0; i < pixels; ++i) {
        double g = (rgb[i * 3] + rgb[i * 3 + 1] + rgb[i * 3 + 2]) / 3.0;
        sum += g;
        sumSq += g * g;
    }
    double mean = sum / pixels;
    return std::sqrt(std::max(0.0, sumSq / pixels - mean * mean));
}

// Feeds the whole clip to libmpeg2 in 4096-byte chunks, as the engine does, counting pictures.
ClipScan scanClip(const std::vector<uint8_t> &data) {
    ClipScan scan;
    mpeg2dec_t *decoder = mpeg2_init();
    const mpeg2_info_t *info = mpeg2_info(decoder);
    size_t offset = 0;
    for (bool done = false; !done;) {
        switch (mpeg2_parse(decoder)) {
        case STATE_BUFFER: {
            // The decoder wants more but the data is used up. This ends the loop with reachedEnd
            // still false, which is how a clip without its end code shows.
            if (offset >= data.size()) {
                done = true;
                break;
            }
            size_t n = std::min<size_t>(4096, data.size() - offset);
            // libmpeg2 takes the start and end of the chunk as non-const pointers and reads it in
            // place, so data must outlive the parsing. A clip of 10000 bytes goes in as 4096, 4096
            // and 1808.
            mpeg2_buffer(decoder, const_cast<uint8_t *>(data.data() + offset), const_cast<uint8_t *>(data.data() + offset + n));
            offset += n;
            break;
        }
        case STATE_SEQUENCE:
            // The conversion can be set up only once the sequence header is known. It makes buf[0]
            // packed RGB, three bytes a pixel, which greySpread relies on.
            mpeg2_convert(decoder, mpeg2convert_rgb24, nullptr);
            scan.allPictures256x128 &= info->sequence->width == 256 && info->sequence->height == 128;
            break;
        case STATE_END:
            // The last picture may come out only together with the end of the sequence, so this
            // case falls through to be counted like the others.
            scan.reachedEnd = true;
            done = true;
            [[fallthrough]];
        case STATE_SLICE:
            // Null while no picture is ready to show: pictures arrive in decoding order, so the
            // first one is held back for a while.
            if (info->display_fbuf) {
                ++scan.pictures;
                scan.largestSpread = std::max(scan.largestSpread, greySpread(info->display_fbuf->buf[0], 256 * 128));
            }
            if (info->sequence)
                scan.allPictures256x128 &= info->sequence->width == 256 && info->sequence->height == 128;
            break;
        case STATE_INVALID:
        case STATE_INVALID_END:
            scan.invalid = true;
            done = true;
            break;
        default:
            break;
        }
    }
    mpeg2_close(decoder);
    return scan;
}

}  // namespace

TEST(MediaImages, EveryImageDecodesAsColourAtItsSize) {
    for (const ImageCase &c : kImages) {
        SCOPED_TRACE(c.file);
        // A picture that fails to decode ends the whole test at the ASSERT, since its sizes would
        // mean nothing; a wrong size is only noted and the loop goes on.
        Decoded image = decodeJpeg(kDataDir + "/" + c.file);
        ASSERT_TRUE(image.ok);
        EXPECT_EQ(image.components, 3);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
    }
}

// The particle renderer samples whole cells with bilinear filtering: any alpha on a cell's border
// would bleed a neighbour's edge into every particle.
TEST(MediaImages, SpriteAlphaIsClearOnEveryCellBorderAndLivesInTheFirstColumn) {
    Decoded alpha = decodeJpeg(kDataDir + "/vc2_a.jpg");
    ASSERT_TRUE(alpha.ok);
    // The sheet is 8 cells across, so a 512-pixel picture has cells of 64 and the border pixels
    // are those at 0 and 63 within a cell.
    const int cell = alpha.width / 8;
    int borderMax = 0;
    for (int y = 0; y < alpha.height; ++y)
        for (int x = 0; x < alpha.width; ++x) {
            int lx = x % cell, ly = y % cell;
            if (lx == 0 || ly == 0 || lx == cell - 1 || ly == cell - 1) borderMax = std::max(borderMax, alpha.red(x, y));
        }
    // JPEG is lossy, so a black border may come back slightly above zero; hence 6 and not 0.
    EXPECT_LE(borderMax, 6);
    for (int row = 0; row < 8; ++row) {
        int young = 0, gone = 0;
        for (int y = row * cell; y < (row + 1) * cell; ++y)
            for (int x = 0; x < cell; ++x) {
                young = std::max(young, alpha.red(x, y));
                // Column 7 is the last of the row, starting at x = 448 for cells of 64. Each row
                // must be bright in its first cell and all but empty in its last.
                gone = std::max(gone, alpha.red(7 * cell + x, y));
            }
        EXPECT_GE(young, 200) << "row " << row;
        EXPECT_LE(gone, 8) << "row " << row;
    }
}

// The flare is added over the scene: its square must vanish at the edges and shine in the middle.
TEST(MediaImages, FlareShinesInTheCentreAndIsBlackAtTheEdges) {
    Decoded flare = decodeJpeg(kDataDir + "/flare.jpg");
    ASSERT_TRUE(flare.ok);
    int edgeMax = 0;
    // One index walks all four edges, which works only because the flare is square.
    for (int i = 0; i < flare.width; ++i)
        edgeMax = std::max({edgeMax, flare.red(i, 0), flare.red(i, flare.height - 1), flare.red(0, i),
                            flare.red(flare.width - 1, i)});
    EXPECT_LE(edgeMax, 4);
    EXPECT_GE(flare.red(flare.width / 2, flare.height / 2), 240);
}

// The sky dome maps the picture once around: its left and right edges meet.
TEST(MediaImages, SkyWrapsLeftToRightWithoutSeam) {
    Decoded sky = decodeJpeg(kDataDir + "/taivas1.jpg");
    ASSERT_TRUE(sky.ok);
    // Mean absolute difference per colour sample between two columns, taken over the full height.
    auto columnStep = [&](int a, int b) {
        double sum = 0;
        for (int y = 0; y < sky.height; ++y)
            for (int k = 0; k < 3; ++k)
                sum += std::abs(int(sky.samples[(size_t(y) * sky.width + a) * 3 + k]) -
                                int(sky.samples[(size_t(y) * sky.width + b) * 3 + k]));
        return sum / (sky.height * 3);
    };
    double seam = columnStep(sky.width - 1, 0);
    double typical = 0;
    for (int x = 1; x < sky.width; ++x) typical += columnStep(x - 1, x);
    typical /= sky.width - 1;
    // The seam is judged against the average step between neighbouring columns: where that is 3,
    // the seam may reach 7. The added 1 keeps a very smooth sky from failing over small coding
    // errors.
    EXPECT_LE(seam, 2.0 * typical + 1.0);
}

TEST(MediaImages, VignetteIsWhiteInTheMiddleAndDarkInTheCorners) {
    Decoded mask = decodeJpeg(kDataDir + "/polari.jpg");
    ASSERT_TRUE(mask.ok);
    EXPECT_GE(mask.red(mask.width / 2, mask.height / 2), 245);
    for (auto [x, y] : {std::pair{0, 0}, {mask.width - 1, 0}, {0, mask.height - 1}, {mask.width - 1, mask.height - 1}})
        EXPECT_LE(mask.red(x, y), 40);
}

TEST(MediaClips, EveryClipDecodesToItsPicturesAndEndsWithTheEndCode) {
    for (const char *name : kClips) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> data = readBytes(kDataDir + "/" + name);
        // The next check steps back four bytes from the end, which needs at least that many.
        ASSERT_GE(data.size(), 4u);
        EXPECT_EQ(std::vector<uint8_t>(data.end() - 4, data.end()), (std::vector<uint8_t>{0x00, 0x00, 0x01, 0xB7}));
        ClipScan scan = scanClip(data);
        EXPECT_FALSE(scan.invalid);
        EXPECT_TRUE(scan.reachedEnd);
        EXPECT_TRUE(scan.allPictures256x128);
        // 3 to 5 seconds of pictures at 20 per second.
        EXPECT_GE(scan.pictures, 60);
        EXPECT_LE(scan.pictures, 100);
        // Guards against clips that decode properly but show only flat pictures, whose spread
        // would be near 0.
        EXPECT_GT(scan.largestSpread, 20.0);
    }
}

// Reads n bytes, lowest first, by starting at the highest and shifting up: 40 01 00 00 in hex
// becomes 0x140 = 320. n may be at most 4, and the caller must have checked that the bytes exist.
uint32_t le(const std::vector<uint8_t> &b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}

TEST(MediaLogo, IsA320By100TwentyFourBitBitmapWithLettering) {
    std::vector<uint8_t> bmp = readBytes(kDataDir + "/logo.bmp");
    // Covers the 14-byte file header and the 40-byte information header, so the fixed offsets
    // below stay inside the data.
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(le(bmp, 2, 4), bmp.size());
    EXPECT_EQ(le(bmp, 18, 4), 320u);
    EXPECT_EQ(le(bmp, 22, 4), 100u);
    EXPECT_EQ(le(bmp, 28, 2), 24u);
    EXPECT_EQ(le(bmp, 30, 4), 0u);
    // A bitmap's rows are padded to a multiple of 4 bytes; 320 x 3 = 960 already is one, so the
    // pixels take exactly 96000 bytes after the offset stored at 10.
    ASSERT_EQ(bmp.size(), le(bmp, 10, 4) + 320u * 3 * 100);
    // Counts bytes, not pixels: a white pixel adds three, so 3000 stands for about 1000 white
    // pixels.
    size_t white = std::count(bmp.begin() + 54, bmp.end(), 255);
    EXPECT_GT(white, 3000u);
}

// The command goes through the shell, so arguments must not contain blanks or special characters,
// and an empty string passes no argument at all. Each run empties the messages file first. A run
// that did not exit normally gives -1, which matches none of the expected exit codes.
int runGenerator(const std::string &arguments, const std::string &messages = "/dev/null") {
    std::string command = std::string(VORT_MEDIA_GENERATOR) + " " + arguments + " 2>" + messages;
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Names starting with a dot are included, so the generator's own record takes part in the
// comparisons.
std::map<std::string, std::vector<uint8_t>> readFolder(const fs::path &dir) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto &entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = readBytes(entry.path().string());
    return files;
}

TEST(MediaGenerator, TwoRunsWriteIdenticalFiles) {
    // The process id keeps test programs running at the same time out of each other's folders.
    fs::path base = fs::temp_directory_path() / ("vort_media_test_" + std::to_string(getpid()));
    ASSERT_EQ(runGenerator((base / "a").string()), 0);
    ASSERT_EQ(runGenerator((base / "b").string()), 0);
    auto first = readFolder(base / "a"), second = readFolder(base / "b");
    // Everything is in memory by now, so the folders go before the checks and a failed one leaves
    // nothing behind.
    fs::remove_all(base);
    EXPECT_EQ(first.size(), 26u + 12u + 1u + 1u);  // and the record of the files written
    for (const auto &[name, bytes] : first) {
        SCOPED_TRACE(name);
        // Must come before second[name], which would insert an empty entry for a missing file.
        ASSERT_EQ(second.count(name), 1u);
        EXPECT_TRUE(bytes == second[name]);
    }
}

// A rerun, as the build makes when one stand-in is missing, draws the missing one again and keeps
// a file someone else put over another, saying so; removed, that file comes back as the stand-in.
// Files from before the record was kept are the generator's when they hold its very bytes.
TEST(MediaGenerator, RerunKeepsFilesItDidNotWrite) {
    fs::path dir = fs::temp_directory_path() / ("vort_media_rerun_" + std::to_string(getpid()));
    std::string messages = (dir.string() + ".err");
    ASSERT_EQ(runGenerator(dir.string()), 0);
    auto drawn = readFolder(dir);
    // The braces around the write below close the stream, so the text is on disk before the
    // generator runs again.
    const std::string chart = "an author's chart";
    { std::ofstream(dir / "oprod.jpg", std::ios::binary) << chart; }
    fs::remove(dir / "title.jpg");
    ASSERT_EQ(runGenerator(dir.string(), messages), 0);
    EXPECT_EQ(readBytes((dir / "oprod.jpg").string()), std::vector<uint8_t>(chart.begin(), chart.end()));
    EXPECT_TRUE(readBytes((dir / "title.jpg").string()) == drawn["title.jpg"]);
    std::vector<uint8_t> said = readBytes(messages);
    EXPECT_EQ(std::string(said.begin(), said.end()),
              "vort-media: keeping " + (dir / "oprod.jpg").string() +
                  ": it was not written by the build (remove it to have the stand-in again)\n");

    fs::remove(dir / "oprod.jpg");
    // Without the record the generator has only the files' bytes to go by. oprod.jpg is gone and
    // the rest are unchanged, so nothing is reported as kept, and the folder, record included,
    // must come out as after the first run.
    fs::remove(dir / ".vort-media-files");
    ASSERT_EQ(runGenerator(dir.string(), messages), 0);
    EXPECT_TRUE(readBytes((dir / "oprod.jpg").string()) == drawn["oprod.jpg"]);
    EXPECT_TRUE(readFolder(dir) == drawn) << "a tree without its record is taken back whole";
    EXPECT_TRUE(readBytes(messages).empty());
    fs::remove_all(dir);
    fs::remove(messages);
}

TEST(MediaGenerator, FailsWithAMessageWhenItCannotWriteOrIsMisused) {
    EXPECT_EQ(runGenerator(""), 2);
    // Not even root can create a folder under /proc, so this fails whoever runs the tests. Misuse
    // exits with 2, a failed write with 1.
    EXPECT_EQ(runGenerator("/proc/vort-media-cannot-write-here"), 1);
}
