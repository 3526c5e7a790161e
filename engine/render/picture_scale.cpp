// The picture scale and the textures whose used areas follow it. Each keeps its used area at
// scale 1, so returning to 1 restores exactly the areas the render textures were made with.
// Beyond the used area a texture holds black, as it does at scale 1, where nothing is ever drawn
// there: the glow's blur and the sharpen pass read a few texels past the edge.
#include "render/picture_scale.h"

#include "render/texture.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct ScaledTexture {
    Texture *texture;
    float sShare;
    float tShare;
};

// The frame and a glow chain of up to sixteen levels, with room to spare.
constexpr int MAX_SCALED = 24;

// The picture scale's record, written only by this module's functions.
struct PictureScale {
    float scale;
    ScaledTexture scaled[MAX_SCALED];
    int scaledCount;
};
PictureScale record = {1.0f, {}, 0};

bool registered(const Texture *texture)
{
    for (int i = 0; i < record.scaledCount; i++)
        if (record.scaled[i].texture == texture)
            return true;
    return false;
}

} // namespace

const float &vortPictureScale = record.scale;

float vortScaledShare(float share, int size, float scale)
{
    if (scale >= 1.0f)
        return share;
    float texels = floorf(share * size * scale + 0.5f);
    return (texels < 1.0f ? 1.0f : texels) / size;
}

void vortScaleWithPicture(Texture *texture)
{
    if (registered(texture) || record.scaledCount == MAX_SCALED)
        return;
    record.scaled[record.scaledCount++] = ScaledTexture{texture, texture->sScale, texture->tScale};
    texture->sScale = vortScaledShare(texture->sScale, texture->width, vortPictureScale);
    texture->tScale = vortScaledShare(texture->tScale, texture->height, vortPictureScale);
}

void vortFixUsedArea(Texture *texture, float scale)
{
    texture->sScale = vortScaledShare(texture->sScale, texture->width, scale);
    texture->tScale = vortScaledShare(texture->tScale, texture->height, scale);
}

// Zeros the band of VORT_PICTURE_EDGE texels just beyond the used area, right and top, with the
// corner: whatever a larger scale drew there is gone, and a read past the edge finds black.
static void clearBeyond(const Texture *texture)
{
    int width = (int)(texture->width * texture->sScale), height = (int)(texture->height * texture->tScale);
    int right = std::min(VORT_PICTURE_EDGE, texture->width - width);
    int top = std::min(VORT_PICTURE_EDGE, texture->height - height);
    static std::vector<unsigned char> zeros;
    zeros.resize((size_t)std::max(texture->width, texture->height) * VORT_PICTURE_EDGE * 4);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glBindTexture(GL_TEXTURE_2D, texture->name);
    if (right > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, width, 0, right, height + top, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
    if (top > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, height, width, top, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
    glBindTexture(GL_TEXTURE_2D, bound);
    glPopClientAttrib();
}

void vortSetPictureScale(float scale)
{
    float previous = vortPictureScale;
    record.scale = scale < VORT_MIN_PICTURE_SCALE ? VORT_MIN_PICTURE_SCALE : scale > 1.0f ? 1.0f : scale;
    if (vortPictureScale == previous)
        return;
    for (int i = 0; i < record.scaledCount; i++) {
        Texture *texture = record.scaled[i].texture;
        texture->sScale = vortScaledShare(record.scaled[i].sShare, texture->width, vortPictureScale);
        texture->tScale = vortScaledShare(record.scaled[i].tShare, texture->height, vortPictureScale);
        clearBeyond(texture);
    }
}

int vortScaledSide(int side)
{
    if (vortPictureScale >= 1.0f)
        return side;
    int scaledSide = (int)(side * vortPictureScale + 0.5f);
    return scaledSide < 1 ? 1 : scaledSide;
}
