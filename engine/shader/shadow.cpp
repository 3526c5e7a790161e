// The shadow pass and the shadow projection. The pass draws into the lower-left corner of the back
// buffer and copies the depth out, like every render-to-texture of the engine, or, where that
// cannot give the whole map or on the fast path, straight into the depth texture.
#include "shader/shadow.h"

#include "render/caps.h"
#include "app/display.h"
#include "render/picture_scale.h"
#include "render/render_state.h"

#include <GL/gl.h>
#include <GL/glu.h>

// Maps -1..1 to 0..1 on x, y and z; column-major.
static const float biasMatrix[16] = {0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f,
                                     0.0f, 0.0f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 1.0f};

// The render target during and after a pass: a record of the depth image's size that outlives the
// call, so a target left pointing at it never dangles.
static Texture shadowTarget;

static void setLightMatrices(const Camera &light, float aspect, DepthTexture *depth)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(light.fov, aspect, light.near, light.far);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(light.eye[0], light.eye[1], light.eye[2], light.target[0], light.target[1], light.target[2],
              light.up[0], light.up[1], light.up[2]);
    glGetFloatv(GL_MODELVIEW_MATRIX, depth->lightModelview);
    glGetFloatv(GL_PROJECTION_MATRIX, depth->lightProjection);
}

// Whether the pass draws into the depth texture through a framebuffer of its own: on the fast
// path, and wherever copying from the back buffer cannot give the whole map (a window smaller
// than the map, or a multisampled one).
static bool drawsDirectly(const DepthTexture *depth)
{
    return vortFastDrawing || vortScreenWidth < depth->width || vortScreenHeight < depth->height ||
           vortWindowSamples() > 1 || vortPictureScale < 1.0f;
}

// The side of the map drawn into directly: it follows the picture scale, and is never more than twice
// the picture's longer side. A map of 512 behind a picture of 64x36 would cost a hundred times the
// picture's own pixels every frame; at twice its side a tiny picture's shadows are hardly coarser.
static int directSide(int side)
{
    int longer = vortScaledSide(vortScreenWidth > vortScreenHeight ? vortScreenWidth : vortScreenHeight);
    int scaled = vortScaledSide(side);
    return scaled < 2 * longer ? scaled : 2 * longer;
}

void vortShadowPass(VortSceneFunction draw, const Camera &light, float aspect, float ta, float t, int c, int d,
                    DepthTexture *depth)
{
    vortResetStateQuick(vortBlack);
    shadowTarget = Texture{0, 1.0f, 1.0f, 1.0f, depth->width, depth->height, 0};
    static bool direct = false;
    if (!direct && drawsDirectly(depth))
        direct = vortMakeDepthTarget(&shadowTarget, depth->name);
    // Entering the map clears all of it to the far plane (it stands for the window's depth, just
    // cleared), so a lookup beyond the corner drawn below finds no older shadow.
    vortSetRenderTarget(&shadowTarget);
    // Drawn into directly, the map follows the picture: a smaller picture needs no finer shadows.
    int width = direct ? directSide(depth->width) : depth->width;
    int height = direct ? directSide(depth->height) : depth->height;
    depth->usedS = shadowTarget.sScale = (float)width / depth->width;
    depth->usedT = shadowTarget.tScale = (float)height / depth->height;
    vortSetViewport();
    setLightMatrices(light, aspect, depth);

    // The offset pushes the stored depth just behind each occluder, so a lit surface never
    // shadows itself.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    glShadeModel(GL_FLAT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    draw(ta, t, c, d, VORT_SHADOW_PASS, nullptr);

    vortgl::glActiveTextureARB(GL_TEXTURE0_ARB);
    glBindTexture(GL_TEXTURE_2D, depth->name);
    if (!vortResolveTarget(&shadowTarget))
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    // Drawing goes back to the window, so that the next clear is the window's, not the map's.
    vortSetRenderTarget(nullptr);

    vortDisableTextures();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glShadeModel(GL_SMOOTH);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void vortShadowProject(DepthTexture *depth)
{
    vortDisableTextures();
    vortgl::glActiveTextureARB(GL_TEXTURE0_ARB);

    // T = used corner x bias x light projection x light view, computed on the modelview stack.
    float light[16];
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // A map drawn into its lower-left corner only is looked up there.
    if (depth->usedS < 1.0f || depth->usedT < 1.0f)
        glScalef(depth->usedS, depth->usedT, 1.0f);
    glMultMatrixf(biasMatrix);
    glMultMatrixf(depth->lightProjection);
    glMultMatrixf(depth->lightModelview);
    glGetFloatv(GL_MODELVIEW_MATRIX, light);
    glPopMatrix();

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, depth->name);

    // Eye planes are taken through the inverse of the current modelview (the camera's view), so
    // the generated coordinates are the light-space coordinates of each world position.
    static const GLenum coords[4] = {GL_S, GL_T, GL_R, GL_Q};
    static const GLenum generation[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
    for (int row = 0; row < 4; row++) {
        const float plane[4] = {light[row], light[row + 4], light[row + 8], light[row + 12]};
        glTexGeni(coords[row], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
        glTexGenfv(coords[row], GL_EYE_PLANE, plane);
        glEnable(generation[row]);
    }

    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_ARB, GL_COMPARE_R_TO_TEXTURE_ARB);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_ARB, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE_ARB, GL_LUMINANCE);

    static const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}
