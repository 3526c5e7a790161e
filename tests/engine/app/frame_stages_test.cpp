// The frame's stages: each stretch between marks goes to the stage running then, nested stages
// give their time back to the one around them, a measured frame adds up to the time between two
// frame ends, and nothing is read or kept while the clock is off. Then the table and the file.
#include "app/frame_stages.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

// A clock that says what the test sets and counts how often it was read.
double fakeSeconds = 0.0;
int fakeReads = 0;
double fakeNow()
{
    fakeReads++;
    return fakeSeconds;
}

struct FakeClock {
    FakeClock()
    {
        fakeSeconds = 0.0;
        fakeReads = 0;
        vortStageClock.now = fakeNow;
    }
    ~FakeClock()
    {
        vortStopStages();
        vortStageClock.now = nullptr;
    }
};

void at(double ms)
{
    fakeSeconds = ms / 1000.0;
}

// Frame 1: 0-1 other, 1-3 fire, 3-4 sort inside the fire, 4-6 fire, 6-7 other, 7-10 present.
// Frame 2 begins where frame 1 ends: 10-12 other, 12-15 scene.
void driveTwoFrames()
{
    vortStartStages();
    at(1);
    VortStage around = vortEnterStage(VORT_STAGE_FIRE);
    at(3);
    {
        VortStageScope sort(VORT_STAGE_SORT);
        at(4);
    }
    at(6);
    vortEnterStage(around);
    at(7);
    vortEnterStage(VORT_STAGE_PRESENT);
    at(10);
    vortEndStageFrame(0.5f);
    at(12);
    vortEnterStage(VORT_STAGE_SCENE);
    at(15);
    vortEndStageFrame(0.25f);
}

TEST(FrameStages, CreditsEachStretchToTheStageRunningThen)
{
    FakeClock clock;
    driveTwoFrames();
    const std::vector<VortStageFrame> &frames = vortStageClock.frames;
    ASSERT_EQ(frames.size(), 2u);
    struct Expect {
        int frame;
        VortStage stage;
        double ms;
    } expects[] = {
        {0, VORT_STAGE_OTHER, 2.0}, {0, VORT_STAGE_FIRE, 4.0},  {0, VORT_STAGE_SORT, 1.0},
        {0, VORT_STAGE_PRESENT, 3.0}, {0, VORT_STAGE_SCENE, 0.0}, {1, VORT_STAGE_OTHER, 2.0},
        {1, VORT_STAGE_SCENE, 3.0}, {1, VORT_STAGE_PRESENT, 0.0},
    };
    for (const Expect &e : expects)
        EXPECT_NEAR(frames[e.frame].ms[e.stage], e.ms, 1e-9) << "frame " << e.frame << " " << vortStageNames[e.stage];
    EXPECT_FLOAT_EQ(frames[0].scale, 0.5f);
    EXPECT_FLOAT_EQ(frames[1].scale, 0.25f);
}

TEST(FrameStages, OffReadsNoClockAndKeepsNoFrame)
{
    FakeClock clock;
    driveTwoFrames();
    vortStopStages();
    int reads = fakeReads;
    size_t kept = vortStageClock.frames.size();
    {
        VortStageScope fire(VORT_STAGE_FIRE);
        at(20);
    }
    vortEnterStage(VORT_STAGE_PRESENT);
    vortEndStageFrame(1.0f);
    EXPECT_EQ(fakeReads, reads);
    EXPECT_EQ(vortStageClock.frames.size(), kept);
}

TEST(FrameStages, TableGivesMeansPercentilesAndShares)
{
    // Ten frames of 10 ms: fire 1..10 ms, the rest other.
    std::vector<VortStageFrame> frames(10);
    for (int n = 0; n < 10; n++) {
        frames[n].ms[VORT_STAGE_FIRE] = n + 1;
        frames[n].ms[VORT_STAGE_OTHER] = 10.0 - (n + 1);
    }
    std::string table = vortStageTable(frames);
    std::istringstream lines(table);
    std::string line, fire, frame, count;
    while (std::getline(lines, line)) {
        if (line.rfind("fire ", 0) == 0)
            fire = line;
        if (line.rfind("frame ", 0) == 0)
            frame = line;
        if (line.find(" frames, ") != std::string::npos)
            count = line;
    }
    EXPECT_EQ(fire, "fire           5.500     9.000   55.0%");
    EXPECT_EQ(frame, "frame         10.000    10.000  100.0%");
    EXPECT_EQ(count, "10 frames, 100.0 fps");
}

TEST(FrameStages, FileHasAHeaderAndOneRowPerFrame)
{
    FakeClock clock;
    driveTwoFrames();
    std::string path = testing::TempDir() + "frame_stages.csv";
    std::string error;
    ASSERT_TRUE(vortWriteStageFrames(path, vortStageClock.frames, &error)) << error;
    std::ifstream file(path);
    std::string header, first, second, extra;
    std::getline(file, header);
    std::getline(file, first);
    std::getline(file, second);
    EXPECT_FALSE(std::getline(file, extra));
    EXPECT_EQ(header, "frame,scale,ms,other,events,director,clips,scene,fire,sort,batch,switches,reads,passes,glow,"
                      "magnify,layers,overlay,finish,present");
    EXPECT_EQ(first, "0,0.500,10.000,2.000,0.000,0.000,0.000,0.000,4.000,1.000,0.000,0.000,0.000,0.000,0.000,"
                     "0.000,0.000,0.000,0.000,3.000");
    EXPECT_EQ(second.substr(0, 24), "1,0.250,5.000,2.000,0.00");
    remove(path.c_str());

    EXPECT_FALSE(vortWriteStageFrames("/nonexistent-folder/t.csv", vortStageClock.frames, &error));
    EXPECT_NE(error.find("cannot write /nonexistent-folder/t.csv"), std::string::npos) << error;
}

} // namespace
