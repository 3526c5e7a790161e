// Video clips: pacing on the virtual clock, the end of a clip and its loop, uploads into textures
// of several sizes, truncated, garbage, empty and missing clip files, and every stand-in clip.
#include "app/timer.h"
#include "render/render_state.h"
#include "render/screen_quads.h"
#include "tests/support/gl_context.h"
#include "tests/support/message_catcher.h"
#include "texture/image_loading.h"
#include "video/video_clip.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// 80 pictures of 256 x 128, ending with a sequence end code.
const char *const FLAG_CLIP = "data/flagnew_20fps_256x128.mpg";
const int FLAG_PICTURES = 80;
const int W = 256, H = 128;
const float FPS = 20.0f;
const unsigned PERIOD = 50;
const unsigned START = 1000;

typedef std::vector<unsigned char> Image;

// Sets FUCK_VORT for one test, so fatal messages return to the caller.
struct Override {
    Override() { setenv("FUCK_VORT", "1", 1); }
    ~Override() { unsetenv("FUCK_VORT"); }
};

class Video : public testing::Test {
protected:
    void SetUp() override
    {
        openTestContext();
        vortUseVirtualTime(START);
    }
    void at(unsigned ms) { vortSetVirtualTicks(ms); }
};

// The picture the decoder would show now, or nothing.
Image shownPicture(const VideoClip *clip)
{
    const mpeg2_fbuf_t *frame = clip->info->display_fbuf;
    if (!frame)
        return Image();
    return Image(frame->buf[0], frame->buf[0] + (size_t)W * H * 4);
}

// Every picture of one pass through the clip, decoded one call at a time.
std::vector<Image> allPictures(const char *path)
{
    VideoClip *clip = vortVideoOpen(path, 0);
    std::vector<Image> pictures;
    while (clip->status == VORT_VIDEO_PLAYING && pictures.size() < 1000) {
        vortVideoDecode(clip);
        pictures.push_back(shownPicture(clip));
    }
    return pictures;
}

const std::vector<Image> &flagPictures()
{
    static const std::vector<Image> pictures = allPictures(FLAG_CLIP);
    return pictures;
}

Image textureImage(const Texture *texture)
{
    Image pixels((size_t)texture->width * texture->height * 4);
    glBindTexture(GL_TEXTURE_2D, texture->name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

Texture *videoTexture(int width = W, int height = H)
{
    return vortBlankTexture(width, height, 1.0f, 1.0f, 1.0f, VORT_NOMIPMAP);
}

// A texture of one opaque colour, to show that nothing was written into it.
Texture *markedTexture(int width, int height)
{
    return vortColourTexture(width, height, 200, 10, 10, 255, 1.0f, 1.0f, 1.0f, VORT_NOMIPMAP);
}

std::string fixturePath(const std::string &name)
{
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/vort-video-XXXXXX";
        folder = mkdtemp(pattern);
    }
    return folder + "/" + name;
}

std::string writeFixture(const std::string &name, const Image &bytes)
{
    std::string path = fixturePath(name);
    FILE *file = fopen(path.c_str(), "wb");
    // An empty vector's data() may be null, which fwrite must not be given even for no bytes.
    if (!bytes.empty())
        fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    return path;
}

Image fileBytes(const char *path)
{
    Image bytes;
    FILE *file = fopen(path, "rb");
    for (int c; file && (c = fgetc(file)) != EOF;)
        bytes.push_back((unsigned char)c);
    if (file)
        fclose(file);
    return bytes;
}

// Copies bytes so that they end right where an inaccessible page begins: any read past them
// faults, whether or not the reader was built with a sanitizer.
unsigned char *guardedCopy(const Image &bytes)
{
    size_t page = (size_t)sysconf(_SC_PAGESIZE);
    size_t pages = (bytes.size() + page - 1) / page;
    unsigned char *base = (unsigned char *)mmap(nullptr, (pages + 1) * page, PROT_READ | PROT_WRITE,
                                                MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    mprotect(base + pages * page, page, PROT_NONE);
    unsigned char *start = base + pages * page - bytes.size();
    memcpy(start, bytes.data(), bytes.size());
    return start;
}

// Start codes of every kind, each followed by a run of random bytes.
Image garbageWithStartCodes()
{
    static const unsigned char codes[] = {0x00, 0x01, 0x02, 0xB3, 0xB5, 0xB7, 0xB8, 0xAF, 0xB2};
    unsigned seed = 12345;
    auto next = [&seed]() { return (seed = seed * 1103515245u + 12345u) >> 16; };
    Image bytes;
    for (int i = 0; i < 400; i++) {
        const unsigned char start[4] = {0, 0, 1, codes[next() % sizeof codes]};
        bytes.insert(bytes.end(), start, start + 4);
        for (unsigned n = 1 + next() % 80; n > 0; n--)
            bytes.push_back((unsigned char)next());
    }
    return bytes;
}

// The picture padded with zero into a texW x texH image, framed with zero when bordered.
Image paddedPicture(const Image &picture, int texW, int texH, bool border)
{
    Image out((size_t)texW * texH * 4, 0);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            bool frame = border && (x == 0 || y == 0 || x == W - 1 || y == H - 1);
            if (!frame)
                memcpy(&out[((size_t)y * texW + x) * 4], &picture[((size_t)y * W + x) * 4], 4);
        }
    return out;
}

} // namespace

