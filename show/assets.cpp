// The asset list: every program, texture, mesh and clip of the show, created once in this order.
// Each creation call reports its own failures and advances the loading bar where it owns one.
#include "show/assets.h"

#include "app/errors.h"
#include "app/run_tree.h"
#include "program/startup.h"

#include "geometry/primitives.h"
#include "particles/particles.h"
#include "render/caps.h"
#include "render/picture_scale.h"
#include "render/render_state.h"
#include "render/render_target.h"
#include "shader/program.h"
#include "video/video_clip.h"

#include <cstring>

int progHeat = 0;
int progSharpen = 0;
int progDepth = 0;
SharpenUniforms sharpenUniforms = {-1, -1, -1, -1, -1};
Texture *texScreen = nullptr;
TextureChain *glowChain = nullptr;
Texture *texSky = nullptr;
Texture *texFlare = nullptr;
Texture *texLogo = nullptr;
Texture *texTitle = nullptr;
Texture *texCredits = nullptr;
Texture *texQuote = nullptr;
Texture *texVignette = nullptr;
Texture *texBlueTile = nullptr;
Texture *slideTex[SHOW_SLIDE_COUNT] = {};
Texture *texNoise = nullptr;
Mesh *meshBox = nullptr;
Mesh *meshSphere = nullptr;
Mesh *meshGrid = nullptr;
Mesh *meshDome = nullptr;
DepthTexture *texShadowDepth = nullptr;
Texture *texVideoMip = nullptr;
Texture *texVideo = nullptr;
VideoClip *videoClips[SHOW_CLIP_COUNT] = {};

static void locateSharpenUniforms(int program)
{
    auto locate = [program](const char *name) { return vortgl::glGetUniformLocationARB(program, name); };
    sharpenUniforms = SharpenUniforms{locate("tex"), locate("width"), locate("height"), locate("threshold"),
                                      locate("contrast")};
}

// Each program with the lookup of its uniform locations, for those that are set every frame.
struct ProgramFile {
    int *slot;
    const char *name, *vertex, *fragment;
    void (*locateUniforms)(int program);
};
static const ProgramFile PROGRAMS[] = {
    {&progHeat, "heat", "glsl/basic.vs", "glsl/heat.fs", nullptr},
    {&progSharpen, "sharpen", "glsl/basic_norm.vs", "glsl/sharpen.fs", locateSharpenUniforms},
    {&progDepth, "depth", "glsl/basic.vs", "glsl/depth.fs", nullptr},
};

// Each file is read from where the run-time tree finds it, so messages name that copy.
static int loadProgram(const ProgramFile &program)
{
    return vortLoadProgram(program.name, vortFindFile(program.vertex).c_str(), vortFindFile(program.fragment).c_str());
}

// A program goes into its slot together with the uniform locations looked up from it.
static void installProgram(const ProgramFile &program, int handle)
{
    *program.slot = handle;
    if (program.locateUniforms)
        program.locateUniforms(handle);
}

// The frame and the glow chain are drawn at the picture scale (the window picture is not); the
// fast path draws the frame into texScreen (with depth, multisampled under anti-alias) and each
// glow level straight into its texture, and falls back to copying when one cannot be made.
static void prepareFrameTargets()
{
    vortScaleWithPicture(texScreen);
    int samples = vortAntiAlias ? vortWindowSamples() : 0;
    int complete = !vortFastDrawing || vortMakeRenderTarget(texScreen, 1, samples);
    complete = vortPrepareGlowChain(glowChain) && complete;
    if (!complete)
        vortSetDrawingPath(0);
}

struct ImageFile {
    Texture **slot;
    const char *path;
};
// The last slide's own picture. The director puts texVideo into that slot on every frame, so the
// picture is kept here too: a live reload goes into this texture, never into the video's.
static Texture *videoSlidePicture = nullptr;

// The single images, then the slides in index order; the last slide is a stand-in for the live
// video, which is why the same picture is loaded twice.
static const ImageFile IMAGES[] = {
    {&texSky, "data/taivas1.jpg"},
    {&texFlare, "data/flare.jpg"},
    {&texLogo, "data/zub.jpg"},
    {&texTitle, "data/title.jpg"},
    {&texCredits, "data/credits.jpg"},
    {&texQuote, "data/quote.jpg"},
    {&texVignette, "data/polari.jpg"},
    {&texBlueTile, "data/blueg.jpg"},
    {&slideTex[0], "data/oprod.jpg"},
    {&slideTex[1], "data/usoprod.jpg"},
    {&slideTex[2], "data/mw.jpg"},
    {&slideTex[3], "data/zelmarq.jpg"},
    {&slideTex[4], "data/halib.jpg"},
    {&slideTex[5], "data/crude.jpg"},
    {&slideTex[6], "data/exxon.jpg"},
    {&slideTex[7], "data/curve.jpg"},
    {&slideTex[8], "data/wor.jpg"},
    {&slideTex[9], "data/cost.jpg"},
    {&slideTex[10], "data/hofata.jpg"},
    {&slideTex[11], "data/cot.jpg"},
    {&slideTex[12], "data/doubt.jpg"},
    {&slideTex[13], "data/chart.jpg"},
    {&slideTex[14], "data/coff.jpg"},
    {&slideTex[15], "data/accom.jpg"},
    {&videoSlidePicture, "data/accom.jpg"},
};

