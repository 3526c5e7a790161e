// Startup helpers and the frame loop's one-event-or-one-frame rule.
#include "app/frame_stages.h"
#include "app/timer.h"
#include "app/window.h"
#include "host/frame_turn.h"
#include "host/startup.h"
#include "render/picture_scale.h"
#include "render/render_target.h"
#include "tests/support/gl_context.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

TEST(NextPow2, Table)
{
    struct Case {
        int n, expected;
    } cases[] = {
        {-5, 0}, {0, 0}, {1, 0}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {576, 1024}, {768, 1024},
        {1024, 1024}, {1025, 2048}, {65535, 65536}, {65536, 65536}, {65537, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vortNextPow2(c.n), c.expected) << "n = " << c.n;
}

TEST(Startup, RenderTextureSizesFollowTheLetterbox)
{
    vortDisplay.letterbox = 0.75f;
    openTestContext(1024, 768);
    EXPECT_EQ(vortScreenWidth, 1024);
    EXPECT_EQ(vortScreenHeight, 768);
    EXPECT_EQ(vortScreenTexWidth, 1024);
    EXPECT_EQ(vortScreenTexHeight, 1024);  // 768 x 0.75 = 576 rounds up to 1024
}

static int framesDrawn = 0;
static void countFrame()
{
    framesDrawn++;
}

static void pushUserEvent()
{
    SDL_Event event = {};
    event.type = SDL_USEREVENT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

TEST(FrameLoop, EachTurnHandlesOneEventOrDrawsOneFrame)
{
    openTestContext(1024, 768);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < 3; i++)
        pushUserEvent();
    framesDrawn = 0;
    int turnsWithFrames[5];
    for (int &drew : turnsWithFrames)
        drew = vortLoopTurn(countFrame);
    EXPECT_EQ(turnsWithFrames[0] + turnsWithFrames[1] + turnsWithFrames[2], 0);
    EXPECT_EQ(turnsWithFrames[3], 1);
    EXPECT_EQ(turnsWithFrames[4], 1);
    EXPECT_EQ(framesDrawn, 2);
}

TEST(FrameLoop, QuitEventEndsTheLoopWithoutAFrame)
{
    openTestContext(1024, 768);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    framesDrawn = 0;
    int before = vortQuit;
    vortFrameLoop(countFrame);
    EXPECT_EQ(vortQuit, before + 1);
    EXPECT_EQ(framesDrawn, 0);
    vortQuit = 0;
}

// A frame whose scene keeps the machine busy for 2 ms.
static void sceneFrame()
{
    VortStageScope scene(VORT_STAGE_SCENE);
    framesDrawn++;
    SDL_Delay(2);
}

// Under the timeline, turns that only handle an event add their time to the next frame drawn, each
// drawn frame is one row, and the rows with the frame still open add up to every moment from the
// start to the last mark: no stretch of a turn is lost or counted twice (exactly, whatever else
// the machine is doing).
TEST(FrameLoop, TimelineKeepsOneRowPerFrameCoveringEveryTurn)
{
    openTestContext(64, 36);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    pushUserEvent();
    framesDrawn = 0;
    double wallStart = vortSeconds();
    vortStartStages();
    double start = vortStageClock.mark;
    for (int turn = 0; turn < 3; turn++)
        vortLoopTurn(sceneFrame);
    vortStopStages();
    double wallMs = (vortSeconds() - wallStart) * 1000.0;
    double coveredMs = (vortStageClock.mark - start) * 1000.0;
    const std::vector<VortStageFrame> &frames = vortStageClock.frames;
    ASSERT_EQ(frames.size(), 2u);
    double sum = 0.0;
    for (const VortStageFrame &frame : frames) {
        EXPECT_GE(frame.ms[VORT_STAGE_SCENE], 2.0);
        EXPECT_GT(frame.ms[VORT_STAGE_PRESENT], 0.0);
        for (double ms : frame.ms)
            sum += ms;
    }
    for (double ms : vortStageClock.frame.ms)
        sum += ms;
    EXPECT_NEAR(sum, coveredMs, 1e-6);
    EXPECT_LE(sum, wallMs);
    EXPECT_EQ(framesDrawn, 2);
}

// The display the startup order opens hands key presses to the developer keys: Escape from the
// event queue ends the show.
TEST(FrameLoop, EscapeFromTheQueueReachesTheDeveloperKeys)
{
    openTestContext(1024, 768);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event press = {};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&press);
    int before = vortQuit;
    EXPECT_EQ(vortLoopTurn(countFrame), 0);
    EXPECT_EQ(vortQuit, before + 1);
    vortQuit = 0;
}

// A frame that keeps the machine busy for 2 ms, a cost a target of 1000 frames a second cannot
// afford and one of 1 frame a second can.
static void slowFrame()
{
    framesDrawn++;
    SDL_Delay(2);
}

