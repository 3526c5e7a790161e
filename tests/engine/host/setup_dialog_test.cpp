// The setup dialog's procedure without a display: mode filtering and listing on tables of modes,
// Run's results, the numbered checks on templates that lack a control, the logo's painting on
// good and broken bitmaps, and the dialog-unit conversion.
#include "app/display.h"
#include "host/bitmap.h"
#include "host/setup_procedure.h"
#include "host/startup.h"
#include "tests/support/message_catcher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using Texts = std::vector<std::string>;

// The modes the fake display offers, in enumeration order.
static std::vector<VortDisplayMode> offered;

// Handed to vortSetupDialogInit as its source of modes. It returns false for an index outside
// `offered`, leaving *mode untouched, so fill the list before opening a dialog.
static bool readOffered(int index, VortDisplayMode *mode)
{
    if (index < 0 || index >= (int)offered.size())
        return false;
    *mode = offered[index];
    return true;
}

// The rate and the name are fixed, which is why the expected list texts read "Screen: ... 60 Hz".
// A test that needs another rate builds its VortDisplayMode directly.
static VortDisplayMode mode(int width, int height, int bits)
{
    return VortDisplayMode{width, height, bits, 60, "Screen"};
}

// Sets or clears FUCK_VORT for the life of the object.
struct Override {
    // Passing false clears the variable outright, so one inherited from the shell cannot change a
    // test that needs the normal behaviour.
    explicit Override(bool on)
    {
        if (on)
            setenv("FUCK_VORT", "1", 1);
        else
            unsetenv("FUCK_VORT");
    }
    // Unset whichever way the object was built, so the tests that follow start without the
    // override.
    ~Override() { unsetenv("FUCK_VORT"); }
};

// Copies the texts in list order. Ask only for a control that the dialog's template holds, because
// the result is dereferenced without a check.
static Texts itemTexts(VortSetupDialog *dialog, int id)
{
    Texts texts;
    for (const VortListItem &item : vortDialogItem(dialog, id)->items)
        texts.push_back(item.text);
    return texts;
}

// For the mode list these values are indices into `offered`, which differ from list positions as
// soon as a mode is filtered out.
static std::vector<long> itemData(VortSetupDialog *dialog, int id)
{
    std::vector<long> data;
    for (const VortListItem &item : vortDialogItem(dialog, id)->items)
        data.push_back(item.data);
    return data;
}

// The message sink of the death tests: the text on standard error, where EXPECT_EXIT reads it.
static void printMessage(VortMessageKind, const char *text)
{
    // The prefix is part of the patterns the death tests match, so a match shows that the text
    // came through the sink.
    fprintf(stderr, "caught: %s\n", text);
}

// The display settings are globals, so SetUp puts them back before each test. A test then adjusts
// `offered` or the override, calls openDialog, changes the controls and sends a command. Either
// adjustment has to come before openDialog, since that is when the modes are read.
class SetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The plain filter drops index 1 for its 16 bits and index 3 for its size, leaving modes
        // 0, 2 and 4. The gaps let a test tell a list position from a mode index.
        offered = {mode(800, 600, 32), mode(800, 600, 16), mode(1024, 768, 32), mode(1600, 1200, 32),
                   mode(1280, 1024, 32)};
        vortDisplay.fullscreen = 1;
        vortLoop = 0;
        vortDisplay.antiAlias = 0;
        // Neither -1 nor the aspect 1.2 below is something the dialog offers, so finding them
        // after a command proves that nothing was written.
        vortDisplay.mode = -1;
        vortDisplay.aspect = 1.2f;
        vortDisplay.letterbox = 0.75f;
    }
    // A dialog initialised from a template without the control `missing` (0: the full template).
    void openDialog(int missing = 0)
    {
        // A test may open several dialogs on one fixture, so controls left from the last one must
        // go first.
        controls.clear();
        for (int i = 0; i < vortDialogTemplate101.controlCount; i++)
            if (vortDialogTemplate101.controls[i].id != missing)
                controls.push_back(vortDialogTemplate101.controls[i]);
        layout = vortDialogTemplate101;
        // The template copy still points at the full control table until this line. The pointer is
        // taken only after the last push_back, which could have moved the storage. Vector and
        // layout are members, so they last as long as the dialog.
        layout.controls = controls.data();
        layout.controlCount = (int)controls.size();
        vortCreateSetupDialog(&dialog, &layout);
        vortSetupDialogInit(&dialog, readOffered);
    }
    std::vector<VortDialogControl> controls;
    VortDialogTemplate layout;
    VortSetupDialog dialog;
};

