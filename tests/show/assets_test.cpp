// The asset list against the stand-in media: every slot filled in the show's order with 46
// loading-bar steps, and a missing picture stopping the load with its message.
#include "show/assets.h"

#include "app/errors.h"
#include "host/startup.h"
#include "render/render_state.h"
#include "render/screen_quads.h"
#include "tests/support/gl_context.h"
#include "tests/support/message_catcher.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

static std::vector<unsigned char> level0(const Texture *texture)
{
    std::vector<unsigned char> pixels((size_t)texture->width * texture->height * 4);
    glBindTexture(GL_TEXTURE_2D, texture->name);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

TEST(ShowAssets, EverySlotIsFilledInOrderWithFortySixLoadingSteps)
{
    openTestContext(256, 256);
    vortShowStarted = 0;
    MessageCatcher catcher;
    int before = vortLoadingSteps;
    loadShowAssets();
    EXPECT_EQ(vortLoadingSteps - before, 46);
    EXPECT_TRUE(catcher.texts().empty()) << catcher.texts()[0];

    // The programs and the GL textures are numbered in creation order.
    EXPECT_GT(progHeat, 0);
    EXPECT_GT(progSharpen, progHeat);
    EXPECT_GT(progDepth, progSharpen);
    std::vector<const Texture *> images = {texScreen, &glowChain->levels[0], particleSheet->texture, texSky, texFlare,
                                           texLogo, texTitle, texCredits, texQuote, texVignette, texBlueTile};
    // The last slide holds the video target, made after the pictures.
    for (int k = 0; k < SHOW_SLIDE_COUNT - 1; k++)
        images.push_back(slideTex[k]);
    images.push_back(texNoise);
    for (size_t k = 1; k < images.size(); k++)
        EXPECT_GT(images[k]->name, images[k - 1]->name) << "image " << k;
    EXPECT_GT(texShadowDepth->name, texNoise->name);
    EXPECT_GT(texVideoMip->name, texShadowDepth->name);
    EXPECT_GT(texVideo->name, texVideoMip->name);

    EXPECT_EQ(particleSheet->columns, 8);
    EXPECT_EQ(particleSheet->rows, 8);
    EXPECT_EQ(glowChain->levels[0].width, 256);
    EXPECT_EQ(glowChain->count, 7);
    EXPECT_EQ(texNoise->width, 256);
    EXPECT_EQ(texNoise->height, 256);
    EXPECT_EQ(texShadowDepth->width, 512);
    EXPECT_EQ(texShadowDepth->height, 512);
    for (const Texture *video : {texVideoMip, texVideo}) {
        EXPECT_EQ(video->width, 256);
        EXPECT_EQ(video->height, 128);
    }
    EXPECT_EQ(texVideoMip->flags & VORT_NOMIPMAP, 0u);
    EXPECT_EQ(texVideo->flags & VORT_NOMIPMAP, VORT_NOMIPMAP);
    for (const Mesh *mesh : {meshBox, meshSphere, meshGrid, meshDome})
        EXPECT_NE(mesh, nullptr);
    for (VideoClip *clip : videoClips)
        EXPECT_NE(clip, nullptr);
    // The last slide is the live video from loading on; the others are pictures of their own.
    EXPECT_EQ(slideTex[16], texVideo);
    EXPECT_NE(level0(slideTex[14]), level0(slideTex[15]));
}

// A run-time folder like the build's, with the shader sources and every medium but the missing
// ones; returns its path.
static std::string folderWithout(const std::vector<std::string> &missing)
{
    fs::path build = fs::current_path();
    std::string name = "vort-assets-without";
    for (const std::string &m : missing)
        name += "-" + m;
    fs::path root = fs::temp_directory_path() / name;
    fs::remove_all(root);
    fs::create_directories(root / "data");
    fs::create_directory_symlink(build / "glsl", root / "glsl");
    for (const auto &entry : fs::directory_iterator(build / "data")) {
        std::string name = entry.path().filename().string();
        bool skip = false;
        for (const std::string &m : missing)
            skip = skip || name == m;
        if (!skip)
            fs::create_symlink(entry.path(), root / "data" / name);
    }
    return root.string();
}

static void printMessage(VortMessageKind, const char *text)
{
    fprintf(stderr, "message: %s\n", text);
}

// The child of the death test: the missing picture is fatal, and loading stops there, before
// the missing clip further down the list.
static void loadWithMissingMedia(const std::string &folder)
{
    if (chdir(folder.c_str()) != 0)
        exit(2);
    openTestContext(256, 256);
    vortMessageSink = printMessage;
    vortFatalStatus = 3;
    loadShowAssets();
    exit(0);
}

TEST(ShowAssetsDeathTest, AMissingPictureStopsTheLoadWithItsMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string folder = folderWithout({"flare.jpg", "riot_20fps_256x128.mpg"});
    EXPECT_EXIT(loadWithMissingMedia(folder), testing::ExitedWithCode(3),
                "message: error opening file: data/flare.jpg");
    fs::remove_all(folder);
}

TEST(ShowAssets, UnderTheOverrideLoadingGoesOnPastAMissingPicture)
{
    std::string folder = folderWithout({"flare.jpg"});
    std::string home = fs::current_path().string();
    ASSERT_EQ(chdir(folder.c_str()), 0);
    openTestContext(256, 256);
    vortShowStarted = 0;
    setenv("FUCK_VORT", "", 1);
    MessageCatcher catcher;
    int before = vortLoadingSteps;
    loadShowAssets();
    unsetenv("FUCK_VORT");
    ASSERT_EQ(chdir(home.c_str()), 0);
    fs::remove_all(folder);
    EXPECT_EQ(catcher.texts(), std::vector<std::string>{"error opening file: data/flare.jpg"});
    EXPECT_EQ(texFlare, nullptr);
    // Everything after it is still made, one step each.
    EXPECT_EQ(vortLoadingSteps - before, 45);
    EXPECT_NE(texLogo, nullptr);
    EXPECT_NE(videoClips[11], nullptr);
}
