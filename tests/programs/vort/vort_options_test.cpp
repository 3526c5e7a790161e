// vort's command line: accepted forms and the values they give, refused forms and their messages,
// and the display spellings shared with vort-capture.
#include "host/mode_options.h"
#include "programs/vort/options.h"
#include "tests/support/option_table_check.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Parses a command line given as words after the program name.
static bool parse(std::vector<std::string> words, VortOptions *options, std::string *error)
{
    // The parser gets the same shape as main's arguments, with the program name in slot 0. There
    // is no closing null pointer after the last word, so the count passed with the array is its
    // only end.
    std::vector<char *> argv{(char *)"vort"};
    // The loop must take references: the pointers go into the strings of the by-value parameter,
    // which live until this function returns. A copy per round would leave them dangling.
    for (std::string &w : words)
        argv.push_back(&w[0]);
    return vortParseOptions((int)argv.size(), argv.data(), options, error);
}

TEST(Options, NoOptionsMeanTheShowAsAlways)
{
    VortOptions options;
    std::string error;
    ASSERT_TRUE(parse({}, &options, &error));
    // The flags are joined into one check, so a failure tells that some default is on but not
    // which one.
    EXPECT_FALSE(options.windowed || options.fromGiven || options.loop || options.watch || options.hud ||
                 options.help || options.antiAlias);
}

TEST(Options, AcceptedFormsGiveTheirValues)
{
    VortOptions o;
    std::string error;
    // The start position 12 equals the loop's A, which is accepted because the range includes its
    // start.
    ASSERT_TRUE(parse({"--windowed", "800x600", "--from", "12", "--loop", "12:12.5", "--watch", "--hud"}, &o, &error))
        << error;
    EXPECT_TRUE(o.windowed);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.aspect, 2);  // 16:9 unless asked
    EXPECT_FALSE(o.antiAlias);
    EXPECT_TRUE(o.fromGiven);
    EXPECT_EQ(o.from, 12.0);
    EXPECT_TRUE(o.loop);
    EXPECT_EQ(o.loopStart, 12.0);
    EXPECT_EQ(o.loopEnd, 12.5);
    EXPECT_TRUE(o.watch && o.hud);

    VortOptions w;
    // Here --aspect and --antialias come before the --windowed they depend on, so the parser can't
    // refuse them until it has seen every word. The size is 16:9 while the aspect asked for is
    // 4:3: the option decides, not the sides.
    ASSERT_TRUE(parse({"--aspect", "4:3", "--antialias", "--windowed", "1920x1080"}, &w, &error)) << error;
    EXPECT_EQ(w.aspect, 0);
    EXPECT_TRUE(w.antiAlias);
    EXPECT_EQ(w.width, 1920);

    VortOptions h;
    ASSERT_TRUE(parse({"--help"}, &h, &error));
    EXPECT_TRUE(h.help);
    VortOptions l;
    // A loop may start at 0. The end, 0.25, is exact in binary, so plain equality is enough here,
    // as it is for 12.5 above.
    ASSERT_TRUE(parse({"--loop", "0:0.25"}, &l, &error)) << error;
    EXPECT_EQ(l.loopEnd, 0.25);

    VortOptions f;
    // Both folders have to exist for the parse to succeed, and the text is kept as typed: "." is
    // not turned into a full path.
    ASSERT_TRUE(parse({"--data", "/tmp", "--glsl", "."}, &f, &error)) << error;
    EXPECT_EQ(f.dataFolder, "/tmp");
    EXPECT_EQ(f.glslFolder, ".");
}

TEST(Options, RefusedFormsSayWhy)
{
    // Each row has one command line and the exact message it must give. The last two rows mark the
    // edges of a loop 12:12.5: 11 and 12.5 are refused, while 12 passes in the test above, so a
    // start may equal A but not B.
    struct Case {
        std::vector<std::string> words;
        const char *message;
    } cases[] = {
        {{"--loop", "12.5:12"}, "--loop 12.5:12: the end must come after the start"},
        {{"--loop", "12:12"}, "--loop 12:12: the end must come after the start"},
        {{"--loop", "12"}, "--loop needs A:B in patterns, not 12"},
        {{"--loop", "-1:2"}, "--loop needs A:B in patterns, not -1:2"},
        {{"--loop", "1:2:3"}, "--loop needs A:B in patterns, not 1:2:3"},
        {{"--windowed", "800"}, "--windowed needs WxH with sides from 16 to 65536, not 800"},
        {{"--windowed", "8x600"}, "--windowed needs WxH with sides from 16 to 65536, not 8x600"},
        {{"--windowed", "800x600x2"}, "--windowed needs WxH with sides from 16 to 65536, not 800x600x2"},
        {{"--windowed", "70000x600"}, "--windowed needs WxH with sides from 16 to 65536, not 70000x600"},
        {{"--windowed", "800x600", "--aspect", "5:4"}, "--aspect is 4:3, 16:10 or 16:9, not 5:4"},
        {{"--from", "-2"}, "--from needs a position in patterns, not -2"},
        {{"--from", "twelve"}, "--from needs a position in patterns, not twelve"},
        {{"--from"}, "missing value for --from"},
        {{"--data", "/no/such/folder"}, "--data /no/such/folder: no such folder"},
        {{"--glsl", "/etc/hostname"}, "--glsl /etc/hostname: not a folder"},
        {{"--glsl"}, "missing value for --glsl"},
        {{"--fullscreen"}, "unknown option --fullscreen"},
        {{"show.cfg"}, "unknown option show.cfg"},
        {{"--antialias"}, "--aspect and --antialias go with --windowed; without it the setup dialog chooses"},
        {{"--aspect", "4:3"}, "--aspect and --antialias go with --windowed; without it the setup dialog chooses"},
        {{"--from", "11", "--loop", "12:12.5"}, "--from 11 lies outside the loop 12:12.5"},
        {{"--from", "12.5", "--loop", "12:12.5"}, "--from 12.5 lies outside the loop 12:12.5"},
    };
    for (const Case &c : cases) {
        // Options and error text are new for each row, so a message left by one row can't satisfy
        // the next.
        VortOptions options;
        std::string error;
        EXPECT_FALSE(parse(c.words, &options, &error)) << c.message;
        EXPECT_EQ(error, c.message);
    }
}

TEST(Options, DisplaySpellingsAreTheCaptureOnes)
{
    int w = 0, h = 0;
    // Both limits are themselves allowed: 16 is the smallest side and 65536 the largest.
    EXPECT_TRUE(vortParseModeText("16x65536", &w, &h));
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 65536);
    EXPECT_FALSE(vortParseModeText("800 x 600", &w, &h));
    // The result is an index that vortAspectValue turns into a ratio, so 16:10 gives 1 and then
    // 1.6. The name must match exactly: one trailing space already gives -1, the answer for an
    // unknown name.
    EXPECT_EQ(vortParseAspectName("16:10"), 1);
    EXPECT_EQ(vortParseAspectName("16:9 "), -1);
    EXPECT_FLOAT_EQ(vortAspectValue(0), 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(vortAspectValue(1), 1.6f);
    EXPECT_FLOAT_EQ(vortAspectValue(2), 16.0f / 9.0f);
}

// Every row of the table parses, has its one line in the usage text and is in the manual page.
TEST(Options, TableUsageAndManualAgree)
{
    // The manual's path is joined from adjacent string literals, so VORT_MANUAL_DIR must be
    // defined as a quoted string.
    expectOptionTableRoundTrip(vortOptionTable, vortUsage(), VORT_MANUAL_DIR "/vort.1");
}