// The hold after loading: under the automatic scale it draws unseen frames until the controller
// has decided once (here a whole window, the hold itself being 0 ms), and starts the show at the
// step that decision chose; a fixed scale draws nothing.
TEST(FrameHold, MeasuresTheFirstMomentForTheStartingScale)
{
    struct Case {
        const char *name;
        bool automatic;
        float targetMs;
        int frames;
        bool belowFull;
    } cases[] = {
        {"unreachable target", true, 1.0f, VORT_SCALE_WINDOW, true},
        {"easy target", true, 1000.0f, VORT_SCALE_WINDOW, false},
        {"fixed scale", false, 1.0f, 0, false},
    };
    openTestContext(64, 48);
    vortFrameStats = VortFrameStats{};
    for (const Case &c : cases) {
        vortFrameScale = VortScaleRun{};
        vortFrameScale.automatic = c.automatic;
        vortFrameScale.targetMs = c.targetMs;
        framesDrawn = 0;
        vortFrameHold(slowFrame, 0);
        EXPECT_EQ(framesDrawn, c.frames) << c.name;
        EXPECT_EQ(vortScaleRunScale(vortFrameScale) < 1.0f, c.belowFull) << c.name;
        EXPECT_EQ(vortFrameStats.frames, 0) << c.name << ": the hold's frames are not the show's";
    }
    vortFrameScale = VortScaleRun{};
}

// A display opened from a command line takes the request's size, aspect and drawing path, never
// full screen, the same way for the author's window and the headless one.
TEST(Startup, DisplayOpenedFromARequestTakesItsChoices)
{
    struct Case {
        bool headless;
        int aspect;
        bool reference;
        float expectedAspect, expectedLetterbox;
        int expectedTexHeight;
    } cases[] = {
        {true, 0, false, 4.0f / 3.0f, 0.75f, 64},  // 48 x 0.75 = 36 rounds up to 64
        {true, 1, true, 1.6f, 0.9f, 64},
        {false, 2, false, 16.0f / 9.0f, 1.0f, 64},
    };
    VortDisplay saved = vortDisplay;
    for (const Case &c : cases) {
        vortCloseWindow();
        vortDisplay.fullscreen = 1;
        VortDisplayRequest request;
        request.width = 96;
        request.height = 48;
        request.headless = c.headless;
        request.aspect = c.aspect;
        request.reference = c.reference;
        vortOpenDisplayAs(request);
        EXPECT_EQ(vortFullscreen, 0) << c.aspect;
        EXPECT_EQ(vortScreenWidth, 96) << c.aspect;
        EXPECT_EQ(vortScreenHeight, 48) << c.aspect;
        EXPECT_FLOAT_EQ(vortAspect, c.expectedAspect) << c.aspect;
        EXPECT_FLOAT_EQ(vortLetterbox, c.expectedLetterbox) << c.aspect;
        EXPECT_EQ(vortScreenTexWidth, 128) << c.aspect;
        EXPECT_EQ(vortScreenTexHeight, c.expectedTexHeight) << c.aspect;
        EXPECT_EQ(vortFastDrawing == 0, c.reference) << c.aspect;
    }
    vortCloseWindow();
    vortReferenceDrawing = 0;
    vortDisplay = saved;
}

// The turn's steps, in the order both programs rely on, with what the run counts them in.
static std::string turnSteps;

TEST(FrameTurn, DrawsHandsOnPresentsAndCountsInThatOrder)
{
    openTestContext(64, 48);
    VortScaleRun scale;
    scale.step = 4;  // 0.5
    VortFrameStats stats;
    VortFrameSteps turn;
    turn.scale = &scale;
    turn.stats = &stats;
    turn.draw = [] { turnSteps += "draw "; };
    turn.handOn = [] { turnSteps += "read "; };
    turn.present = [] { turnSteps += "present"; };
    turnSteps.clear();
    VortTurnTimes times = vortTakeFrameTurn(turn);
    EXPECT_EQ(turnSteps, "draw read present");
    EXPECT_FLOAT_EQ(times.scale, 0.5f);
    EXPECT_FLOAT_EQ(vortPictureScale, 0.5f);
    EXPECT_EQ(scale.count, 1) << "the frame's cost reaches the controller";
    EXPECT_EQ(stats.frames, 1);
    EXPECT_FLOAT_EQ(stats.minScale, 0.5f);
    EXPECT_GE(times.end, times.start);
    turn.stats = nullptr;
    turn.handOn = nullptr;
    turn.present = nullptr;
    turnSteps.clear();
    vortTakeFrameTurn(turn);
    EXPECT_EQ(turnSteps, "draw ");
    EXPECT_EQ(stats.frames, 1) << "a turn without figures is not counted";
    EXPECT_EQ(scale.count, 2);
    vortSetPictureScale(1.0f);
}

// Handing the picture on takes 200 ms: a present that waits leaves it out of the frame's cost (the
// read-back is not the picture's), one that does not counts the whole turn up to its end. The
// margin is wide enough for a busy machine's scheduling.
TEST(FrameTurn, TheCostIsTheDrawingWhenThePresentWaits)
{
    openTestContext(64, 48);
    for (bool waits : {true, false}) {
        VortScaleRun scale;
        VortFrameSteps turn;
        turn.scale = &scale;
        turn.presentWaits = waits;
        turn.draw = [] { SDL_Delay(2); };
        turn.handOn = [] { SDL_Delay(200); };
        turn.present = [] {};
        vortTakeFrameTurn(turn);
        ASSERT_EQ(scale.count, 1);
        if (waits)
            EXPECT_LT(scale.window[0], 150.0f);
        else
            EXPECT_GE(scale.window[0], 200.0f);
        EXPECT_GE(scale.window[0], 2.0f) << waits;
    }
    vortSetPictureScale(1.0f);
}
