// Entry point of every test program: GL on SDL's offscreen driver and sound on the dummy driver,
// unless the caller chose otherwise, so tests need neither a display nor a sound card.
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
