// The gentle limiter: the finished picture read back, measured, and where it would flash too
// often replaced by a mix with the previous output, drawn back pixel for pixel. The limiter keeps
// its own analyser of what it has shown, so the budget holds at any frame rate.
#include "flashes/flash_limiter.h"

#include "render/caps.h"
#include "render/render_state.h"
#include "render/view.h"

#include <GL/gl.h>
#include <cstdlib>


// Halving steps of the search for the largest share: the last step is 1/1024 of the change.
static const int SHARE_STEPS = 10;

void vortReadPicture(FlashPixels *pixels)
{
    VortRect rect = vortPictureRect();
    pixels->width = rect.width;
    pixels->height = rect.height;
    pixels->bytes.resize((size_t)rect.width * rect.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_BGRA, GL_UNSIGNED_BYTE, pixels->bytes.data());
}

static bool withinBudget(FlashAnalyser trial, const FlashPicture &picture, double seconds)
{
    return vortFlashCount(vortAnalyseFlashes(&trial, picture, seconds)) <= FLASH_GENTLE_TRANSITIONS;
}

float vortGentleShare(const FlashAnalyser &analyser, const FlashPicture &prev, const FlashPicture &next,
                      double seconds)
{
    if (withinBudget(analyser, next, seconds))
        return 1.0f;
    // No share at all repeats the previous output, which the analyser has taken already.
    FlashPicture mix;
    float low = 0.0f, high = 1.0f;
    for (int step = 0; step < SHARE_STEPS; step++) {
        float share = 0.5f * (low + high);
        vortMixFlashPictures(prev, next, share, &mix);
        if (withinBudget(analyser, mix, seconds))
            low = share;
        else
            high = share;
    }
    return low;
}

void vortMixPixels(const unsigned char *prev, const unsigned char *next, float share, size_t count,
                   unsigned char *out)
{
    for (size_t k = 0; k < count * 4; k += 4) {
        for (int c = 0; c < 3; c++) {
            float a = vortLinearLevel(prev[k + c]), b = vortLinearLevel(next[k + c]);
            out[k + c] = (unsigned char)vortSrgbLevel(a + share * (b - a));
        }
        out[k + 3] = next[k + 3];
    }
}

// Writes BGRA rows over the picture as they are: no blending, texturing or fog on the way (the
// frame's passes leave no GLSL program bound).
static void drawPicture(const FlashPixels &pixels)
{
    vortPushState();
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    for (int unit = 3; unit >= 0; unit--) {
        vortgl::glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_CUBE_MAP_ARB);
    }
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    vortOrtho(0);
    glPixelZoom(1.0f, 1.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glRasterPos2f(-1.0f, -1.0f);
    glDrawPixels(pixels.width, pixels.height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.bytes.data());
    glPopAttrib();
    vortPopState();
}

// The gentle limiter's record: whether it is on, and what it has shown: the last output's pixels
// and small copy, and its analyser. Written here only.
struct Limiter {
    int gentle;
    FlashAnalyser analyser;
    FlashPixels shown;
    FlashPicture shownPicture;
    FlashPixels frame;
    FlashPicture framePicture;
};
static Limiter limiter;

const int &vortGentle = limiter.gentle;

void vortChooseGentle(bool asked)
{
    limiter.gentle = asked || getenv("VORT_GENTLE");
}

void vortLimitFlashes(double seconds)
{
    Limiter &l = limiter;
    vortReadPicture(&l.frame);
    vortMakeFlashPicture(l.frame.bytes.data(), l.frame.width, l.frame.height, l.frame.width * 4, FLASH_BGRA,
                         &l.framePicture);
    bool comparable = l.analyser.started && seconds >= l.analyser.lastSeconds && l.shown.width == l.frame.width &&
                      l.shown.height == l.frame.height;
    if (!comparable)
        l.analyser = FlashAnalyser();
    float share = comparable ? vortGentleShare(l.analyser, l.shownPicture, l.framePicture, seconds) : 1.0f;
    if (share < 1.0f) {
        vortMixPixels(l.shown.bytes.data(), l.frame.bytes.data(), share, l.frame.bytes.size() / 4,
                      l.frame.bytes.data());
        vortMakeFlashPicture(l.frame.bytes.data(), l.frame.width, l.frame.height, l.frame.width * 4, FLASH_BGRA,
                             &l.framePicture);
        // The pixels round to whole levels, which the mix of small copies does not see: should
        // that make the transition after all, the previous output is shown again.
        if (!withinBudget(l.analyser, l.framePicture, seconds)) {
            l.frame.bytes = l.shown.bytes;
            l.framePicture = l.shownPicture;
        }
        drawPicture(l.frame);
    }
    vortAnalyseFlashes(&l.analyser, l.framePicture, seconds);
    std::swap(l.shown, l.frame);
    l.shownPicture = l.framePicture;
}
