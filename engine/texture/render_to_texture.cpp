// Render-to-texture: the picture is drawn into the lower-left corner of the back buffer and copied
// into the target, unless the target has a framebuffer of its own (render_target.h). Also CPU uploads with a box-filtered chain, and depth textures.
#include "texture/render_to_texture.h"

#include "app/frame_stages.h"
#include "render/caps.h"
#include "render/render_state.h"
#include "render/render_target.h"
#include "texture/mipmaps.h"

int vortGrabScreen(Texture *texture)
{
    VortStageScope stage(VORT_STAGE_READS);
    vortBindTexture(texture, 0);
    if (!texture)
        return 0;
    int width = (int)(texture->width * texture->sScale);
    int height = (int)(texture->height * texture->tScale);
    // Drawn straight into the texture, or resolved from a multisampled window (which GL cannot
    // copy from): the picture is in the texture already.
    if (vortResolveTarget(texture) || vortCopyResolved(texture, width, height))
        return 0;
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    return 0;
}

// Halves a 2w x 2h image into its first w x h texels, each the rounded mean of a 2 x 2 block.
// Writes land at or before the texels still to be read, so the buffer serves as its own source.
static void boxHalve(unsigned char *pixels, int w, int h)
{
    int oldRow = 2 * w * 4;
    for (int c = 0; c < 4; c++)
        for (int j = 0; j < h; j++)
            for (int x = 0; x < w; x++) {
                const unsigned char *top = pixels + 2 * j * oldRow + 2 * x * 4 + c;
                const unsigned char *bottom = top + oldRow;
                pixels[(j * w + x) * 4 + c] = (unsigned char)((top[0] + top[4] + bottom[0] + bottom[4] + 2) / 4);
            }
}

void vortUploadTexture(Texture *texture, unsigned char *pixels)
{
    vortBindTexture(texture, 0);
    if (!texture)
        return;
    int w = texture->width, h = texture->height;
    vortUploadLevel(0, w, h, pixels);
    if (texture->flags & VORT_NOMIPMAP)
        return;
    // Once one side is 1 the texels are only re-read as a smaller image, without averaging; a
    // 1 x 1 texture still gets a 1 x 1 level 1.
    int level = 1;
    do {
        if (w > 1 && h > 1) {
            w /= 2;
            h /= 2;
            boxHalve(pixels, w, h);
        } else {
            w = (w + 1) / 2;
            h = (h + 1) / 2;
        }
        vortUploadLevel(level++, w, h, pixels);
    } while (w > 1 || h > 1);
}

DepthTexture *vortDepthTexture(int width, int height)
{
    DepthTexture *depth = new DepthTexture{};
    depth->width = width;
    depth->height = height;
    depth->usedS = 1.0f;
    depth->usedT = 1.0f;
    glGenTextures(1, &depth->name);
    glBindTexture(GL_TEXTURE_2D, depth->name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    return depth;
}
