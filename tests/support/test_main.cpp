// Entry point of every test program: GL on SDL's offscreen driver and sound on the dummy driver,
// unless the caller chose otherwise, so tests need neither a display nor a sound card, and never
// use one.
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // No test waits on a message box: without a display SDL cannot show one, and every message the
    // default sink gets goes to standard error alone.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
