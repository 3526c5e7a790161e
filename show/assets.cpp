// The asset list: every program, texture, mesh and clip of the show, created once in this order.
// Each creation call reports its own failures and advances the loading bar where it owns one.
#include "show/assets.h"

#include "app/errors.h"
#include "app/run_tree.h"
#include "host/startup.h"

#include "geometry/primitives.h"
#include "particles/particles.h"
#include "render/caps.h"
#include "render/picture_scale.h"
#include "render/render_state.h"
#include "render/render_target.h"
#include "shader/program.h"
#include "texture/image_loading.h"
#include "video/video_clip.h"

#include <GL/gl.h>
#include <cstring>

static ShowAssetRecord slots = {};
const int &progHeat = slots.progHeat;
const int &progSharpen = slots.progSharpen;
const int &progDepth = slots.progDepth;
const SharpenUniforms &sharpenUniforms = slots.sharpenUniforms;
Texture *const &texScreen = slots.texScreen;
TextureChain *const &glowChain = slots.glowChain;
Texture *const &texLayers = slots.texLayers;
Texture *const &texSky = slots.texSky;
Texture *const &texFlare = slots.texFlare;
Texture *const &texLogo = slots.texLogo;
Texture *const &texTitle = slots.texTitle;
Texture *const &texCredits = slots.texCredits;
Texture *const &texQuote = slots.texQuote;
Texture *const &texVignette = slots.texVignette;
Texture *const &texBlueTile = slots.texBlueTile;
Texture *const (&slideTex)[SHOW_SLIDE_COUNT] = slots.slideTex;
Texture *const &texNoise = slots.texNoise;
Mesh *const &meshBox = slots.meshBox;
Mesh *const &meshSphere = slots.meshSphere;
Mesh *const &meshGrid = slots.meshGrid;
Mesh *const &meshDome = slots.meshDome;
DepthTexture *const &texShadowDepth = slots.texShadowDepth;
Texture *const &texVideoMip = slots.texVideoMip;
Texture *const &texVideo = slots.texVideo;
VideoClip *const (&videoClips)[SHOW_CLIP_COUNT] = slots.videoClips;

ShowAssetRecord &showAssetTestSlots()
{
    return slots;
}

static void locateSharpenUniforms(int program)
{
    auto locate = [program](const char *name) { return vortgl::glGetUniformLocationARB(program, name); };
    slots.sharpenUniforms = SharpenUniforms{locate("tex"), locate("width"), locate("height"), locate("threshold"),
                                            locate("contrast")};
}

// Each program with the lookup of its uniform locations, for those that are set every frame.
struct ProgramFile {
    int *slot;
    const char *name, *vertex, *fragment;
    void (*locateUniforms)(int program);
};
static const ProgramFile PROGRAMS[] = {
    {&slots.progHeat, "heat", "glsl/basic.vs", "glsl/heat.fs", nullptr},
    {&slots.progSharpen, "sharpen", "glsl/basic_norm.vs", "glsl/sharpen.fs", locateSharpenUniforms},
    {&slots.progDepth, "depth", "glsl/basic.vs", "glsl/depth.fs", nullptr},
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

// The target of the layers over the glow below half scale: a render texture as large as the
// screen texture with half the window picture used, and no depth (the layers are flat). None on
// the reference path, which draws nothing into textures, or when it cannot be made.
static Texture *makeLayersTexture()
{
    if (!vortFastDrawing)
        return nullptr;
    int w = 0, h = 0;
    vortScreenTextureSize(&w, &h);
    Texture *texture = new Texture;
    vortMakeRenderTexture(texture, w, h, VORT_CLAMP | VORT_NOMIPMAP, vortScreenFormat());
    vortFixUsedArea(texture, SHOW_LAYERS_SCALE);
    if (vortMakeRenderTarget(texture, 0, 0))
        return texture;
    glDeleteTextures(1, &texture->name);
    delete texture;
    return nullptr;
}

struct ImageFile {
    Texture **slot;
    const char *path;
};
// The last slide's own picture, loaded as the slides are, though the slot holds the live video:
// a live reload of the picture goes into this texture, never into the video's.
static Texture *videoSlidePicture = nullptr;

// The single images, then the slides in index order; the last slide's own picture is the one
// before it, which is why the same picture is loaded twice.
static const ImageFile IMAGES[] = {
    {&slots.texSky, "data/taivas1.jpg"},
    {&slots.texFlare, "data/flare.jpg"},
    {&slots.texLogo, "data/zub.jpg"},
    {&slots.texTitle, "data/title.jpg"},
    {&slots.texCredits, "data/credits.jpg"},
    {&slots.texQuote, "data/quote.jpg"},
    {&slots.texVignette, "data/polari.jpg"},
    {&slots.texBlueTile, "data/blueg.jpg"},
    {&slots.slideTex[0], "data/oprod.jpg"},
    {&slots.slideTex[1], "data/usoprod.jpg"},
    {&slots.slideTex[2], "data/mw.jpg"},
    {&slots.slideTex[3], "data/zelmarq.jpg"},
    {&slots.slideTex[4], "data/halib.jpg"},
    {&slots.slideTex[5], "data/crude.jpg"},
    {&slots.slideTex[6], "data/exxon.jpg"},
    {&slots.slideTex[7], "data/curve.jpg"},
    {&slots.slideTex[8], "data/wor.jpg"},
    {&slots.slideTex[9], "data/cost.jpg"},
    {&slots.slideTex[10], "data/hofata.jpg"},
    {&slots.slideTex[11], "data/cot.jpg"},
    {&slots.slideTex[12], "data/doubt.jpg"},
    {&slots.slideTex[13], "data/chart.jpg"},
    {&slots.slideTex[14], "data/coff.jpg"},
    {&slots.slideTex[15], "data/accom.jpg"},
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
    slots.texScreen = vortScreenTexture();
    slots.glowChain = vortTextureChain();
    prepareFrameTargets();
    slots.texLayers = makeLayersTexture();
    particleSheet =
        vortLoadSpriteSheet(vortFindFile(SHEET_COLOUR).c_str(), vortFindFile(SHEET_ALPHA).c_str(), nullptr, 8, 8, 0);
    for (const ImageFile &image : IMAGES)
        *image.slot = vortLoadTexture(vortFindFile(image.path).c_str(), nullptr, nullptr, 1.0f, 1.0f, 1.0f, 0);
    slots.texNoise = vortNoiseTexture(256, 256, 0);
    slots.meshBox = vortMeshBox(1.0f, 0);
    slots.meshSphere = vortMeshSphere(32, 32, 0);
    slots.meshGrid = vortMeshGrid(32, 32, 1.0f, 1.0f, 1.0f, 0);
    slots.meshDome = vortMeshHemisphere(32, 16, 0);
    slots.texShadowDepth = vortDepthTexture(512, 512);
    slots.texVideoMip = vortBlankTexture(SHOW_CLIP_WIDTH, SHOW_CLIP_HEIGHT, 1.0f, 1.0f, 1.0f, 0);
    slots.texVideo = vortBlankTexture(SHOW_CLIP_WIDTH, SHOW_CLIP_HEIGHT, 1.0f, 1.0f, 1.0f, VORT_NOMIPMAP);
    slots.slideTex[SHOW_SLIDE_COUNT - 1] = texVideo;
    for (int i = 0; i < SHOW_CLIP_COUNT; i++)
        slots.videoClips[i] = vortVideoOpen(vortFindFile(CLIPS[i]).c_str(), 0);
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
        int handle = 0;
        if (vortWithoutFatal([&] { handle = loadProgram(program); })) {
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