TEST_F(Video, FirstPictureComesFromTheFirstUpdateAndPicturesAreRedGreenBlueZero)
{
    const std::vector<Image> &pictures = flagPictures();
    ASSERT_EQ(pictures.size(), (size_t)FLAG_PICTURES);
    for (int i = 0; i + 1 < FLAG_PICTURES; i++)
        ASSERT_TRUE(pictures[i] != pictures[i + 1]) << "pictures " << i << " and " << i + 1;
    VideoClip *clip = vortVideoOpen(FLAG_CLIP, 0);
    Texture *texture = videoTexture();
    vortVideoUpdate(clip, texture, FPS, 0, 0, 0);
    EXPECT_EQ(clip->lastTime, (float)START);
    Image shown = textureImage(texture);
    EXPECT_TRUE(shown == pictures[0]);
    // The flag clip's sky is drawn in (70, 96, 140) at its top left corner.
    EXPECT_NEAR(shown[0], 70, 6);
    EXPECT_NEAR(shown[1], 96, 6);
    EXPECT_NEAR(shown[2], 140, 6);
    EXPECT_EQ(shown[3], 0);
}

struct PacingCase {
    const char *name;
    unsigned pause;
    int catchUp;
    int pictures;      // decoded by the second update
    unsigned advance;  // of lastTime
};

void PrintTo(const PacingCase &c, std::ostream *os)
{
    *os << c.name;
}

class VideoPacing : public Video, public testing::WithParamInterface<PacingCase> {};

// After a first update at START, a second one after the pause.
TEST_P(VideoPacing, SecondUpdateDecodesWhatTheClockCallsFor)
{
    const PacingCase &c = GetParam();
    const std::vector<Image> &pictures = flagPictures();
    VideoClip *clip = vortVideoOpen(FLAG_CLIP, 0);
    Texture *texture = videoTexture();
    vortVideoUpdate(clip, texture, FPS, 0, c.catchUp, 0);
    at(START + c.pause);
    vortVideoUpdate(clip, texture, FPS, 0, c.catchUp, 0);
    EXPECT_EQ(clip->lastTime, (float)(START + c.advance));
    EXPECT_TRUE(textureImage(texture) == pictures[c.pictures]);
    // Nothing more was taken from the stream: the next decode brings the next picture.
    vortVideoDecode(clip);
    EXPECT_TRUE(shownPicture(clip) == pictures[c.pictures + 1]);
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoPacing,
                         testing::Values(PacingCase{"WithinOnePeriod", PERIOD - 1, 0, 0, 0},
                                         PacingCase{"WithinOnePeriodCatchUp", PERIOD - 1, 1, 0, 0},
                                         PacingCase{"FivePeriods", 5 * PERIOD, 0, 1, 5 * PERIOD},
                                         PacingCase{"FiveAndAHalfPeriods", 5 * PERIOD + PERIOD / 2, 0, 1,
                                                    5 * PERIOD},
                                         PacingCase{"FivePeriodsCatchUp", 5 * PERIOD, 1, 5, 5 * PERIOD},
                                         PacingCase{"FiveAndAHalfPeriodsCatchUp", 5 * PERIOD + PERIOD / 2, 1, 5,
                                                    5 * PERIOD}),
                         [](const testing::TestParamInfo<PacingCase> &info) { return info.param.name; });

