// Where a frame's time goes on the main thread: marks on a steady clock cut each frame into
// stages, and every stretch between two marks is credited to the stage running then, so a
// frame's stages add up to the time from one frame's end to the next. Off unless a developer asks
// for it (vort --timeline); while off a mark reads no clock.
#pragma once

#include <string>
#include <vector>

enum VortStage {
    VORT_STAGE_OTHER,    // whatever no mark names: the frame loop, the scale, the clock
    VORT_STAGE_EVENTS,   // window events and the watched folders
    VORT_STAGE_DIRECTOR, // the frame record, state set-up, film grain and the layers under the glow
    VORT_STAGE_CLIPS,    // clip decoding and upload
    VORT_STAGE_SCENE,    // the scene's own drawing: meshes, shadow map, particle set-up
    VORT_STAGE_FIRE,     // the fire's step
    VORT_STAGE_SORT,     // particle keys, radix sort and draw order
    VORT_STAGE_BATCH,    // the sprite batch: quads built and drawn
    VORT_STAGE_SWITCHES, // render-target switches, which hand the queued drawing to the rasteriser
    VORT_STAGE_READS,    // render-target copies and reads
    VORT_STAGE_PASSES,   // the screen passes: sharpen, colour split, vignette
    VORT_STAGE_GLOW,     // the glow's blur and sum at the picture's size
    VORT_STAGE_MAGNIFY,  // window-sized: the glow's sum magnified to the window
    VORT_STAGE_LAYERS,   // window-sized: the layers over the glow
    VORT_STAGE_OVERLAY,  // window-sized: the position overlay
    VORT_STAGE_FINISH,   // waiting for the rasteriser to finish the frame (glFinish)
    VORT_STAGE_PRESENT,  // the present: the finished picture copied to the window
    VORT_STAGE_COUNT
};

// The stages' names, as the table and the file's header give them.
extern const char *const vortStageNames[VORT_STAGE_COUNT];

struct VortStageFrame {
    float scale = 1.0f;                  // the picture scale the frame was drawn at
    double ms[VORT_STAGE_COUNT] = {};    // milliseconds credited to each stage
};

struct VortStageClock {
    bool on = false;
    VortStage current = VORT_STAGE_OTHER;
    double mark = 0.0;                   // seconds, when the current stretch began
    VortStageFrame frame;                // the frame being measured
    std::vector<VortStageFrame> frames;  // every finished frame
    double (*now)() = nullptr;           // seconds on a steady clock; a test sets its own
};
extern VortStageClock vortStageClock;

// Credits the time since the last mark to the current stage and makes stage current; returns the
// stage that was current. Cheap: one clock read while on, nothing while off.
VortStage vortEnterStageTimed(VortStage stage);
inline VortStage vortEnterStage(VortStage stage)
{
    return vortStageClock.on ? vortEnterStageTimed(stage) : stage;
}

// A stage for the length of a block; the stage around it goes on after.
class VortStageScope {
  public:
    explicit VortStageScope(VortStage stage) : previous(vortEnterStage(stage)) {}
    ~VortStageScope() { vortEnterStage(previous); }
    VortStageScope(const VortStageScope &) = delete;
    VortStageScope &operator=(const VortStageScope &) = delete;

  private:
    VortStage previous;
};

// Starts measuring: forgets earlier frames and begins the first frame now.
void vortStartStages();
// Stops measuring; the frames stay for the table and the file.
void vortStopStages();
// Ends the frame drawn at scale and begins the next one at the same moment. Nothing while off.
void vortEndStageFrame(float scale);

// The summary: per stage its mean and 90th percentile in milliseconds and its share of the frame,
// then the whole frame's, and the frames a second; frames is not empty.
std::string vortStageTable(const std::vector<VortStageFrame> &frames);
// One row per frame: "frame,scale,ms," then each stage's milliseconds, under a header naming the
// columns. False with a message in error when the file cannot be written.
bool vortWriteStageFrames(const std::string &path, const std::vector<VortStageFrame> &frames, std::string *error);
