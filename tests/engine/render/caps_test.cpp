// Extension matching, the order and texts of the capability refusals, the multisampling switch,
// the entry points, and the real check on Mesa.
#include "render/caps.h"

#include "app/window.h"
#include "host/startup.h"
#include "render/render_state.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/support/message_catcher.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Texts = std::vector<std::string>;

// Names each extension that the checks below ask for, so a test passing it can still be refused
// for the number of units or lose multisampling to the platform argument, but not for a missing
// name.
static const char *const FULL_LIST = "GL_ARB_multitexture GL_ARB_texture_env_combine GL_ARB_texture_cube_map "
                                     "GL_ARB_depth_texture GL_ARB_shadow GL_ARB_multisample";

// Sets FUCK_VORT for its lifetime so fatal messages return and can be counted.
struct Override {
    // The last argument makes setenv overwrite a value that is already there. Without an Override
    // the first fatal message ends the process, and a test expecting several texts would see just
    // one.
    Override() { setenv("FUCK_VORT", "1", 1); }
    // The variable is removed, not put back to an earlier value, so two Overrides must not
    // overlap: the inner one would end the effect of the outer one.
    ~Override() { unsetenv("FUCK_VORT"); }
};

TEST(Extensions, MatchWholeTokensOnly)
{
    // The first hit for GL_A is the start of GL_ARB_shadow_ambient, so a search has to go on after
    // a hit that is not a whole token. GL_ARB_shadow occurs just as the front of a longer name,
    // and GL_LAST has no space after it.
    const char *list = "GL_ARB_shadow_ambient GL_A GL_ARB_texture_env GL_ARB_texture_env_combine GL_LAST";
    // The names with 0 fail in different ways: GL_ARB_shadow and GL_LAS are cut short at the end,
    // "ambient" starts inside a token, GL_LAST_ONE runs past the list, and the name holding a
    // space is refused although that very text stands in the list.
    const struct {
        const char *name;
        int expected;
    } cases[] = {
        {"GL_ARB_shadow_ambient", 1}, {"GL_ARB_shadow", 0},     {"GL_A", 1},
        {"GL_ARB_texture_env", 1},    {"GL_ARB_texture_env_combine", 1},
        {"GL_ARB_texture_env_comb", 0}, {"GL_LAST", 1},       {"GL_LAS", 0},
        {"GL_LAST_ONE", 0},           {"ambient", 0},          {"GL_A GL_ARB_texture_env", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vortExtensionListHas(list, c.name), c.expected) << c.name;
}

TEST(Extensions, NullOrEmptyIsNo)
{
    EXPECT_EQ(vortExtensionListHas(nullptr, "GL_ARB_shadow"), 0);
    EXPECT_EQ(vortExtensionListHas("", "GL_ARB_shadow"), 0);
    EXPECT_EQ(vortExtensionListHas("GL_ARB_shadow", nullptr), 0);
    // A trailing space is a normal end of list and must not hide the token before it.
    EXPECT_EQ(vortExtensionListHas("GL_ARB_shadow ", "GL_ARB_shadow"), 1);
}

TEST(Extensions, LastTokenEndsAtTheTerminator)
{
    // The list is cut out of a longer buffer: what follows the terminator must not be read.
    char buffer[] = "GL_X GL_ARB_shadow\0_ambient";
    EXPECT_EQ(vortExtensionListHas(buffer, "GL_ARB_shadow"), 1);
    EXPECT_EQ(vortExtensionListHas(buffer, "GL_ARB_shadow_ambient"), 0);
}

TEST(CapsCheck, AFullAdapterPassesSilentlyAndHasCubeMaps)
{
    MessageCatcher catcher;
    // Starting from 0 shows that the check itself stored the 1 expected below. There is no
    // Override here, so an unexpected refusal would end the test process instead of being counted.
    vortHasCubeMap = 0;
    vortCheckRequiredExtensions(FULL_LIST, 4);
    EXPECT_TRUE(catcher.texts().empty());
    EXPECT_EQ(vortHasCubeMap, 1);
}

TEST(CapsCheck, ThreeUnitsAreRefusedWithTheNumbers)
{
    MessageCatcher catcher;
    Override override;
    // Three is the largest number that is refused: the test above passes the same list with 4 in
    // silence.
    vortCheckRequiredExtensions(FULL_LIST, 3);
    EXPECT_EQ(catcher.texts(), Texts{"Your display adapter has only 3 multitexturing units, and 4 is needed"});
}

TEST(CapsCheck, EveryRefusalInItsOrder)
{
    MessageCatcher catcher;
    Override override;
    vortHasCubeMap = 0;
    // GL_ARB_shadow_ambient is there to be mistaken for GL_ARB_shadow, which still has to be
    // reported. The two units add the refusal that stands between the combine and cube map texts.
    vortCheckRequiredExtensions("GL_ARB_shadow_ambient GL_ARB_multisample", 2);
    // The comparison is exact in order and spelling, down to the two spaces before
    // GL_ARB_texture_env_combine. A check moved ahead of another breaks this test even if the same
    // texts are shown.
    EXPECT_EQ(catcher.texts(),
              (Texts{"Your display adapter does not support the required extension GL_ARB_multitexture!",
                     "Your display adapter does not support the required extension  GL_ARB_texture_env_combine!",
                     "Your display adapter has only 2 multitexturing units, and 4 is needed",
                     "Required extension GL_ARB_texture_cube_map not supported, see you in another computer.",
                     "Your display adapter does not support GL_ARB_depth_texture",
                     "Your display adapter does not support GL_ARB_shadow"}));
    EXPECT_EQ(vortHasCubeMap, 0);
    for (const CaughtMessage &message : catcher.messages())
        EXPECT_EQ(message.kind, VORT_MESSAGE_ERROR);
}

// Body of the death test below, run in the child process. What it changes in the environment and
// the message sink dies with that process, so nothing is put back.
static void checkWithoutOverride()
{
    // A value inherited from the shell that runs the tests would let the fatal message return, and
    // the child would not exit.
    unsetenv("FUCK_VORT");
    // The death test matches what the child writes to stderr, so the sink has to print there
    // instead of collecting texts in memory.
    vortMessageSink = [](VortMessageKind, const char *text) { fprintf(stderr, "caught: %s\n", text); };
    // Multitexture is present and 8 units are enough, so the combine extension is the first thing
    // missing. The cube map, depth texture and shadow names are missing too, and must not be
    // reported.
    vortCheckRequiredExtensions("GL_ARB_multitexture", 8);
}

TEST(CapsCheckDeathTest, TheFirstRefusalEndsTheProcess)
{
    // The closing $ allows no output after the first refusal, which is what shows that the later
    // checks were not reached.
    EXPECT_EXIT(checkWithoutOverride(), testing::ExitedWithCode(1),
                "caught: Your display adapter does not support the required extension  GL_ARB_texture_env_combine!\n$");
}

TEST(CapsCheck, MultisamplingSwitch)
{
    const char *const noMultisample = "GL_ARB_multitexture GL_ARB_shadow";
    const std::string extensionWarning = "Your display adapter does not support GL_ARB_multisample, FSAA is disabled";
    const std::string platformWarning = "Error fetching address for wglChoosePixelFormatARB";
    // The rows fix two rules. A missing extension is worth a warning just when anti-aliasing was
    // asked for, while a missing platform function is reported even with the switch at 0. Both
    // warnings can appear in one call, so the first one does not end the check.
    const struct {
        int antiAlias;
        const char *extensions;
        int platform;
        int expectedAntiAlias;
        Texts expectedTexts;
    } cases[] = {
        {0, noMultisample, 1, 0, {}},
        {0, FULL_LIST, 1, 0, {}},
        {1, FULL_LIST, 1, 1, {}},
        {1, noMultisample, 1, 0, {extensionWarning}},
        {1, FULL_LIST, 0, 0, {platformWarning}},
        {1, noMultisample, 0, 0, {extensionWarning, platformWarning}},
        {0, FULL_LIST, 0, 0, {platformWarning}},
    };
    int saved = vortAntiAlias;
    for (const auto &c : cases) {
        // A new catcher for each row keeps the warnings of one row out of the next. No Override is
        // needed, as warnings return by themselves.
        MessageCatcher catcher;
        // The switch is written through vortDisplay and read back as vortAntiAlias. It has to be
        // set again for each row because the check may have cleared it.
        vortDisplay.antiAlias = c.antiAlias;
        vortCheckMultisample(c.extensions, c.platform);
        EXPECT_EQ(vortAntiAlias, c.expectedAntiAlias) << c.antiAlias << " " << c.extensions << " " << c.platform;
        EXPECT_EQ(catcher.texts(), c.expectedTexts) << c.antiAlias << " " << c.extensions << " " << c.platform;
        for (const CaughtMessage &message : catcher.messages())
            EXPECT_EQ(message.kind, VORT_MESSAGE_WARNING);
    }
    vortDisplay.antiAlias = saved;
}

// A loader that knows nothing of the names in `missing`.
static std::vector<std::string> missing;
// A loader receives nothing but the name, so the list it consults sits at file scope. The list
// outlives a test, so it must be assigned before this loader is installed and the entry points are
// fetched. Names not in it get their real address.
static void *partialLoader(const char *name)
{
    for (const std::string &m : missing)
        if (m == name)
            return nullptr;
    return vortWindowProcAddress(name);
}

// Swaps the entry-point loader for a partial one and fetches the real ones back afterwards.
class MissingEntryPoints : public RenderGL {
protected:
    // The real loader has to be back before the two fetches, which would otherwise look names up
    // through partialLoader again. Both are needed, since the tests replace entry points through
    // either of them. The base class comes last, so its glGetError check also covers the fetching.
    void TearDown() override
    {
        vortGetProcAddress = vortWindowProcAddress;
        vortFetchEntryPoints();
        vortInitGlsl();
        RenderGL::TearDown();
    }
};

TEST_F(MissingEntryPoints, AreRefusedAndNeverCalledThroughNull)
{
    MessageCatcher catcher;
    Override override;
    // The two names belong to different groups of functions, so two refusals are expected, one for
    // each group.
    missing = {"glTexImage3D", "glActiveTextureARB"};
    vortGetProcAddress = partialLoader;
    vortFetchEntryPoints();
    EXPECT_EQ(catcher.texts(),
              (Texts{"wglGetProcAddress error on basic opengl 1.2 functions - what the fuck is wrong with your "
                     "drivers? I need 3d textures!",
                     "wglGetProcAddress error on multitexture!"}));
    // The skipped selector leaves the active unit alone instead of crashing.
    ASSERT_NE(vortgl::glActiveTextureARB, nullptr);
    vortgl::glActiveTextureARB(GL_TEXTURE2_ARB);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    EXPECT_EQ(active, GL_TEXTURE0_ARB);
    ASSERT_NE(vortgl::glTexImage3D, nullptr);
    // Returning from this call is the test: a null pointer here would crash. A GL error would show
    // up in TearDown.
    vortgl::glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, 1, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

TEST_F(MissingEntryPoints, GlslNeedsTheLinker)
{
    MessageCatcher catcher;
    Override override;
    // Two functions are missing but one text is expected: the missing glCreateProgramObjectARB is
    // not reported on its own.
    missing = {"glLinkProgramARB", "glCreateProgramObjectARB"};
    vortGetProcAddress = partialLoader;
    vortInitGlsl();
    EXPECT_EQ(catcher.texts(), Texts{"Your hardware doesn't support GLSL"});
    ASSERT_NE(vortgl::glCreateProgramObjectARB, nullptr);
    // The replacement returns 0, which is no program object, so a caller can tell that nothing was
    // created.
    EXPECT_EQ(vortgl::glCreateProgramObjectARB(), 0u);
    ASSERT_NE(vortgl::glLinkProgramARB, nullptr);
    // The real function raises a GL error for program 0, so the error check in TearDown also shows
    // that the call went nowhere.
    vortgl::glLinkProgramARB(0);
}

TEST_F(MissingEntryPoints, OnlyTheLinkerIsRequiredForGlsl)
{
    MessageCatcher catcher;
    // No Override is set, so a refusal over this name would end the process. With the linker
    // present the missing function is passed over in silence.
    missing = {"glUniform1fARB"};
    vortGetProcAddress = partialLoader;
    vortInitGlsl();
    EXPECT_TRUE(catcher.texts().empty());
    ASSERT_NE(vortgl::glUniform1fARB, nullptr);
    // With no program in use the real glUniform1fARB raises a GL error, which TearDown would
    // report. The replacement must take the call and leave no trace.
    vortgl::glUniform1fARB(0, 1.0f);
}

// The whole check on Mesa with the anti-alias switch on, in a process of its own so that the
// final window is made here: Mesa offers multisampling, so the switch stays on, silently, and
// the full reset turns multisampling back on.
static void checkCapsWithAntiAlias()
{
    // Any message would be printed ahead of the title line and so break the ^ anchor of the
    // expected pattern. That is how the silence of the check is tested.
    vortMessageSink = [](VortMessageKind, const char *text) { fprintf(stderr, "caught: %s\n", text); };
    openTestContext(256, 256, 1);
    // Switched off by hand first, so that the 1 printed below can come just from vortResetState.
    glDisable(GL_MULTISAMPLE);
    vortResetState(nullptr);
    fprintf(stderr, "title: %s, anti-alias %d, multisample %d\n", SDL_GetWindowTitle(SDL_GL_GetCurrentWindow()),
            vortAntiAlias, glIsEnabled(GL_MULTISAMPLE));
    // The child has to leave with the expected code 0 by itself: a death test statement that
    // returns counts as a failure.
    exit(0);
}

TEST(CapsCheckDeathTest, MultisampledFinalWindowIsTitledSo)
{
    // This style starts the test program afresh for the child instead of just forking it, so a
    // window and context opened by earlier tests are not carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(checkCapsWithAntiAlias(), testing::ExitedWithCode(0),
                "^title: VORT \\(FSAA\\), anti-alias 1, multisample 1\n$");
}

TEST_F(RenderGL, MesaPassesTheWholeCheck)
{
    // The fixture's context went through vortCheckCaps and vortCheckFramebuffer.
    EXPECT_EQ(vortHasCubeMap, 1);
    EXPECT_EQ(vortHasExtension("GL_ARB_shadow"), 1);
    // One letter short of a name that is present: the lookup in the real list matches whole tokens
    // too.
    EXPECT_EQ(vortHasExtension("GL_ARB_shado"), 0);
    EXPECT_NE(vortgl::glMultiTexCoord2fARB, nullptr);
    EXPECT_NE(vortgl::glClientActiveTextureARB, nullptr);
    // Unit 3 is the last of the four units the check demands. Unit 0 is selected again below,
    // because the context is shared and other tests expect to start there.
    vortgl::glActiveTextureARB(GL_TEXTURE3_ARB);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    EXPECT_EQ(active, GL_TEXTURE3_ARB);
    vortgl::glActiveTextureARB(GL_TEXTURE0_ARB);

    MessageCatcher catcher;
    // Both checks already ran when the context was made. Running them again with a catcher in
    // place shows that they pass without a word.
    vortCheckFramebuffer();
    vortInitGlsl();
    EXPECT_TRUE(catcher.texts().empty());
    GLhandleARB program = vortgl::glCreateProgramObjectARB();
    EXPECT_NE(program, 0u);
}

TEST_F(RenderGL, DisplayModesBeyondTheAdapterAreRefused)
{
    GLint maxTexture = 0, maxViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    // The first row needs this: 3840 and 2160 both round up to 4096 as powers of two, so a smaller
    // texture limit would refuse a mode that is expected to pass.
    ASSERT_GE(maxTexture, 4096);
    // A width equal to the viewport limit is still allowed, so the second row is refused just when
    // its rounded-up texture is too large. One pixel more is refused in any case. The fourth row
    // has a letterbox of 0.75, yet the full window height is what counts: with a limit of 16384,
    // the picture of a 16385 high window would be about 12288 high and fit.
    const struct {
        int w, h;
        float letterbox;
        bool refused;
    } cases[] = {
        {3840, 2160, 1.0f, false},
        {maxViewport[0], 64, 1.0f, vortNextPow2(maxViewport[0]) > maxTexture},
        {maxViewport[0] + 1, 64, 1.0f, true},
        {64, maxViewport[1] + 1, 0.75f, true},
        {20000, 20000, 1.0f, true},
    };
    // Read through the vortScreen names and put back through the vortDisplay fields at the end.
    // The texture sizes are saved as well, because the loop recomputes them.
    int saved[4] = {vortScreenWidth, vortScreenHeight, vortScreenTexWidth, vortScreenTexHeight};
    float savedLetterbox = vortLetterbox;
    Override override;
    for (const auto &c : cases) {
        MessageCatcher catcher;
        vortDisplay.width = c.w;
        vortDisplay.height = c.h;
        vortDisplay.letterbox = c.letterbox;
        // Must come before the check, which judges the texture sizes derived here from the mode
        // just set.
        vortSizeScreenTextures();
        vortCheckScreenSize();
        // An assertion that stops the test, because the kind is read from messages()[0] next. The
        // count also shows that a mode too large in both directions gives one message, not two.
        ASSERT_EQ(catcher.messages().size(), c.refused ? 1u : 0u) << c.w << "x" << c.h;
        if (c.refused) {
            EXPECT_EQ(catcher.messages()[0].kind, VORT_MESSAGE_ERROR);
        }
    }
    {
        MessageCatcher catcher;
        vortDisplay.width = vortDisplay.height = 20000;
        vortSizeScreenTextures();
        vortCheckScreenSize();
        char expected[200];
        // The limits come from the running adapter, so the text is built here. The texture limit
        // is a single number and stands for both directions.
        snprintf(expected, sizeof expected,
                 "The display mode 20000x20000 is too large for your display adapter: it draws at most %ix%i "
                 "pixels and textures of %ix%i texels",
                 maxViewport[0], maxViewport[1], maxTexture, maxTexture);
        EXPECT_EQ(catcher.texts(), Texts{expected});
    }
    vortDisplay.width = saved[0];
    vortDisplay.height = saved[1];
    vortDisplay.texWidth = saved[2];
    vortDisplay.texHeight = saved[3];
    vortDisplay.letterbox = savedLetterbox;
}