// The index of a picture of the flag clip; -1 when it is none of them.
int flagIndex(const Image &picture)
{
    const std::vector<Image> &pictures = flagPictures();
    for (size_t i = 0; i < pictures.size(); i++)
        if (pictures[i] == picture)
            return (int)i;
    return -1;
}

// Drawn at 60 frames a second for a second, shown for one, away for two seconds while other clips
// play, then shown again: the clip resumes at the picture after the last one shown and plays
// 20 pictures a second again, not one per drawn frame until it has made up for its absence.
TEST_F(Video, ClipComingBackKeepsItsPlaceAndPlaysAtItsOwnRate)
{
    VideoClip *clip = vortVideoOpen(FLAG_CLIP, 0);
    Texture *texture = videoTexture();
    auto showFor = [&](unsigned from, unsigned milliseconds) {
        for (unsigned frame = 0; frame * 50 / 3 <= milliseconds; frame++) {
            at(from + frame * 50 / 3);
            vortVideoUpdate(clip, texture, FPS, 0, 0, 0);
        }
        return flagIndex(textureImage(texture));
    };
    int before = showFor(START, 1000);
    EXPECT_EQ(before, 20);
    at(START + 3000);
    vortVideoUpdate(clip, texture, FPS, 0, 0, 0);
    EXPECT_EQ(flagIndex(textureImage(texture)), before + 1) << "the place in the clip is kept";
    int after = showFor(START + 3000, 1000);
    EXPECT_EQ(after, before + 21) << "a second of the clip, one picture per 50 ms";
}

TEST_F(Video, EndCodeShowsTheLastPictureThenTheFirst)
{
    const std::vector<Image> &pictures = flagPictures();
    VideoClip *clip = vortVideoOpen(FLAG_CLIP, 0);
    Texture *texture = videoTexture();
    unsigned now = START;
    for (int i = 0; i < FLAG_PICTURES; i++, now += PERIOD) {
        ASSERT_EQ(clip->status, VORT_VIDEO_PLAYING) << "update " << i;
        at(now);
        vortVideoUpdate(clip, texture, FPS, 0, 0, 0);
    }
    EXPECT_EQ(clip->status, VORT_VIDEO_ENDED);
    EXPECT_EQ(clip->lastState, STATE_END);
    EXPECT_TRUE(textureImage(texture) == pictures[FLAG_PICTURES - 1]);
    for (int i = 0; i < 2; i++, now += PERIOD) {
        at(now);
        vortVideoUpdate(clip, texture, FPS, 0, 0, 0);
        EXPECT_EQ(clip->status, VORT_VIDEO_PLAYING);
        EXPECT_EQ(clip->lastTime, (float)now);
        EXPECT_TRUE(textureImage(texture) == pictures[i]) << "picture " << i << " of the second pass";
    }
}

// Catching up across the end stops at the last picture; the next update starts over.
TEST_F(Video, CatchUpStopsAtTheEnd)
{
    const std::vector<Image> &pictures = flagPictures();
    VideoClip *clip = vortVideoOpen(FLAG_CLIP, 0);
    Texture *texture = videoTexture();
    vortVideoUpdate(clip, texture, FPS, 0, 1, 0);
    at(START + (FLAG_PICTURES + 3) * PERIOD);
    vortVideoUpdate(clip, texture, FPS, 0, 1, 0);
    EXPECT_EQ(clip->status, VORT_VIDEO_ENDED);
    EXPECT_TRUE(textureImage(texture) == pictures[FLAG_PICTURES - 1]);
    vortVideoUpdate(clip, texture, FPS, 0, 1, 0);
    EXPECT_TRUE(textureImage(texture) == pictures[0]);
}

