// Window layer: display-change names, the virtual display, a final window that cannot be made, the
// window a fatal message finds, and closing the final window.
#include "app/errors.h"
#include "app/window.h"
#include "host/startup.h"
#include "tests/support/gl_context.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(Window, DisplayChangeNames)
{
    struct Case {
        int code;
        const char *name;
    } cases[] = {
        {1, "DISP_CHANGE_RESTART"}, {-4, "DISP_CHANGE_BADFLAGS"}, {-1, "DISP_CHANGE_FAILED"},
        {-2, "DISP_CHANGE_BADMODE"}, {-3, "DISP_CHANGE_NOTUPDATED"}, {0, ""}, {2, ""}, {-5, ""}, {-1000, ""},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(vortDisplayChangeName(c.code), c.name) << "code " << c.code;
}

TEST(Window, VirtualDisplayHasOneModeOfItsSize)
{
    vortSetVirtualDisplay(640, 360);
    VortDisplayMode mode;
    ASSERT_TRUE(vortReadDisplayMode(-1, &mode));
    EXPECT_EQ(mode.width, 640);
    EXPECT_EQ(mode.height, 360);
    EXPECT_EQ(mode.bitsPerPixel, 32);
    EXPECT_TRUE(vortReadDisplayMode(0, &mode));
    EXPECT_FALSE(vortReadDisplayMode(1, &mode));
}

TEST(Window, FinalWindowHasAlphaAndDepthAndPresents)
{
    openTestContext(1024, 768);
    int alpha = 0, depth = 0;
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &alpha);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    EXPECT_GE(alpha, 8);
    EXPECT_GE(depth, 16);
    SDL_Window *window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "VORT");
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
}

// A final window that cannot be made (no format has 64 depth bits) after a probe that could.
static void failFinalWindow(int antiAlias)
{
    vortMessageSink = [](VortMessageKind kind, const char *text) {
        fprintf(stderr, "%s: %s\n", kind == VORT_MESSAGE_ERROR ? "error" : "warning", text);
    };
    vortFatalStatus = 3;
    vortSetVirtualDisplay(320, 240);
    if (!vortOpenWindow(0, 16, "VORT", 0, 0, vortWndProc))
        exit(4);
    vortReopenWindow(0, 64, "VORT", 0, 0, vortWndProc, antiAlias);
    exit(0);
}

TEST(WindowDeathTest, AFailedFinalWindowGivesOneFatalMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(failFinalWindow(0), testing::ExitedWithCode(3),
                "^error: Did not find any suitable pixelformats without multisampling, try with FSAA\n$");
    EXPECT_EXIT(failFinalWindow(1), testing::ExitedWithCode(3),
                "^error: Did not find any suitable pixelformats with multisampling, try without FSAA\n$");
}

// With the window layer handed to the errors as the start-up does: a fatal message under the
// override belongs to the open window; one that ends the process comes after the window is gone, so its box never hides behind a full-screen picture.
static void fatalOverAWindow()
{
    vortMessageSink = [](VortMessageKind, const char *text) {
        fprintf(stderr, "%s (%s)\n", text, vortMessageBoxParent() ? "over the window" : "no window");
    };
    vortFatalStatus = 3;
    vortSetErrorWindow({vortCloseWindow, vortMessageBoxParent});
    vortSetWindowedDisplay(320, 240);
    if (!vortOpenWindow(0, 16, "VORT", 0, 0, vortWndProc))
        exit(4);
    setenv("FUCK_VORT", "", 1);
    vortFatal("carried on");
    unsetenv("FUCK_VORT");
    vortFatal("the end");
    exit(0);
}

TEST(WindowDeathTest, TheDisplayIsRestoredBeforeTheLastFatalMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(fatalOverAWindow(), testing::ExitedWithCode(3),
                "^carried on \\(over the window\\)\nthe end \\(no window\\)\n$");
}

// The window knows no key's meaning: a key press goes to the handler it was given, and with none
// it is dropped.
static std::vector<VortKey> handedKeys;
static void recordKey(VortKey key)
{
    handedKeys.push_back(key);
}

TEST(WindowKeys, KeyPressesGoToTheGivenHandlerOnly)
{
    SDL_Event press = {};
    press.type = SDL_KEYDOWN;
    handedKeys.clear();
    vortSetKeyHandler(recordKey);
    const std::vector<SDL_Keycode> codes = {SDLK_ESCAPE, SDLK_PAUSE, SDLK_PAGEUP, SDLK_PAGEDOWN, SDLK_HOME, SDLK_F1, 'a'};
    for (SDL_Keycode code : codes) {
        press.key.keysym.sym = code;
        vortWndProc(&press);
    }
    SDL_Event release = press;
    release.type = SDL_KEYUP;
    vortWndProc(&release);
    const std::vector<VortKey> keys = {VORT_KEY_ESCAPE, VORT_KEY_PAUSE, VORT_KEY_PAGE_UP, VORT_KEY_PAGE_DOWN,
                                       VORT_KEY_HOME,   VORT_KEY_F1,    VORT_KEY_OTHER};
    EXPECT_EQ(handedKeys, keys);
    vortSetKeyHandler(nullptr);
    vortWndProc(&press);
    EXPECT_EQ(handedKeys.size(), keys.size());
}

// Runs last in this program: it destroys the shared context.
TEST(WindowZ, ClosingTheFinalWindowPostsQuit)
{
    openTestContext(1024, 768);
    SDL_Window *window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event close = {};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(window);
    vortWndProc(&close);
    SDL_Event next;
    ASSERT_EQ(SDL_PollEvent(&next), 1);
    EXPECT_EQ(next.type, (Uint32)SDL_QUIT);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
}
