// The show's assets: every program, texture, mesh and clip, loaded once in a fixed order into the
// record below and kept until the process exits. The director and the scenes read its slots.
#pragma once

#include "effects/glow.h"
#include "geometry/mesh.h"
#include "particles/fire.h"
#include "texture/image_loading.h"
#include "texture/render_to_texture.h"

struct VideoClip;

// Slides held by slideTex; the last one is the live video.
constexpr int SHOW_SLIDE_COUNT = 17;
constexpr int SHOW_CLIP_COUNT = 12;
// Below this picture scale the fast path draws the layers over the glow at this share of the
// window picture, which the picture is magnified into first and which is magnified to the window
// last; at or above it they are drawn at the window's own size.
constexpr float SHOW_LAYERS_SCALE = 0.5f;

// The clips' picture size, and so the video targets'.
constexpr int SHOW_CLIP_WIDTH = 256;
constexpr int SHOW_CLIP_HEIGHT = 128;

// Where the sharpen program takes its uniforms: looked up whenever the program is built, at loading
// and at every reload, so no frame asks the GL for a name; -1 (ignored by GL) before the first.
struct SharpenUniforms {
    int tex = -1, width = -1, height = -1, threshold = -1, contrast = -1;
};

// The asset record: one slot per program, texture, mesh and clip of the show. Everything reads it
// through the names below; only the asset list writes it: loadShowAssets fills every slot once,
// and reloadShowFile swaps a rebuilt program (with its uniforms) into its slot. A reloaded picture
// goes into the same texture, so a texture slot holds one object from loading to exit.
struct ShowAssetRecord {
    // GLSL program handles, as the GL gives them out.
    int progHeat;
    int progSharpen;
    int progDepth;
    SharpenUniforms sharpenUniforms;
    // Full-screen texture: the frame target of the fast drawing path, which draws the scene into
    // it and the screen passes from it into the glow chain's first level (drawn into directly).
    Texture *texScreen;
    // Full-screen texture and its halved copies: the reference path's frame target (level 0) and
    // the glow.
    TextureChain *glowChain;
    // Full-screen texture of which half the window picture's width and height are used: where the
    // fast path draws the layers over the glow while the picture is smaller than that. Null when
    // it cannot be drawn into; the layers then go to the window.
    Texture *texLayers;
    Texture *texSky;
    Texture *texFlare;
    Texture *texLogo;
    Texture *texTitle;
    Texture *texCredits;
    Texture *texQuote;
    Texture *texVignette;
    Texture *texBlueTile;
    // The slides; the last one is the live video: it holds texVideo, into which the director
    // decodes the clip on screen every frame.
    Texture *slideTex[SHOW_SLIDE_COUNT];
    // 256 x 256 random grey texels: the film grain.
    Texture *texNoise;
    Mesh *meshBox;
    Mesh *meshSphere;
    Mesh *meshGrid;
    Mesh *meshDome;
    // 512 x 512 depth image of the projected shadows.
    DepthTexture *texShadowDepth;
    // The video targets; texVideo (no mipmaps) receives the clip on screen.
    Texture *texVideoMip;
    Texture *texVideo;
    VideoClip *videoClips[SHOW_CLIP_COUNT];
};
// The fire and smoke sprite cells, particleSheet, are the fire's (particles/fire.h); the asset
// list loads them.

// The record's slots under the names the director and the scenes read them by.
extern const int &progHeat;
extern const int &progSharpen;
extern const int &progDepth;
extern const SharpenUniforms &sharpenUniforms;
extern Texture *const &texScreen;
extern TextureChain *const &glowChain;
extern Texture *const &texLayers;
extern Texture *const &texSky;
extern Texture *const &texFlare;
extern Texture *const &texLogo;
extern Texture *const &texTitle;
extern Texture *const &texCredits;
extern Texture *const &texQuote;
extern Texture *const &texVignette;
extern Texture *const &texBlueTile;
extern Texture *const (&slideTex)[SHOW_SLIDE_COUNT];
extern Texture *const &texNoise;
extern Mesh *const &meshBox;
extern Mesh *const &meshSphere;
extern Mesh *const &meshGrid;
extern Mesh *const &meshDome;
extern DepthTexture *const &texShadowDepth;
extern Texture *const &texVideoMip;
extern Texture *const &texVideo;
extern VideoClip *const (&videoClips)[SHOW_CLIP_COUNT];

// Creates every asset above in the show's order, one loading-bar step per texture, mesh and clip.
void loadShowAssets();

// Loads again every program and picture made from the file at path (as the asset list names it,
// e.g. "glsl/sharpen.fs"), into the same slots: a program replaces the old one only when it built
// without a failure, a picture goes into the same GL texture. Failures are reported through the
// error helpers, so the caller decides whether they end the process. Returns the number of slots
// replaced; 0 for a file no asset is made from.
int reloadShowFile(const char *path);

// ---- Internal ----------------------------------------------------------------------------------
// The record itself, for tests that load a few assets of their own into it rather than the list.
ShowAssetRecord &showAssetTestSlots();