struct UploadCase {
    const char *name;
    int width, height, border;
    float sScale, tScale;  // after the update; the texture starts at 0.25, 0.75
};

void PrintTo(const UploadCase &c, std::ostream *os)
{
    *os << c.name;
}

class VideoUpload : public Video, public testing::WithParamInterface<UploadCase> {};

TEST_P(VideoUpload, PictureLandsTopLeftWithScalesAndFrame)
{
    const UploadCase &c = GetParam();
    VideoClip *clip = vortVideoOpen(FLAG_CLIP, 0);
    Texture *texture = vortColourTexture(c.width, c.height, 90, 90, 90, 255, 0.25f, 0.75f, 1.0f, VORT_NOMIPMAP);
    MessageCatcher catcher;
    vortVideoUpdate(clip, texture, FPS, c.border, 0, 0);
    EXPECT_TRUE(catcher.texts().empty());
    EXPECT_FLOAT_EQ(texture->sScale, c.sScale);
    EXPECT_FLOAT_EQ(texture->tScale, c.tScale);
    EXPECT_TRUE(textureImage(texture) == paddedPicture(flagPictures()[0], c.width, c.height, c.border));
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoUpload,
                         testing::Values(UploadCase{"ExactSizeDirect", 256, 128, 0, 0.25f, 0.75f},
                                         UploadCase{"TallerTexture", 256, 256, 0, 1.0f, 0.5f},
                                         UploadCase{"LargerTexture", 512, 256, 0, 0.5f, 0.5f},
                                         UploadCase{"ExactSizeBordered", 256, 128, 1, 1.0f, 1.0f},
                                         UploadCase{"LargerTextureBordered", 512, 256, 1, 0.5f, 0.5f}),
                         [](const testing::TestParamInfo<UploadCase> &info) { return info.param.name; });

// A mipmapped texture's levels are filtered in place in the decoder's own picture: later
// pictures must not suffer from it.
TEST_F(Video, MipmappedTextureLeavesLaterPicturesIntact)
{
    const std::vector<Image> &pictures = flagPictures();
    VideoClip *clip = vortVideoOpen(FLAG_CLIP, 0);
    Texture *texture = vortBlankTexture(W, H, 1.0f, 1.0f, 1.0f, 0);
    unsigned now = START;
    for (int i = 0; i < 25; i++, now += PERIOD) {
        at(now);
        vortVideoUpdate(clip, texture, FPS, 0, 0, 0);
        ASSERT_TRUE(textureImage(texture) == pictures[i]) << "picture " << i;
    }
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 7, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 2);
}

struct SmallCase {
    int width, height;
    const char *message;
};

void PrintTo(const SmallCase &c, std::ostream *os)
{
    *os << c.width << "x" << c.height;
}

class VideoTooSmall : public Video, public testing::WithParamInterface<SmallCase> {};

