// The show's assets: every program, texture, mesh and clip, loaded once in a fixed order into the
// plain slots below and kept until the process exits. The director and the scenes read the slots.
#pragma once

#include "effects/glow.h"
#include "geometry/mesh.h"
#include "particles/fire.h"
#include "texture/image_loading.h"
#include "texture/render_to_texture.h"

struct VideoClip;

// Slides held by slideTex; the last one is the live video, replaced by texVideo every frame.
constexpr int SHOW_SLIDE_COUNT = 17;
constexpr int SHOW_CLIP_COUNT = 12;

// GLSL program handles, as the GL gives them out.
extern int progHeat;
extern int progSharpen;
extern int progDepth;
// Where the sharpen program takes its uniforms: looked up whenever the program is built, at loading
// and at every reload, so no frame asks the GL for a name; -1 (ignored by GL) before the first.
struct SharpenUniforms {
    int tex, width, height, threshold, contrast;
};
extern SharpenUniforms sharpenUniforms;

// Full-screen texture: the frame target of the fast drawing path, which draws the scene into it
// and the screen passes from it into the glow chain's first level (drawn into directly).
extern Texture *texScreen;
// Full-screen texture and its halved copies: the reference path's frame target (level 0) and the
// glow.
extern TextureChain *glowChain;
// The fire and smoke sprite cells, particleSheet, are the fire's (particles/fire.h); the asset
// list loads them.

extern Texture *texSky;
extern Texture *texFlare;
extern Texture *texLogo;
extern Texture *texTitle;
extern Texture *texCredits;
extern Texture *texQuote;
extern Texture *texVignette;
extern Texture *texBlueTile;
extern Texture *slideTex[SHOW_SLIDE_COUNT];
// 256 x 256 random grey texels: the film grain.
extern Texture *texNoise;

extern Mesh *meshBox;
extern Mesh *meshSphere;
extern Mesh *meshGrid;
extern Mesh *meshDome;

// 512 x 512 depth image of the projected shadows.
extern DepthTexture *texShadowDepth;
// The clips' picture size, and so the video targets'.
constexpr int SHOW_CLIP_WIDTH = 256;
constexpr int SHOW_CLIP_HEIGHT = 128;
// The video targets; texVideo (no mipmaps) receives the clip on screen.
extern Texture *texVideoMip;
extern Texture *texVideo;
extern VideoClip *videoClips[SHOW_CLIP_COUNT];

// Creates every asset above in the show's order, one loading-bar step per texture, mesh and clip.
void loadShowAssets();

// Loads again every program and picture made from the file at path (as the asset list names it,
// e.g. "glsl/sharpen.fs"), into the same slots: a program replaces the old one only when it built
// without a failure, a picture goes into the same GL texture. Failures are reported through the
// error helpers, so the caller decides whether they end the process. Returns the number of slots
// replaced; 0 for a file no asset is made from.
int reloadShowFile(const char *path);
