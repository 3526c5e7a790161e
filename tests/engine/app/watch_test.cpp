// Live reloading through the show's own slots: a changed shader source replaces its program at the
// next poll, a broken one keeps the old program and prints the driver's log on standard error, a
// changed picture goes into the same GL texture (the last slide's own, never the live video's), a
// broken one keeps the old picture, a reloaded sharpen program is drawn with its own uniform
// locations, and a tree where nothing changed hands nothing over. Runs in a scratch copy of the
// run-time glsl/ folder.
#include "app/display.h"
#include "app/errors.h"
#include "app/watch.h"
#include "audio/music.h"
#include "host/startup.h"
#include "render/caps.h"
#include "render/render_state.h"
#include "render/render_target.h"
#include "render/screen_quads.h"
#include "shader/program.h"
#include "show/assets.h"
#include "show/director.h"
#include "show/timeline.h"
#include "tests/support/gl_context.h"
#include "tests/support/message_catcher.h"
#include "video/video_clip.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <string>
#include <unistd.h>

static void writeText(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

static std::string readText(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A 16 x 8 JPEG of one colour.
static void writeSolidJpeg(const std::string &path, int r, int g, int b)
{
    FILE *file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = 16;
    info.image_height = 8;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    unsigned char row[16 * 3];
    for (int x = 0; x < 16; x++)
        row[x * 3] = (unsigned char)r, row[x * 3 + 1] = (unsigned char)g, row[x * 3 + 2] = (unsigned char)b;
    JSAMPROW rows[1] = {row};
    while (info.next_scanline < info.image_height)
        jpeg_write_scanlines(&info, rows, 1);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    fclose(file);
}

static int reloadCalls = 0;
static int countingReload(const char *path)
{
    reloadCalls++;
    return reloadShowFile(path);
}

// The scratch folders, read as the run-time tree reads them before it is found: by their names.
static const std::vector<VortRunFolder> FOLDERS = {{"glsl", "glsl", false}, {"data", "data", false}};
static const char *const GREEN_FS = "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";

class WatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal exit in the middle of a test must not pass for success.
        vortFatalStatus = 3;
        openTestContext();
        vortInitGlsl();
        // The reference path's programs only: the fast path's fused pass, which also reads
        // sharpen.fs, has sources this scratch folder leaves out.
        vortSetDrawingPath(0);
        char *cwd = getcwd(nullptr, 0);
        ASSERT_NE(cwd, nullptr);
        runtime = cwd;
        free(cwd);
        char pattern[] = "/tmp/vort_watch_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        ASSERT_EQ(chdir(folder.c_str()), 0);
        ASSERT_EQ(system("mkdir glsl data"), 0);
        for (const char *name : {"basic_norm.vs", "sharpen.fs"})
            writeText(std::string("glsl/") + name, readText(runtime + "/glsl/" + name));
        writeSolidJpeg("data/taivas1.jpg", 255, 0, 0);
        showAssetTestSlots().progSharpen = vortLoadProgram("sharpen", "glsl/basic_norm.vs", "glsl/sharpen.fs");
        showAssetTestSlots().texSky = vortLoadTexture("data/taivas1.jpg", nullptr, nullptr, 1.0f, 1.0f, 1.0f, 0);
        ASSERT_NE(texSky, nullptr);
        ASSERT_TRUE(vortWatchFolders(FOLDERS));
        reloadCalls = 0;
    }
    void TearDown() override
    {
        vortFatalStatus = 1;
        vortWatchStop();
        // Back out of the scratch folder before it goes: the next test starts from where this
        // one started, not from a folder that no longer exists.
        EXPECT_EQ(chdir(runtime.c_str()), 0);
        system(("rm -rf " + folder).c_str());
    }
    std::string runtime;
    std::string folder;
};

