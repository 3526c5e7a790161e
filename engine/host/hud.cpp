// The overlay's text (with the picture scale), its frame counter and its drawing over the whole window. Reads the music
// clock and the timer; draws with the render core's text and leaves every GL state it touches as
// it was.
#include "host/hud.h"

#include "app/display.h"
#include "app/run_tree.h"
#include "app/timer.h"
#include "audio/music.h"
#include "render/caps.h"
#include "render/picture_scale.h"
#include "render/render_state.h"
#include "render/text.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdio>
#include <deque>

// Draws a small text panel over a finished frame. vortDrawHud counts the frame whether or not the
// overlay shows, then draws between vortBeginOverlay and vortEndOverlay, which must be paired
// because they push and pop GL stacks. vortHudText builds one string with line breaks, and
// drawPanel walks it twice, first to size the panel and then to draw it. The frame times and the
// font are kept in file statics from frame to frame.
int vortHudOn = 0;

#ifndef VORT_OVERLAY_FONT
#define VORT_OVERLAY_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
#endif

const char *const vortOverlayFont = VORT_OVERLAY_FONT;
constexpr unsigned HUD_RATE_WINDOW_MS = 1000;

static std::deque<unsigned> frameTimes;
static VortFont *hudFont = nullptr;
static bool fontTried = false;

std::string vortHudText(float position, bool frozen, int framesPerSecond, float scale, float loopStart,
                        float loopEnd)
{
    // Rounding down keeps the beat from going negative: position 2.53125 gives pattern 2, beat
    // 08.50.
    int pattern = (int)std::floor(position);
    float beat = (position - pattern) * 16.0f;
    char text[256];
    int n = snprintf(text, sizeof text, "pattern %d  beat %05.2f  (%.4f)\n%d fps  scale %.2f  %s", pattern, beat,
                     position, framesPerSecond, scale, frozen ? "frozen" : "live");
    if (loopEnd != 0.0f)
        snprintf(text + n, sizeof text - n, "\nloop %.3f : %.3f", loopStart, loopEnd);
    return text;
}

int vortHudCountFrame()
{
    unsigned now = vortTicks();
    frameTimes.push_back(now);
    // The unsigned difference stays right when the tick count wraps. At 5000 ms a frame from 4000
    // is dropped and one from 4001 kept; the entry just pushed has age 0, so the queue never runs
    // empty here.
    while (now - frameTimes.front() >= HUD_RATE_WINDOW_MS)
        frameTimes.pop_front();
    return (int)frameTimes.size();
}

// Text size follows the window: legible on a small window, still small on a large one.
static int hudPixelHeight()
{
    int size = vortScreenHeight / 40;
    return size < 12 ? 12 : size;
}

// A dark panel behind the lines, then the lines in white.
static void drawPanel(const std::string &text)
{
    int line = vortFontLineHeight(hudFont), margin = line / 2;
    int width = 0, lines = 0;
    // The test is <= so that an empty last line still counts; after the last line, start is size +
    // 1 and the loop ends.
    for (size_t start = 0; start <= text.size(); lines++) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        int w = vortTextWidth(hudFont, text.substr(start, end - start).c_str());
        width = w > width ? w : width;
        start = end + 1;
    }
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 0.0f, 0.6f);
    glRectf(0.0f, 0.0f, (float)(width + 2 * margin), (float)(lines * line + 2 * margin));
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    size_t start = 0;
    for (int i = 0; i < lines; i++) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        vortDrawText(hudFont, text.substr(start, end - start).c_str(), (float)margin, (float)(margin + i * line));
        start = end + 1;
    }
}

void vortBeginOverlay(int *activeUnit)
{
    // Read before vortDisableTextures, which may select another unit.
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, activeUnit);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    vortDisableTextures();
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Bottom and top are swapped so that y grows downwards from the top-left corner.
    glOrtho(0.0, vortScreenWidth, vortScreenHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, vortScreenWidth, vortScreenHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void vortEndOverlay(int activeUnit)
{
    // The matrices are popped before glPopAttrib: each texture unit has its own texture matrix
    // stack, and restoring the attributes first could bring back another unit and pop the wrong
    // one.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glPopAttrib();
    vortgl::glActiveTextureARB(activeUnit);
}

void vortDrawHud(float position)
{
    int framesPerSecond = vortHudCountFrame();
    if (!vortHudOn)
        return;
    bool frozen = vortFreezeTime != 0.0f;
    int activeUnit;
    vortBeginOverlay(&activeUnit);
    if (!fontTried) {
        // Set before loading, so a font that fails to load is not tried again every frame. The
        // text size is likewise fixed by the window height at this first use.
        fontTried = true;
        hudFont = vortLoadFont(vortProgramFile(vortOverlayFont).c_str(), hudPixelHeight());
    }
    if (hudFont)
        drawPanel(vortHudText(position, frozen, framesPerSecond, vortPictureScale, vortMusicLoopStart,
                              vortMusicLoopEnd));
    vortEndOverlay(activeUnit);
}
