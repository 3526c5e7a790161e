// Frame readback one frame behind: every frame reaches the receiver once, with its own pixels and
// tag, in order, with pixel-buffer objects and without them.
#include "render/caps.h"
#include "tests/support/gl_context.h"
#include "programs/vort-capture/readback.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

struct Received {
    std::string tag;
    int red, topGreen;  // red of the bottom-left pixel, green of the top-right one
};

static void *noEntryPoints(const char *)
{
    return nullptr;
}

// Frame k: red k * 20 over the whole buffer, and the top-right pixel green, so a frame read upside
// down or from another frame shows.
static void drawFrame(int k, int w, int h)
{
    glDisable(GL_SCISSOR_TEST);
    glClearColor(k * 20 / 255.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(w - 1, h - 1, 1, 1);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

TEST(Readback, EveryFrameOnceInOrderWithItsOwnPixels)
{
    openTestContext(64, 48);
    const int w = 64, h = 48;
    for (bool buffered : {true, false}) {
        SCOPED_TRACE(buffered ? "pixel-buffer objects" : "plain reads");
        void *(*loader)(const char *) = vortGetProcAddress;
        if (!buffered)
            vortGetProcAddress = noEntryPoints;
        std::vector<Received> got;
        Readback readback;
        startReadback(&readback, w, h, [&](const unsigned char *rows, const std::string &tag) {
            const unsigned char *top = rows + ((size_t)(h - 1) * w + (w - 1)) * 4;
            got.push_back(Received{tag, rows[0], top[1]});
            return true;
        });
        vortGetProcAddress = loader;
        EXPECT_EQ(readback.buffered, buffered);
        for (int k = 0; k < 5; k++) {
            drawFrame(k, w, h);
            ASSERT_TRUE(readFrame(&readback, "frame " + std::to_string(k)));
            // One frame behind: frame k is handed over once frame k + 1 has been read.
            EXPECT_EQ(got.size(), (size_t)(buffered ? k : k + 1));
        }
        ASSERT_TRUE(finishReadback(&readback));
        ASSERT_EQ(got.size(), 5u);
        for (int k = 0; k < 5; k++) {
            EXPECT_EQ(got[k].tag, "frame " + std::to_string(k));
            EXPECT_NEAR(got[k].red, k * 20, 1) << k;
            EXPECT_EQ(got[k].topGreen, 255) << k;
        }
    }
}

TEST(Readback, ARefusedFrameIsReported)
{
    openTestContext(64, 48);
    Readback readback;
    startReadback(&readback, 64, 48, [](const unsigned char *, const std::string &) { return false; });
    drawFrame(1, 64, 48);
    readFrame(&readback, "a");
    drawFrame(2, 64, 48);
    EXPECT_FALSE(readFrame(&readback, "b") && finishReadback(&readback));
}