// The colour of a full-viewport quad drawn with a program.
static Pixel drawWith(int program)
{
    vortResetState(vortBlack);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glViewport(0, 0, vortScreenWidth, vortScreenHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    vortgl::glUseProgramObjectARB(program);
    glRectf(-1, -1, 1, 1);
    vortgl::glUseProgramObjectARB(0);
    return readPixel(10, 10);
}

// The texels of a texture's level 0 as RGBA bytes.
static std::vector<unsigned char> levelTexels(unsigned name)
{
    int width = 0, height = 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<unsigned char> texels((size_t)width * height * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

// The first texel of a texture's level 0.
static void firstTexel(unsigned name, int *r, int *g, int *b)
{
    std::vector<unsigned char> texels = levelTexels(name);
    *r = texels[0], *g = texels[1], *b = texels[2];
}

TEST_F(WatchTest, UnchangedTreeHandsNothingOver)
{
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(vortWatchPoll(countingReload), 0);
    EXPECT_EQ(reloadCalls, 0);
}

TEST_F(WatchTest, ChangedShaderReplacesTheProgramOnceAndKeepsThePosition)
{
    vortFreezeClock(12.3f);
    int before = progSharpen;
    writeText("glsl/sharpen.fs", GREEN_FS);
    writeText("glsl/notes.txt", "not a source of the show");
    EXPECT_EQ(vortWatchPoll(countingReload), 2);
    EXPECT_EQ(reloadCalls, 2);
    EXPECT_NE(progSharpen, before);
    Pixel p = drawWith(progSharpen);
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(p.g, 255);
    EXPECT_EQ(p.b, 0);
    EXPECT_EQ(vortFreezeTime, 12.3f);
    // Consumed: the next frame re-reads nothing.
    EXPECT_EQ(vortWatchPoll(countingReload), 0);
    EXPECT_EQ(reloadCalls, 2);
    vortFreezeClock(0.0f);
}

TEST_F(WatchTest, BrokenShaderKeepsTheProgramAndPrintsTheLog)
{
    writeText("glsl/sharpen.fs", GREEN_FS);
    vortWatchPoll(countingReload);
    int good = progSharpen;
    testing::internal::CaptureStderr();
    writeText("glsl/sharpen.fs", "void main() { gl_FragColor = undefinedThing; }\n");
    EXPECT_EQ(vortWatchPoll(countingReload), 1);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(progSharpen, good);
    EXPECT_NE(said.find("Error compiling shader sharpen [FS]: "), std::string::npos) << said;
    EXPECT_NE(said.find("undefinedThing"), std::string::npos) << "no driver log in: " << said;
    EXPECT_NE(said.find("glsl/sharpen.fs: kept what was loaded before"), std::string::npos) << said;
    EXPECT_EQ(drawWith(progSharpen).g, 255);
    // Fatal errors end the show again once the reload is over.
    EXPECT_FALSE(vortFatalReturns());
    EXPECT_EQ(vortMessageSink, vortDefaultMessageSink);
}

// Stand-ins for the sharpen filter that show its uniforms as the colour: width and height over 256,
// threshold over 4 times contrast. The second declares them in another order behind an array, so
// they sit at other locations.
static const char *const UNIFORMS_FS =
    "uniform sampler2D tex;\n"
    "uniform float width, height, threshold, contrast;\n"
    "void main() { gl_FragColor = vec4(width / 256.0, height / 256.0, threshold / 4.0 * contrast, 1.0); }\n";
static const char *const MOVED_UNIFORMS_FS =
    "uniform vec4 unused[8];\n"
    "uniform float contrast, threshold, height, width;\n"
    "void main() { gl_FragColor = vec4(width / 256.0, height / 256.0, threshold / 4.0 * contrast, 1.0)"
    " + unused[7]; }\n";

// The colour of the sharpen pass over a 64 x 32 target at t = 0.25 (contrast 1), in the middle of
// the picture.
static Pixel sharpenPassColour(Texture *target)
{
    vortResetState(vortBlack);
    vortSetRenderTarget(nullptr);
    const float silence[4] = {};
    drawSharpenPass(target, showScreenPasses(0.25f, silence));
    return readPixel(vortScreenWidth / 2, vortScreenHeight / 2);
}

// The pass sets its uniforms where they were looked up when the program was built; a reload that
// moves them has them looked up again.
TEST_F(WatchTest, ReloadedSharpenProgramHasItsUniformsLookedUpAgain)
{
    vortDisplay.aspect = 16.0f / 9.0f;
    vortDisplay.letterbox = 0.5f;
    Texture *target = vortBlankTexture(64, 32, 1.0f, 1.0f, 1.0f, VORT_NOMIPMAP);
    const int blue = (int)std::lround(showSharpenThreshold(0.25f) / 4.0f * 255.0f);
    ASSERT_NEAR(showSharpenContrast(0.25f), 1.0f, 1e-6f);
    int locations[2];
    const char *const sources[2] = {UNIFORMS_FS, MOVED_UNIFORMS_FS};
    for (int k = 0; k < 2; k++) {
        SCOPED_TRACE(k ? "moved uniforms" : "first uniforms");
        writeText("glsl/sharpen.fs", sources[k]);
        ASSERT_EQ(vortWatchPoll(countingReload), 1);
        locations[k] = vortgl::glGetUniformLocationARB(progSharpen, "width");
        Pixel p = sharpenPassColour(target);
        EXPECT_NEAR(p.r, 64, 1);
        EXPECT_NEAR(p.g, 32, 1);
        EXPECT_NEAR(p.b, blue, 1);
    }
    // Otherwise the second program would be drawn with the first one's locations unnoticed.
    EXPECT_NE(locations[0], locations[1]);
}

TEST_F(WatchTest, ChangedPictureGoesIntoTheSameTextureAndABrokenOneIsKeptOut)
{
    unsigned name = texSky->name;
    int r, g, b;
    firstTexel(name, &r, &g, &b);
    EXPECT_GT(r, 240);
    // Saved through a new file and a rename, as many editors do.
    writeSolidJpeg("data/new.tmp", 0, 0, 255);
    ASSERT_EQ(rename("data/new.tmp", "data/taivas1.jpg"), 0);
    vortWatchPoll(countingReload);
    EXPECT_EQ(texSky->name, name);
    firstTexel(name, &r, &g, &b);
    EXPECT_LT(r, 16);
    EXPECT_GT(b, 240);

    // Not a picture at all, or a picture cut short (as a copy still being written is): libjpeg
    // decodes the latter with its missing part filled in, which must not reach the texture.
    writeSolidJpeg("green.jpg", 0, 255, 0);
    std::string whole = readText("green.jpg");
    struct {
        std::string bytes, reason;
    } broken[] = {
        {"this is not a JPEG file", "Not a JPEG file"},
        {whole.substr(0, whole.size() - 2), "Premature end of JPEG file"},
    };
    for (const auto &row : broken) {
        SCOPED_TRACE(row.reason);
        testing::internal::CaptureStderr();
        writeText("data/taivas1.jpg", row.bytes);
        EXPECT_EQ(vortWatchPoll(countingReload), 1);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("error reading JPEG file data/taivas1.jpg: " + row.reason), std::string::npos) << said;
        EXPECT_NE(said.find("kept what was loaded before"), std::string::npos) << said;
        EXPECT_EQ(said.find("reloaded"), std::string::npos) << said;
        firstTexel(texSky->name, &r, &g, &b);
        EXPECT_LT(g, 16);
        EXPECT_GT(b, 240);
    }
}

// One copy over a watched picture is one reload. A folder watched under the name data/ from which
// the show does not read (as a default folder is, for a file the author's folder overrides) hands
// nothing over: a copy there must not reload the author's picture a second time.
TEST_F(WatchTest, OneCopyOverAPictureReloadsItOnce)
{
    ASSERT_EQ(system("mkdir shadowed"), 0);
    std::vector<VortRunFolder> folders = FOLDERS;
    folders.push_back({"shadowed", "data", false});
    ASSERT_TRUE(vortWatchFolders(folders));
    writeSolidJpeg("green.jpg", 0, 255, 0);
    testing::internal::CaptureStderr();
    ASSERT_EQ(system("cp green.jpg data/taivas1.jpg"), 0);
    int handed = vortWatchPoll(countingReload);
    ASSERT_EQ(system("cp green.jpg shadowed/taivas1.jpg"), 0);
    for (int frame = 0; frame < 5; frame++)
        handed += vortWatchPoll(countingReload);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(handed, 1) << said;
    EXPECT_EQ(said, "vort: reloaded data/taivas1.jpg\n");
}

// The last slide holds the live video, and its own picture is the slide before it; saving that
// picture reloads the pictures' textures, while the video texture keeps its size and picture and
// takes the next clip picture as before.
TEST_F(WatchTest, TheVideoSlidesPictureNeverGoesIntoTheVideoTexture)
{
    ASSERT_EQ(chdir(runtime.c_str()), 0);
    vortShowStarted = 0;
    MessageCatcher catcher;
    loadShowAssets();
    ASSERT_EQ(chdir(folder.c_str()), 0);
    ASSERT_TRUE(catcher.texts().empty()) << catcher.texts()[0];
    ASSERT_EQ(slideTex[16], texVideo);
    std::vector<unsigned char> video = levelTexels(texVideo->name);
    const float videoScales[2] = {texVideo->sScale, texVideo->tScale};

    writeSolidJpeg("data/accom.jpg", 0, 0, 255);
    testing::internal::CaptureStderr();
    EXPECT_EQ(vortWatchPoll(countingReload), 1);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("vort: reloaded data/accom.jpg"), std::string::npos) << said;
    int r, g, b;
    firstTexel(slideTex[15]->name, &r, &g, &b);
    EXPECT_LT(r, 16);
    EXPECT_GT(b, 240);
    EXPECT_EQ(texVideo->width, 256);
    EXPECT_EQ(texVideo->height, 128);
    EXPECT_EQ(texVideo->sScale, videoScales[0]);
    EXPECT_EQ(texVideo->tScale, videoScales[1]);
    EXPECT_TRUE(levelTexels(texVideo->name) == video) << "the picture went into the video texture";

    // A 16 x 8 picture in the video texture would refuse the next 256 x 128 clip picture.
    vortVideoUpdate(videoClips[0], texVideo, 20.0f, 0, 0, 0);
    EXPECT_TRUE(catcher.texts().empty()) << catcher.texts()[0];
    EXPECT_FALSE(levelTexels(texVideo->name) == video) << "no clip picture reached the video texture";
}