// Both size bounds are inclusive, 640 to 1280 by 512 to 1024, and four cases miss a single bound
// by one pixel. The override lifts the size limits but not the demand for 32 bits.
TEST(ModeFilter, BitsAndSizeBoundsAndTheOverride)
{
    struct Case {
        VortDisplayMode mode;
        bool plain, overridden;
    } cases[] = {
        {mode(640, 512, 32), true, true},      {mode(1280, 1024, 32), true, true},
        {mode(639, 512, 32), false, true},     {mode(640, 511, 32), false, true},
        {mode(1281, 1024, 32), false, true},   {mode(1280, 1025, 32), false, true},
        {mode(1600, 1200, 32), false, true},   {mode(640, 480, 32), false, true},
        {mode(1024, 768, 24), false, false},   {mode(1024, 768, 16), false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(vortModeAccepted(&c.mode, false), c.plain) << c.mode.width << "x" << c.mode.height << "x" << c.mode.bitsPerPixel;
        EXPECT_EQ(vortModeAccepted(&c.mode, true), c.overridden) << c.mode.width << "x" << c.mode.height << "x" << c.mode.bitsPerPixel;
    }
}

TEST_F(SetupDialogTest, ListsAcceptedModesInOrderAndSelectsTheFirst)
{
    // Putting a rejected mode in front shifts every index by one: the accepted modes 0, 2 and 4
    // become 1, 3 and 5, the data expected below.
    offered.insert(offered.begin(), mode(1024, 768, 16));
    // Created before openDialog so that messages raised during initialisation are caught too.
    MessageCatcher catcher;
    openDialog();
    EXPECT_EQ(catcher.texts(), Texts{});
    EXPECT_EQ(itemTexts(&dialog, VORT_ID_MODES),
              (Texts{"Screen: 800 x 600, 32 bpp 60 Hz", "Screen: 1024 x 768, 32 bpp 60 Hz",
                     "Screen: 1280 x 1024, 32 bpp 60 Hz"}));
    EXPECT_EQ(itemData(&dialog, VORT_ID_MODES), (std::vector<long>{1, 3, 5}));
    EXPECT_EQ(vortListSelection(vortDialogItem(&dialog, VORT_ID_MODES)), 0);
    EXPECT_EQ(itemTexts(&dialog, VORT_ID_ASPECTS), (Texts{"4:3", "16:10", "16:9"}));
    EXPECT_EQ(itemData(&dialog, VORT_ID_ASPECTS), (std::vector<long>{0, 1, 2}));
    EXPECT_EQ(vortListSelection(vortDialogItem(&dialog, VORT_ID_ASPECTS)), 0);
    // The three check boxes mirror the flags set in SetUp: full screen on, loop and anti-aliasing
    // off.
    EXPECT_EQ(vortDialogItem(&dialog, VORT_ID_FULLSCREEN)->checked, 1);
    EXPECT_EQ(vortDialogItem(&dialog, VORT_ID_LOOP)->checked, 0);
    EXPECT_EQ(vortDialogItem(&dialog, VORT_ID_ANTIALIAS)->checked, 0);
}

TEST_F(SetupDialogTest, AnUnknownRateIsLeftOut)
{
    offered = {VortDisplayMode{1024, 768, 32, 0, "Screen"}, mode(800, 600, 32)};
    openDialog();
    EXPECT_EQ(itemTexts(&dialog, VORT_ID_MODES), (Texts{"Screen: 1024 x 768, 32 bpp", "Screen: 800 x 600, 32 bpp 60 Hz"}));
}

TEST_F(SetupDialogTest, TheOverrideListsModesOfAnySize)
{
    Override on(true);
    MessageCatcher catcher;
    openDialog();
    // Only mode 1 is missing, for its 16 bits. List position 2 therefore holds mode 3, the 1600 x
    // 1200 one checked next.
    EXPECT_EQ(itemData(&dialog, VORT_ID_MODES), (std::vector<long>{0, 2, 3, 4}));
    EXPECT_EQ(itemTexts(&dialog, VORT_ID_MODES)[2], "Screen: 1600 x 1200, 32 bpp 60 Hz");
    EXPECT_EQ(catcher.texts(), Texts{});
}

TEST_F(SetupDialogTest, NoThirtyTwoBitModeIsFatal)
{
    offered = {mode(1024, 768, 16), mode(800, 600, 16)};
    {
        // The override makes the fatal message return to its caller. Without it the same message
        // ends the process, as the death test shows.
        Override on(true);
        MessageCatcher catcher;
        openDialog();
        EXPECT_EQ(catcher.texts(), Texts{"Could not find any suitable display modes"});
        EXPECT_TRUE(vortDialogItem(&dialog, VORT_ID_MODES)->items.empty());
        // The dialog carried on: the aspects are listed, and Run finds no mode to take.
        EXPECT_EQ(itemTexts(&dialog, VORT_ID_ASPECTS).size(), 3u);
        vortSetupDialogCommand(&dialog, VORT_ID_RUN);
        // The catcher accumulates, so the message from initialisation still comes first.
        EXPECT_EQ(catcher.texts(), (Texts{"Could not find any suitable display modes", "Error 7678", "Error 3256"}));
        EXPECT_EQ(vortDisplayMode, -1);
    }
}

using SetupDialogDeathTest = SetupDialogTest;

// EXPECT_EXIT runs its statement in a child process, whose memory the test cannot read. Messages
// therefore go to standard error instead of a MessageCatcher, and the sink is put back by hand at
// the end.
TEST_F(SetupDialogDeathTest, WithoutTheOverrideNoModeOrAMissingListEndsTheProcess)
{
    Override off(false);
    vortMessageSink = printMessage;
    EXPECT_EXIT(openDialog(VORT_ID_MODES), ::testing::ExitedWithCode(1), "caught: Error 7251");
    offered = {mode(1024, 768, 16)};
    EXPECT_EXIT(openDialog(), ::testing::ExitedWithCode(1), "caught: Could not find any suitable display modes");
    vortMessageSink = vortDefaultMessageSink;
}

TEST_F(SetupDialogTest, RunWritesTheChoiceForEachAspect)
{
    struct Case {
        int aspect;
        // The letterbox is the aspect divided by 16:9. For 4:3 that is 1.3333 / 1.7778 = 0.75, and
        // for 16:10 it is 1.6 / 1.7778 = 0.9.
        float expectedAspect, letterbox;
    } cases[] = {{0, 4.0f / 3.0f, 0.75f}, {1, 1.6f, 0.9f}, {2, 16.0f / 9.0f, 1.0f}};
    for (const Case &c : cases) {
        // Run wrote the previous case's choices into the globals. Without this reset the next
        // dialog would start from them.
        SetUp();
        MessageCatcher catcher;
        openDialog();
        vortListSelect(vortDialogItem(&dialog, VORT_ID_MODES), 1);
        vortListSelect(vortDialogItem(&dialog, VORT_ID_ASPECTS), c.aspect);
        vortDialogItem(&dialog, VORT_ID_FULLSCREEN)->checked = 0;
        vortDialogItem(&dialog, VORT_ID_LOOP)->checked = 1;
        // Ticked in one case only, so both values are seen to reach vortAntiAlias.
        vortDialogItem(&dialog, VORT_ID_ANTIALIAS)->checked = c.aspect == 2;
        vortSetupDialogCommand(&dialog, VORT_ID_RUN);
        EXPECT_EQ(catcher.texts(), Texts{});
        EXPECT_EQ(dialog.ended, 1);
        EXPECT_EQ(dialog.result, 1);
        EXPECT_EQ(vortAspect, c.expectedAspect) << "aspect " << c.aspect;
        // Computed in double from the float aspect, 16:10 lands one float above 0.9.
        EXPECT_FLOAT_EQ(vortLetterbox, c.letterbox) << "aspect " << c.aspect;
        EXPECT_EQ(vortDisplayMode, 2);  // the second listed mode is mode 2 of the display
        EXPECT_EQ(vortFullscreen, 0);
        EXPECT_EQ(vortLoop, 1);
        EXPECT_EQ(vortAntiAlias, c.aspect == 2 ? 1 : 0);
    }
}

TEST_F(SetupDialogTest, ExitEndsWithZeroAndOtherCommandsAreIgnored)
{
    openDialog();
    const int cancel = 2;  // what Escape sends
    for (int id : {cancel, VORT_ID_FULLSCREEN, VORT_ID_MODES}) {
        vortSetupDialogCommand(&dialog, id);
        EXPECT_EQ(dialog.ended, 0) << "command " << id;
    }
    vortSetupDialogCommand(&dialog, VORT_ID_EXIT);
    EXPECT_EQ(dialog.ended, 1);
    EXPECT_EQ(dialog.result, 0);
    // Full screen and the aspect still hold SetUp's values: Exit closes the dialog without writing
    // them.
    EXPECT_EQ(vortAspect, 1.2f);
    EXPECT_EQ(vortFullscreen, 1);
}

TEST_F(SetupDialogTest, NumberedChecksOnATemplateLackingAList)
{
    struct Case {
        int missing;
        Texts init, run;
    } cases[] = {
        // One accepted mode: one add, one data and one select failure.
        {VORT_ID_MODES, {"Error 7251", "Error 5127", "Error 1189", "Error 8812"},
         {"Error 9456", "Error 7678", "Error 3256"}},
        {VORT_ID_ASPECTS,
         {"Error 6109", "Error 7989", "Error 7619", "Error 1231", "Error 8661", "Error 6561", "Error 8491",
          "Error 9914"},
         {"Error 4589", "Error 9822", "Error 6123"}},
    };
    offered = {mode(1024, 768, 32)};
    // Needed for the case without a mode list, whose first message would otherwise end the
    // process.
    Override on(true);
    for (const Case &c : cases) {
        SetUp();
        // SetUp has just refilled the list with five modes. Going back to one keeps the messages
        // raised per mode down to one each.
        offered = {mode(1024, 768, 32)};
        MessageCatcher catcher;
        openDialog(c.missing);
        EXPECT_EQ(catcher.texts(), c.init) << "without " << c.missing;
        Texts all = c.init;
        all.insert(all.end(), c.run.begin(), c.run.end());
        vortSetupDialogCommand(&dialog, VORT_ID_RUN);
        EXPECT_EQ(catcher.texts(), all) << "without " << c.missing;
        // Failed reads do not stop Run: the dialog still ends with the result for running.
        EXPECT_EQ(dialog.result, 1);
    }
    // Whatever could not be read keeps its value: the mode and the aspect of the defaults.
    EXPECT_EQ(vortDisplayMode, 0);
    EXPECT_EQ(vortAspect, 1.2f);
    // The last case has no aspect list, yet the letterbox is worked out again from the kept
    // aspect: 1.2 / 1.7778 = 0.675, not SetUp's 0.75. The division is done in double and then
    // narrowed, so that the exact comparison holds.
    EXPECT_EQ(vortLetterbox, (float)(1.2f / (16.0 / 9.0)));
}

TEST_F(SetupDialogTest, AnAspectOutsideTheTableKeepsThePreviousAspect)
{
    Override on(true);
    openDialog();
    VortControlState *aspects = vortDialogItem(&dialog, VORT_ID_ASPECTS);
    // The new entry's position comes back from vortListAdd and is given the data 3, one past the
    // table's 0 to 2. It is the fourth entry, hence the selection of position 3 below.
    vortListSetData(aspects, vortListAdd(aspects, "21:9"), 3);
    vortListSelect(aspects, 3);
    MessageCatcher catcher;
    vortSetupDialogCommand(&dialog, VORT_ID_RUN);
    EXPECT_EQ(catcher.texts(), Texts{"Error 9218"});
    EXPECT_EQ(vortAspect, 1.2f);
}

// A 24-bit bitmap file of the given size whose pixel (x, y) has blue x*40, green y*40, red 200;
// `rows` limits how many pixel rows the file holds, `bits` goes into the header as it is.
static std::vector<unsigned char> bitmapFile(int width, int height, int rows, int bits = 24)
{
    // Bitmap rows are padded to a multiple of four bytes: width 2 needs 6 and takes 8, width 4
    // needs 12 and takes 12.
    int stride = (width * 3 + 3) / 4 * 4;
    std::vector<unsigned char> file(54 + stride * rows);
    // Copied bytewise because none of the offsets used is a multiple of four, so an int store
    // there would be misaligned.
    auto put32 = [&](int at, int value) { memcpy(&file[at], &value, 4); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, (int)file.size());
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    file[26] = 1;
    file[28] = (unsigned char)bits;
    for (int row = 0; row < rows; row++) {
        // When `rows` is less than `height`, the header still claims the full height and the
        // missing rows are the top ones: with 3 of 4 rows, y = 0 is absent.
        int y = height - 1 - row;  // bottom row first
        for (int x = 0; x < width; x++) {
            unsigned char *p = &file[54 + row * stride + 3 * x];
            p[0] = (unsigned char)(x * 40);
            p[1] = (unsigned char)(y * 40);
            p[2] = 200;
        }
    }
    return file;
}

struct Blitted {
    int calls, x, y, width, height;
    std::vector<unsigned char> rgb;
};
static Blitted blitted;
static bool blitSucceeds = true;

static bool recordBlit(int x, int y, int width, int height, const unsigned char *rgb)
{
    // The right side is built completely before the assignment, so the old call count can be read
    // from the object being replaced. The pixels are copied, three bytes each with no row padding,
    // so that a test can look at them after the paint returns.
    blitted = Blitted{blitted.calls + 1, x, y, width, height, std::vector<unsigned char>(rgb, rgb + width * height * 3)};
    return blitSucceeds;
}

TEST(SetupDialogPaint, TheLogoIsCopiedAtTwoTwoAtItsOwnSize)
{
    blitted = Blitted{};
    blitSucceeds = true;
    MessageCatcher catcher;
    const VortResource *logo = vortFindBitmap(VORT_BITMAP_LOGO);
    ASSERT_NE(logo, nullptr);
    vortSetupDialogPaint(logo, recordBlit);
    EXPECT_EQ(catcher.texts(), Texts{});
    // Has to stop the test on failure, since without a blit `rgb` is empty and the indexing below
    // would run past it.
    ASSERT_EQ(blitted.calls, 1);
    EXPECT_EQ(blitted.x, 2);
    EXPECT_EQ(blitted.y, 2);
    EXPECT_EQ(blitted.width, 320);
    EXPECT_EQ(blitted.height, 100);
    // The top-left pixel is the first one of the file's last row, stored blue, green, red.
    const unsigned char *last = logo->bytes + 54 + 320 * 3 * 99;
    // A logo row takes 320 * 3 = 960 bytes, already a multiple of four, so 99 rows can be skipped
    // without counting padding. The indices run backwards because the blit receives red first.
    EXPECT_EQ(blitted.rgb[0], last[2]);
    EXPECT_EQ(blitted.rgb[1], last[1]);
    EXPECT_EQ(blitted.rgb[2], last[0]);
}

TEST(SetupDialogPaint, RowsArePaddedAndStoredBottomUp)
{
    std::vector<unsigned char> file = bitmapFile(2, 3, 3);  // rows of 6 bytes padded to 8
    VortResource resource{1, file.data(), file.size()};
    VortBitmap bitmap;
    std::vector<unsigned char> rgb;
    ASSERT_TRUE(vortLoadBitmap(&resource, &bitmap));
    ASSERT_TRUE(vortBitmapRgb(&bitmap, &rgb));
    // Top row first, red before blue, and without the two padding bytes per row: the file's first
    // stored row, y = 2, comes out last.
    const std::vector<unsigned char> expected = {200, 0, 0,  200, 0, 40,  200, 40, 0,
                                                 200, 40, 40, 200, 80, 0, 200, 80, 40};
    EXPECT_EQ(rgb, expected);
}

// A failed step makes the later ones fail as well, so the earlier the break, the longer the list:
// three numbers without a usable resource, two for a header that cannot be used, one when only the
// rows or the copy fail.
TEST(SetupDialogPaint, EachBrokenStepReportsItsNumber)
{
    std::vector<unsigned char> good = bitmapFile(4, 4, 4);
    std::vector<unsigned char> notBitmap = good;
    notBitmap[0] = 'X';
    // Thirty bytes keep the "BM" signature but end inside the 54 bytes of headers, so this gets
    // past the check that stops `notBitmap`.
    std::vector<unsigned char> headerCut(good.begin(), good.begin() + 30);
    std::vector<unsigned char> sixteenBits = bitmapFile(4, 4, 4, 16);
    std::vector<unsigned char> rowsMissing = bitmapFile(4, 4, 3);
    struct Case {
        const char *what;
        const std::vector<unsigned char> *file;  // null: no such resource
        bool blitWorks;
        Texts expected;
    } cases[] = {
        {"no resource", nullptr, true, {"Error 1299", "Error 8162", "Error 1712"}},
        {"not a bitmap", &notBitmap, true, {"Error 1299", "Error 8162", "Error 1712"}},
        {"header cut", &headerCut, true, {"Error 8162", "Error 1712"}},
        {"16 bits", &sixteenBits, true, {"Error 8162", "Error 1712"}},
        {"rows missing", &rowsMissing, true, {"Error 1712"}},
        {"copy fails", &good, false, {"Error 1712"}},
        {"good", &good, true, {}},
    };
    Override on(true);
    for (const Case &c : cases) {
        VortResource resource{1, c.file ? c.file->data() : nullptr, c.file ? c.file->size() : 0};
        blitSucceeds = c.blitWorks;
        MessageCatcher catcher;
        vortSetupDialogPaint(c.file ? &resource : nullptr, recordBlit);
        EXPECT_EQ(catcher.texts(), c.expected) << c.what;
    }
    // The flag is shared by the tests of this file, so it must not stay at a failing value.
    blitSucceeds = true;
}

// Each edge is scaled by 1.5 across and 1.625 down and rounded, and the size is the difference of
// the edges. For Run, top 103 gives 167.375, so 167, and bottom 118 gives 191.75, so 192: a height
// of 25. Scaling the height 15 by itself would give 24.375, so 24.
TEST(DialogUnits, ConvertEdgesWithTheFontsBaseUnits)
{
    struct Case {
        int x, y, width, height;
        VortPixelRect expected;
    } cases[] = {
        {0, 0, 216, 120, {0, 0, 324, 195}},      // the dialog
        {2, 64, 182, 37, {3, 104, 273, 60}},     // mode list
        {186, 64, 28, 37, {279, 104, 42, 60}},   // aspect list, two units right of the mode list
        {180, 103, 34, 15, {270, 167, 51, 25}},  // Run
        {2, 99, 136, 19, {3, 161, 204, 31}},     // group box
    };
    for (const Case &c : cases) {
        VortPixelRect r = vortDialogUnitsToPixels(c.x, c.y, c.width, c.height);
        EXPECT_EQ(r.x, c.expected.x) << c.x << "," << c.y;
        EXPECT_EQ(r.y, c.expected.y) << c.x << "," << c.y;
        EXPECT_EQ(r.width, c.expected.width) << c.x << "," << c.y;
        EXPECT_EQ(r.height, c.expected.height) << c.x << "," << c.y;
    }
}
