// Making textures: JPEG pictures padded to powers of two, sprite sheets, generated textures and
// the screen-size render textures. Relies on libjpeg, the mipmap filter and the loading progress
// report (app/load_progress.h).
#pragma once

#include "render/texture.h"

#include <cstdint>
#include <cstdio>

// A texture with the grid of animation cells its user walks through.
struct SpriteSheet {
    Texture *texture;
    int columns;
    int rows;
};

// The creation flags a made texture keeps: VORT_NOMIPMAP and VORT_CUBEMAP.
constexpr unsigned VORT_CREATION_FLAG_MASK = VORT_NOMIPMAP | VORT_CUBEMAP;
static_assert(VORT_CREATION_FLAG_MASK == 0x08000020u, "the creation bits of the flag word");

// Largest picture side the loader takes: a texture of twice that would not fit any adapter.
constexpr int VORT_MAX_PICTURE_SIDE = 16384;

// Maps a packed pixel (red in the low byte, alpha in the high byte) to another.
typedef uint32_t (*VortPixelFunction)(uint32_t pixel);

// Opens a file for binary reading; a missing file is fatal. Null when the override lets it pass.
FILE *vortOpenFile(const char *path);
Texture *vortLoadTexture(const char *colourPath, const char *alphaPath, VortPixelFunction pixelFunction,
                         float sScale, float tScale, float rScale, unsigned flags);
// Loads the pictures again into the same GL texture name, with the size and scales of the new
// image and the texture's own flags; false, with the texture as it was, when a picture cannot be
// read (the reason has been reported).
bool vortReloadTexture(Texture *texture, const char *colourPath, const char *alphaPath,
                       VortPixelFunction pixelFunction, float sScale, float tScale, float rScale);
SpriteSheet *vortLoadSpriteSheet(const char *colourPath, const char *alphaPath, VortPixelFunction pixelFunction,
                                 int columns, int rows, unsigned flags);
Texture *vortNoiseTexture(int width, int height, unsigned flags);
Texture *vortColourTexture(int width, int height, int red, int green, int blue, int alpha, float sScale,
                           float tScale, float rScale, unsigned flags);
Texture *vortBlankTexture(int width, int height, float sScale, float tScale, float rScale, unsigned flags);
Texture *vortScreenTexture();
// The screen render texture's size in texels (a side of one pixel gets one texel).
void vortScreenTextureSize(int *width, int *height);
// Makes texture a render texture of width x height zeros in format (GL_RGB8 or GL_RGBA8), with the
// picture's share of the screen texture size as its used area and flags as given. No loading-bar
// step: the glow chain (effects/glow.h) is made of these.
void vortMakeRenderTexture(Texture *texture, int width, int height, unsigned flags, unsigned format);
// GL_RGB8 when the framebuffer has fewer than 32 colour and alpha bits, else GL_RGBA8.
unsigned vortScreenFormat();
// Startup's default textures: two transparent-black 128 x 128 textures and vortWhiteTexture.
void vortCreateDefaultTextures();

// ---- Internal ----------------------------------------------------------------------------------
// The loader's own steps, declared for its tests.
// Converts count CMYK pixels to RGB. Writers that mark their pictures with an Adobe segment store
// the channels inverted (255 means no ink), the rest store ink amounts.
void vortCmykToRgb(const unsigned char *cmyk, unsigned char *rgb, int count, int inverted);
// A new heap buffer of width x height RGB bytes, top row first (greyscale and CMYK files are converted),
// or null when the file could not be decoded (only reachable under the override). The caller
// frees it with free().
unsigned char *vortDecodeJpeg(const char *path, int *width, int *height);