// Under the override the message returns; the texture is left exactly as it was.
TEST_P(VideoTooSmall, MessageAndNoUpload)
{
    const SmallCase &c = GetParam();
    Override override;
    VideoClip *clip = vortVideoOpen(FLAG_CLIP, 0);
    Texture *texture = markedTexture(c.width, c.height);
    Image before = textureImage(texture);
    MessageCatcher catcher;
    vortVideoUpdate(clip, texture, FPS, 0, 0, 0);
    ASSERT_EQ(catcher.messages().size(), 1u);
    EXPECT_EQ(catcher.messages()[0].kind, VORT_MESSAGE_ERROR);
    EXPECT_EQ(catcher.messages()[0].text, c.message);
    EXPECT_TRUE(textureImage(texture) == before);
    EXPECT_EQ(texture->sScale, 1.0f);
    EXPECT_EQ(texture->tScale, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoTooSmall,
                         testing::Values(SmallCase{128, 128, "erreur: ur texture too small for ur videoz (256x128 vs 128x128)"},
                                         SmallCase{256, 64, "erreur: ur texture too small for ur videoz (256x128 vs 256x64)"},
                                         SmallCase{1024, 64, "erreur: ur texture too small for ur videoz (256x128 vs 1024x64)"}),
                         [](const testing::TestParamInfo<SmallCase> &info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The clip cut in the middle of a picture, its bytes flush against an inaccessible page: it plays
// to where the data stops, ends there and starts over.
TEST_F(Video, TruncatedClipLoopsWithoutReadingPastItsData)
{
    const std::vector<Image> &pictures = flagPictures();
    Image bytes = fileBytes(FLAG_CLIP);
    bytes.resize(bytes.size() / 2 + 1);
    VideoClip *clip = vortVideoOpen(FLAG_CLIP, 0);
    free(clip->data);
    clip->data = guardedCopy(bytes);
    clip->dataSize = (int)bytes.size();
    Texture *texture = videoTexture();
    unsigned now = START;
    int updates = 0;
    for (; clip->status != VORT_VIDEO_ENDED && updates < FLAG_PICTURES; updates++, now += PERIOD) {
        at(now);
        vortVideoUpdate(clip, texture, FPS, 0, 0, 0);
        ASSERT_LE(clip->readOffset, clip->dataSize);
    }
    EXPECT_EQ(clip->status, VORT_VIDEO_ENDED);
    EXPECT_GT(updates, 10);
    EXPECT_LT(updates, FLAG_PICTURES);
    at(now);
    vortVideoUpdate(clip, texture, FPS, 0, 0, 0);
    EXPECT_EQ(clip->status, VORT_VIDEO_PLAYING);
    EXPECT_TRUE(textureImage(texture) == pictures[0]);
}

class VideoGarbage : public Video, public testing::WithParamInterface<int> {};

// Start codes with random bytes between them: the decoder calls the data invalid at once. With
// rewinding on invalid data every update starts over and nothing is shown. Without it the status
// stays until an end code, whose picture is then due: here a garbage sequence claims 2384 x 896,
// so the only upload ever tried is refused with the size message and the texture stays as it was.
TEST_P(VideoGarbage, InvalidDataIsReportedAndNeverReachesTheTexture)
{
    int rewindOnInvalid = GetParam();
    Override override;
    std::string path = writeFixture("garbage.mpg", garbageWithStartCodes());
    VideoClip *clip = vortVideoOpen(path.c_str(), 0);
    Texture *texture = markedTexture(W, H);
    Image before = textureImage(texture);
    vortVideoDecode(clip);
    EXPECT_TRUE(clip->status == VORT_VIDEO_INVALID || clip->status == VORT_VIDEO_INVALID_END) << clip->status;
    vortVideoRewind(clip);
    MessageCatcher catcher;
    unsigned now = START;
    for (int i = 0; i < 50; i++, now += PERIOD) {
        at(now);
        vortVideoUpdate(clip, texture, FPS, 0, 0, rewindOnInvalid);
        if (rewindOnInvalid) {
            ASSERT_EQ(clip->readOffset, 0) << "update " << i;
        } else {
            ASSERT_NE(clip->status, VORT_VIDEO_PLAYING) << "update " << i;
        }
    }
    std::vector<std::string> refused;
    if (!rewindOnInvalid)
        refused.assign(25, "erreur: ur texture too small for ur videoz (2384x896 vs 256x128)");
    EXPECT_EQ(catcher.texts(), refused);
    EXPECT_TRUE(textureImage(texture) == before);
}

INSTANTIATE_TEST_SUITE_P(RewindOnInvalid, VideoGarbage, testing::Values(0, 1));

struct NoPictureCase {
    const char *name;
    bool empty;  // an empty file, or none at all
    const char *message;
};

void PrintTo(const NoPictureCase &c, std::ostream *os)
{
    *os << c.name;
}

class VideoNoPicture : public Video, public testing::WithParamInterface<NoPictureCase> {};

// A clip with no bytes ends at once and starts over on every update, showing nothing.
TEST_P(VideoNoPicture, UpdatesLeaveTheTextureAlone)
{
    const NoPictureCase &c = GetParam();
    Override override;
    std::string path = c.empty ? writeFixture("empty.mpg", Image()) : std::string("data/none.mpg");
    MessageCatcher catcher;
    VideoClip *clip = vortVideoOpen(path.c_str(), 0);
    ASSERT_NE(clip, nullptr);
    std::vector<std::string> expected;
    if (c.message)
        expected.push_back(c.message);
    EXPECT_EQ(catcher.texts(), expected);
    Texture *texture = markedTexture(W, H);
    Image before = textureImage(texture);
    unsigned now = START;
    for (int i = 0; i < 4; i++, now += PERIOD) {
        at(now);
        vortVideoUpdate(clip, texture, FPS, 0, 1, 1);
        EXPECT_EQ(clip->status, VORT_VIDEO_ENDED);
        EXPECT_EQ(clip->readOffset, 0);
    }
    EXPECT_TRUE(textureImage(texture) == before);
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoNoPicture,
                         testing::Values(NoPictureCase{"EmptyFile", true, nullptr},
                                         NoPictureCase{"MissingFile", false, "error opening file: data/none.mpg"}),
                         [](const testing::TestParamInfo<NoPictureCase> &info) { return info.param.name; });

// A damaged 48 x 32 stream (found by fuzzing) that ends before any picture is decoded: the decoder
// still names a picture to show at the end code, one with no pixels behind it (a stale pointer when
// the decoder's memory is reused), and the texture must keep its own in both manners of update.
TEST_F(Video, StreamEndingBeforeItsFirstPictureLeavesTheTextureAlone)
{
    const Image stream = {0x00, 0x01, 0xF2, 0x00, 0x01, 0xB3, 0x03, 0x00, 0x20, 0x43, 0xFF, 0xFF, 0xE0, 0x18, 0x00, 0x00,
                          0x01, 0xB8, 0x00, 0x08, 0x00, 0x40, 0x00, 0x00, 0x01, 0x00, 0x00, 0x0F, 0xFF, 0xF8, 0x00, 0x00,
                          0x01, 0x01, 0x13, 0xF1, 0x80, 0x16, 0xEA, 0x00, 0x5B, 0xAE, 0x88, 0x01, 0xA8, 0xBA, 0x24, 0x01,
                          0xB8, 0x00, 0x08, 0x00, 0x00, 0x00, 0x01, 0xB3, 0x03, 0x00, 0x20, 0x43, 0xFF, 0xFF, 0xE0, 0x18,
                          0x00, 0x00, 0x01, 0xB8, 0x88, 0x01, 0xA8, 0xBA, 0x24, 0x01, 0xB8, 0x00, 0x08, 0x00, 0x40, 0x00,
                          0x0D, 0x6F, 0xF7, 0xFD, 0xFA, 0xE2, 0x32, 0xAC, 0x65, 0x06, 0x44, 0x35, 0xD8, 0x32, 0x83, 0x2A,
                          0xC6, 0x50, 0x64, 0x43, 0x5D, 0x83, 0x28, 0x32, 0xAC, 0x65, 0x06, 0x44, 0x35, 0xD8, 0x32, 0x0B,
                          0x66, 0x7E, 0xDA, 0x41, 0x94, 0x19, 0x11, 0x6F, 0xFA, 0x52, 0xCF, 0xFA, 0xA5, 0x03, 0x25, 0x8F,
                          0x80, 0xCA, 0x0C, 0x88, 0xB7, 0x2F, 0x01, 0x90, 0xC4, 0x86, 0x27, 0x64, 0x94, 0x9D, 0xD0, 0x94,
                          0x27, 0x6F, 0x92, 0x8E, 0x7E, 0xFB, 0x9F, 0xB9, 0xBA, 0xB8, 0x03, 0x40, 0x07, 0x80, 0x1A, 0x00,
                          0x3C, 0x0C, 0x0D, 0x26, 0x00, 0x80, 0x04, 0xC0, 0x3A, 0x01, 0x30, 0x61, 0x34, 0xBE, 0x1A, 0x1A,
                          0x50, 0x14, 0x21, 0x06, 0x13, 0x10, 0x59, 0x7F, 0x6D, 0xCB, 0x4A, 0x0A, 0x42, 0x32, 0x53, 0xF6,
                          0xDB, 0xFE, 0xBF, 0xB6, 0xD6, 0x61, 0x94, 0x19, 0x2C, 0x94, 0xED, 0xF6, 0xFF, 0x6E, 0xBF, 0x9F,
                          0xB7, 0x0E, 0x9F, 0x29, 0x1F, 0xBF, 0xDB, 0xF6, 0x67, 0xFB, 0x3B, 0x73, 0x1C, 0x75, 0xE8, 0x02,
                          0xA4, 0xC0, 0x86, 0xC7, 0x0E, 0xB6, 0x93, 0x4A, 0xE8, 0x3A, 0xE5, 0xF2, 0x9E, 0xBC, 0x86, 0x01,
                          0xA1, 0x2C, 0xE9, 0xCA, 0xFA, 0x7F, 0xA7, 0x73, 0xE0, 0x52, 0x53, 0xBD, 0x91, 0x20, 0x0E, 0x93,
                          0xE8, 0x80, 0x07, 0x49, 0xD3, 0x8B, 0xB0, 0x98, 0xE9, 0x67, 0xB1, 0x01, 0x44, 0x74, 0x20, 0x54,
                          0xC4, 0xC0, 0x0D, 0x3A, 0x0F, 0xA8, 0xC5, 0x36, 0x69, 0x45, 0xB7, 0xE9, 0xF9, 0x9F, 0xB4, 0x46,
                          0x55, 0x8C, 0xA0, 0xC8, 0x8B, 0x75, 0xAB, 0xBF, 0x51, 0xD4, 0xF9, 0xD7, 0xE4, 0x19, 0x41, 0x91,
                          0x10, 0x00, 0x00, 0x01, 0xB7, 0x40, 0xB1, 0x40, 0x1D, 0xC6, 0x20, 0x5A, 0x00, 0x00, 0x01, 0xB3,
                          0x03, 0x00, 0x20, 0x43, 0xFF, 0xFF, 0xE0, 0x18, 0x00, 0x00, 0x01, 0xB8, 0x00, 0x08, 0x00, 0x40,
                          0x00, 0x00, 0x01, 0x00, 0x00, 0x0F, 0xFF, 0xF8, 0x00, 0x00, 0xF5, 0x01, 0x01, 0x13, 0xF1, 0x80,
                          0x16, 0xEA, 0x5F, 0x01, 0xD0, 0xE5, 0x07, 0xD8, 0x0D, 0x57, 0x25, 0x28, 0xED, 0xB9, 0xE3, 0x49,
                          0x04, 0x52, 0x0D, 0x5E, 0x62, 0x16, 0x04, 0x28, 0xDD, 0xB0, 0x1F, 0x38, 0xC3, 0x3F, 0xE1, 0xDB,
                          0x6F, 0xF9, 0x17, 0xCC, 0x48, 0x0E, 0xF8, 0x3F, 0x9A, 0x45, 0x77, 0x54, 0x11, 0x80, 0x7B, 0x93,
                          0xBB, 0xEE, 0x84, 0xA3, 0x28, 0xE0, 0x25, 0xCF, 0xC3, 0x77, 0x15, 0xC7, 0xAE, 0xC0, 0x3B, 0x32,
                          0x70, 0x20, 0x28, 0xD5, 0xDE, 0x06, 0xC6, 0x31, 0x2B, 0xBE, 0xFB, 0xB8, 0xAF, 0x86, 0x33, 0xBE,
                          0x01, 0x1E, 0x65, 0xFC, 0x91, 0xEF, 0xBE, 0xD0, 0x6E, 0x03, 0x1F, 0x94, 0xF9, 0x26, 0xB0, 0x17,
                          0xCC, 0x12, 0xCB, 0xEE, 0x85, 0x9D, 0x8D, 0xEA, 0xCA, 0xE8, 0x7F, 0xE6, 0x1F, 0x23, 0x00, 0xD0,
                          0x5F, 0x62, 0x74, 0xE2, 0x88, 0xE2, 0xB3, 0x93, 0xEF, 0x03, 0x97, 0x96, 0x60, 0x1B, 0x1C, 0x27,
                          0x98, 0x83, 0xF8, 0xE8, 0x71, 0xC1, 0xC3, 0xBC, 0xEC, 0x9C, 0x86, 0x7C, 0x35, 0x0B, 0x48, 0xDE,
                          0x49, 0x3C, 0x62, 0x10, 0x08, 0xA0, 0x8C, 0x07, 0xB0, 0xB1, 0x47, 0x43, 0x80, 0x67, 0x11, 0x0D,
                          0xB6, 0x25, 0x44, 0xC2, 0x6A, 0x09, 0xA0, 0x3A, 0x03, 0x21, 0x9D, 0xD0, 0x4D, 0x46, 0x19, 0xCE,
                          0xE1, 0x2B, 0xCF, 0x8C, 0xF8, 0x20, 0x47, 0x9C, 0x76, 0x90, 0x18, 0x34, 0x62, 0x3A, 0x49, 0x81,
                          0x84, 0x24, 0xF2, 0xCB, 0xE0, 0x60, 0x31, 0x24, 0xB2, 0x90, 0xE9, 0x4A, 0x5B, 0x7F, 0x91, 0xD2,
                          0xAE, 0x85, 0xB1, 0xF2, 0x4D, 0x0F, 0x88, 0x00, 0x6E, 0xD6, 0x5D, 0xDA, 0x38, 0x75, 0x5D, 0x63,
                          0x39, 0x9F, 0x07, 0x91, 0xAC, 0xDD, 0x9A, 0x3A, 0xD2, 0xB1, 0x00, 0xC1, 0xFF, 0x7F, 0x03, 0x64,
                          0x00, 0x5B, 0xAE, 0x88, 0x01, 0xA8, 0xBA, 0x24, 0x61, 0x75, 0xC9, 0x01, 0xD0, 0xF9, 0x43};
    VideoClip *clip = vortVideoOpen(writeFixture("no_pictures.mpg", stream).c_str(), 0);
    ASSERT_NE(clip, nullptr);
    Texture *texture = markedTexture(48, 32);
    Image before = textureImage(texture);
    unsigned now = START;
    for (int manner = 0; manner < 2; manner++)
        for (int i = 0; i < 4; i++, now += PERIOD) {
            at(now);
            vortVideoUpdate(clip, texture, FPS, manner, manner, manner);
        }
    EXPECT_TRUE(textureImage(texture) == before);
}

// The show's twelve clips into one texture the show's way, 20 pictures a second of virtual time:
// every update shows the clip's next picture, starting over after the last, and what is read back
// changes from update to update, nine times in ten at least (the blast clips hold still for a
// picture or two before the blast).
TEST_F(Video, EveryStandInClipPlaysAndLoops)
{
    static const char *const clips[] = {
        "flagnew", "people", "rigpump2", "bangnew1", "riot", "rigpump3",
        "b52fly", "bangnew2", "burnflag", "coptersunset", "b52takeoff", "bangnew3",
    };
    Texture *texture = videoTexture();
    unsigned now = START;
    for (const char *name : clips) {
        std::string path = std::string("data/") + name + "_20fps_256x128.mpg";
        std::vector<Image> pictures = allPictures(path.c_str());
        int length = (int)pictures.size();
        ASSERT_GE(length, 50) << name;
        int steps = vortLoadingSteps;
        VideoClip *clip = vortVideoOpen(path.c_str(), 0);
        EXPECT_EQ(vortLoadingSteps, steps + 1) << name;
        Image previous;
        int changes = 0;
        for (int i = 0; i < length + 5; i++, now += PERIOD) {
            at(now);
            vortVideoUpdate(clip, texture, 20.0f, 0, 0, 0);
            Image shown = textureImage(texture);
            ASSERT_TRUE(shown == pictures[i % length]) << name << " update " << i;
            EXPECT_EQ(clip->status == VORT_VIDEO_ENDED, i == length - 1) << name << " update " << i;
            changes += i > 0 && shown != previous;
            previous = shown;
        }
        EXPECT_GE(changes, (length + 4) * 9 / 10) << name;
    }
}
