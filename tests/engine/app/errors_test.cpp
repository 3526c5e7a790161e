// The error helpers: their text, the 8000-byte cut, the FUCK_VORT override and the fatal exit.
#include "app/errors.h"
#include "tests/support/message_catcher.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

TEST(Errors, FormattedTextsReachTheSinkWithTheirKind)
{
    MessageCatcher catcher;
    vortWarnf("error opening file: %s", "data/x.jpg");
    vortWarn("plain");
    setenv("FUCK_VORT", "", 1);
    vortFatalf("Your display adapter has only %i multitexturing units, and %i is needed", 3, 4);
    unsetenv("FUCK_VORT");
    ASSERT_EQ(catcher.messages().size(), 3u);
    EXPECT_EQ(catcher.messages()[0].text, "error opening file: data/x.jpg");
    EXPECT_EQ(catcher.messages()[0].kind, VORT_MESSAGE_WARNING);
    EXPECT_EQ(catcher.messages()[1].text, "plain");
    EXPECT_EQ(catcher.messages()[2].text, "Your display adapter has only 3 multitexturing units, and 4 is needed");
    EXPECT_EQ(catcher.messages()[2].kind, VORT_MESSAGE_ERROR);
}

TEST(Errors, LongMessagesAreCutToTheBuffer)
{
    MessageCatcher catcher;
    std::string huge(20000, 'x');
    vortWarnf("%s!", huge.c_str());
    ASSERT_EQ(catcher.messages().size(), 1u);
    EXPECT_EQ(catcher.messages()[0].text, std::string(VORT_MESSAGE_BUFFER - 1, 'x'));
}

TEST(Errors, OverrideReturnsFromFatalEvenWhenEmpty)
{
    MessageCatcher catcher;
    setenv("FUCK_VORT", "", 1);
    vortFatal("window init failed");
    unsetenv("FUCK_VORT");
    EXPECT_EQ(catcher.texts(), std::vector<std::string>{"window init failed"});
}

// A fatal error inside the run returns and fails the run, and only that run: the outer one of a
// nest fails with its inner one, a clean run after them passes, and fatal errors end the process
// again once the runs are over (the death test below).
TEST(Errors, FatalInsideARunReturnsAndFailsIt)
{
    MessageCatcher catcher;
    unsetenv("FUCK_VORT");
    bool inner = true;
    bool outer = vortWithoutFatal([&] {
        EXPECT_TRUE(vortFatalReturns());
        inner = vortWithoutFatal([] { vortFatal("broken shader"); });
    });
    EXPECT_FALSE(inner);
    EXPECT_FALSE(outer);
    EXPECT_TRUE(vortWithoutFatal([] { vortWarn("only a warning"); }));
    EXPECT_FALSE(vortFatalReturns());
    EXPECT_EQ(catcher.texts(), (std::vector<std::string>{"broken shader", "only a warning"}));
}

static void fatalWithoutOverride()
{
    unsetenv("FUCK_VORT");
    vortMessageSink = [](VortMessageKind, const char *text) { fprintf(stderr, "caught: %s\n", text); };
    vortFatal("Error occured while creating a window!");
}

TEST(ErrorsDeathTest, FatalEndsTheProcessWithStatusOne)
{
    EXPECT_EXIT(fatalWithoutOverride(), testing::ExitedWithCode(1), "caught: Error occured while creating a window!");
}

TEST(ErrorsDeathTest, FatalStatusIsConfigurable)
{
    EXPECT_EXIT((vortFatalStatus = 3, fatalWithoutOverride()), testing::ExitedWithCode(3), "caught");
}