// The sprite sheet's two pictures.
static const char *const SHEET_COLOUR = "data/vc1_c.jpg";
static const char *const SHEET_ALPHA = "data/vc2_a.jpg";

static const char *const CLIPS[SHOW_CLIP_COUNT] = {
    "data/flagnew_20fps_256x128.mpg",     "data/people_20fps_256x128.mpg",  "data/rigpump2_20fps_256x128.mpg",
    "data/bangnew1_20fps_256x128.mpg",    "data/riot_20fps_256x128.mpg",    "data/rigpump3_20fps_256x128.mpg",
    "data/b52fly_20fps_256x128.mpg",      "data/bangnew2_20fps_256x128.mpg", "data/burnflag_20fps_256x128.mpg",
    "data/coptersunset_20fps_256x128.mpg", "data/b52takeoff_20fps_256x128.mpg",
    "data/bangnew3_20fps_256x128.mpg",
};

static int reloadPicture(Texture *texture, const char *colour, const char *alpha)
{
    return vortReloadTexture(texture, vortFindFile(colour).c_str(), alpha ? vortFindFile(alpha).c_str() : nullptr,
                             nullptr, 1.0f, 1.0f, 1.0f);
}

void loadShowAssets()
{
    vortInitGlsl();
    for (const ProgramFile &program : PROGRAMS)
        installProgram(program, loadProgram(program));
    texScreen = vortScreenTexture();
    glowChain = vortTextureChain();
    prepareFrameTargets();
    particleSheet =
        vortLoadSpriteSheet(vortFindFile(SHEET_COLOUR).c_str(), vortFindFile(SHEET_ALPHA).c_str(), nullptr, 8, 8, 0);
    for (const ImageFile &image : IMAGES)
        *image.slot = vortLoadTexture(vortFindFile(image.path).c_str(), nullptr, nullptr, 1.0f, 1.0f, 1.0f, 0);
    slideTex[SHOW_SLIDE_COUNT - 1] = videoSlidePicture;
    texNoise = vortNoiseTexture(256, 256, 0);
    meshBox = vortMeshBox(1.0f, 0);
    meshSphere = vortMeshSphere(32, 32, 0);
    meshGrid = vortMeshGrid(32, 32, 1.0f, 1.0f, 1.0f, 0);
    meshDome = vortMeshHemisphere(32, 16, 0);
    texShadowDepth = vortDepthTexture(512, 512);
    texVideoMip = vortBlankTexture(SHOW_CLIP_WIDTH, SHOW_CLIP_HEIGHT, 1.0f, 1.0f, 1.0f, 0);
    texVideo = vortBlankTexture(SHOW_CLIP_WIDTH, SHOW_CLIP_HEIGHT, 1.0f, 1.0f, 1.0f, VORT_NOMIPMAP);
    for (int i = 0; i < SHOW_CLIP_COUNT; i++)
        videoClips[i] = vortVideoOpen(vortFindFile(CLIPS[i]).c_str(), 0);
}

static bool samePath(const char *a, const char *b)
{
    return strcmp(a, b) == 0;
}

// A program is swapped into its slot only when it was built without a reported failure; the old
// one stays otherwise.
static int reloadPrograms(const char *path)
{
    int replaced = 0;
    for (const ProgramFile &program : PROGRAMS) {
        if (!samePath(path, program.vertex) && !samePath(path, program.fragment))
            continue;
        int failures = vortFatalCount;
        int handle = loadProgram(program);
        if (vortFatalCount == failures) {
            installProgram(program, handle);
            replaced++;
        }
    }
    return replaced;
}

static int reloadImages(const char *path)
{
    int replaced = 0;
    for (const ImageFile &image : IMAGES)
        if (samePath(path, image.path))
            replaced += reloadPicture(*image.slot, image.path, nullptr);
    if (particleSheet && (samePath(path, SHEET_COLOUR) || samePath(path, SHEET_ALPHA))) {
        replaced += reloadPicture(particleSheet->texture, SHEET_COLOUR, SHEET_ALPHA);
        vortForgetSpriteTrim();
    }
    return replaced;
}

int reloadShowFile(const char *path)
{
    return reloadPrograms(path) + reloadImages(path);
}
