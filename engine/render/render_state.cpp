// The render-state presets of the flag word and the two state resets. Caches nothing: every call
// issues its GL state in full.
#include "render/render_state.h"

#include "app/display.h"
#include "render/caps.h"
#include "render/render_target.h"
#include "render/view.h"

#include <GL/gl.h>
#include <cstddef>

// Turns a flag word into culling, depth, blending, alpha-test, shading and stencil state through
// small helpers that run in a fixed order, since later ones override earlier ones. Both resets
// bring the state to a known base, clear if given a colour, and only then drop the render target,
// so the clear lands in the target that was current. The 2D set-up builds on the same flag
// translation and then forces what flat drawing needs.
const float vortBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};

struct BlendMode {
    unsigned bit;
    GLenum source;
    GLenum destination;
};

// The first bit of this list present in a flag word chooses its blending.
static const BlendMode blendModes[] = {
    {VORT_ADD, GL_ONE, GL_ONE},
    {VORT_MULINV, GL_ZERO, GL_ONE_MINUS_SRC_COLOR},
    {VORT_INVERT, GL_ONE_MINUS_DST_COLOR, GL_ZERO},
    {VORT_MUL, GL_ZERO, GL_SRC_COLOR},
    {VORT_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {VORT_INVDSTALPHA, GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA},
    {VORT_DSTALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA},
    {VORT_SCREEN, GL_ONE, GL_ONE_MINUS_SRC_COLOR},
    {VORT_EXCLUSION, GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_COLOR},
};

static void setCulling(unsigned f)
{
    // VORT_NOCULL wins over VORT_CULLFRONT: the face selection is then left as it was.
    if (f & VORT_NOCULL) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace((f & VORT_CULLFRONT) ? GL_FRONT : GL_BACK);
}

static void setDepth(unsigned f)
{
    if (f & VORT_NODEPTH)
        glDisable(GL_DEPTH_TEST);
    else
        glEnable(GL_DEPTH_TEST);
    // The base comparison; setBlending must run after this because it loosens it to GL_LEQUAL for
    // blended drawing.
    glDepthFunc(GL_LESS);
    glDepthMask((f & (VORT_NODEPTH | VORT_NOZWRITE)) ? GL_FALSE : GL_TRUE);
}

static void setBlending(unsigned f)
{
    // Table order settles conflicts: VORT_ADD with VORT_ALPHA matches the VORT_ADD row first, so
    // it blends GL_ONE, GL_ONE and leaves the alpha test off.
    for (const BlendMode &mode : blendModes) {
        if (!(f & mode.bit))
            continue;
        glEnable(GL_BLEND);
        glBlendFunc(mode.source, mode.destination);
        // Lets a blended pass over geometry already drawn at the same depth pass the test, which
        // GL_LESS would reject.
        glDepthFunc(GL_LEQUAL);
        if (mode.bit == VORT_ALPHA) {
            glEnable(GL_ALPHA_TEST);
            glAlphaFunc(GL_GREATER, 0.0f);
        }
        return;
    }
    glDisable(GL_BLEND);
}

int vortSetRenderState(unsigned flags)
{
    unsigned f = flags & VORT_RENDER_STATE_MASK;
    setCulling(f);
    setDepth(f);
    // Must precede setBlending, which turns the test back on for VORT_ALPHA to drop fragments of
    // zero alpha.
    glDisable(GL_ALPHA_TEST);
    setBlending(f);
    glShadeModel((f & VORT_FLAT) ? GL_FLAT : GL_SMOOTH);
    // There is no else branch: without the bit, a stencil test already enabled stays on. Each
    // fragment that passes lowers the stored value by one, stopping at 0, so three layers over a 5
    // leave 2.
    if (f & VORT_STENCIL) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, ~0u);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
    }
    return 0;
}

template <size_t N> static void disableAll(const GLenum (&capabilities)[N])
{
    for (GLenum capability : capabilities)
        glDisable(capability);
}

// Called once GL_COLOR_MATERIAL is off; while it is on, the current colour overrides the material
// values it tracks.
static void resetMaterial()
{
    const float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, vortBlack);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, vortBlack);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.0f);
}

void vortResetState(const float *colour)
{
    glFrontFace(GL_CCW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    static const GLenum offFirst[] = {GL_LIGHTING, GL_BLEND, GL_FOG};
    disableAll(offFirst);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    static const GLenum texturing[] = {GL_TEXTURE_GEN_Q, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_S,
                                       GL_TEXTURE_GEN_T, GL_TEXTURE_1D,    GL_TEXTURE_2D};
    disableAll(texturing);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_NORMALIZE);
    glDisable(GL_AUTO_NORMAL);
    glEnable(GL_ALPHA_TEST);
    // The test is enabled but passes every fragment, so nothing is dropped until another function
    // is set.
    glAlphaFunc(GL_ALWAYS, 0.0f);
    static const GLenum extras[] = {GL_COLOR_MATERIAL, GL_DITHER,       GL_LINE_SMOOTH,
                                    GL_POLYGON_SMOOTH, GL_POINT_SMOOTH, GL_SCISSOR_TEST,
                                    GL_STENCIL_TEST,   GL_LINE_STIPPLE, GL_LOGIC_OP};
    disableAll(extras);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    for (int plane = 0; plane < 6; plane++)
        glDisable(GL_CLIP_PLANE0 + plane);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // glClear obeys the depth and colour masks, so both are opened before the clear below.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    resetMaterial();
    if (vortHasCubeMap)
        glDisable(GL_TEXTURE_CUBE_MAP);
    if (vortAntiAlias == 1)
        glEnable(GL_MULTISAMPLE);
    if (colour)
        vortClear(colour);
    vortSetRenderTarget(nullptr);
}

void vortResetStateQuick(const float *colour)
{
    vortSetRenderState(0);
    vortDisableTextures();
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (colour)
        vortClear(colour);
    vortSetRenderTarget(nullptr);
}

void vortClear(const float *colour)
{
    vortSetViewport();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    vortClearTarget(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Compares addresses, not values: another array holding 0, 0, 0, 1 still goes on to draw the
    // quad.
    if (colour == vortBlack)
        return;
    vortPushState();
    vortOrtho(0);
    static const GLenum washOff[] = {GL_FOG, GL_TEXTURE_2D, GL_CULL_FACE, GL_DEPTH_TEST, GL_LIGHTING};
    disableAll(washOff);
    glEnable(GL_BLEND);
    // The buffer was just cleared to zero, so adding gives the colour itself: 0 + 0.3 = 0.3. With
    // the depth test off the quad writes no depth, which stays at 1.
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4f(colour[0], colour[1], colour[2], colour[3]);
    vortScreenQuad();
    vortPopState();
}

void vortDisableTextures()
{
    // Counts down so that the last unit selected is 0, the one later texture calls then act on.
    for (int unit = 3; unit >= 0; unit--) {
        vortgl::glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        if (vortHasCubeMap)
            glDisable(GL_TEXTURE_CUBE_MAP);
        glDisable(GL_TEXTURE_2D);
    }
}

static void disableTextureGeneration()
{
    glDisable(GL_TEXTURE_GEN_Q);
    glDisable(GL_TEXTURE_GEN_R);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
}

void vortBegin2D(unsigned flags)
{
    vortSetRenderState(flags | VORT_NOCULL | VORT_NODEPTH);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    disableTextureGeneration();
    // Overrides the GL_FLAT that VORT_FLAT in flags would have chosen above.
    glShadeModel(GL_SMOOTH);
    glDisable(GL_AUTO_NORMAL);
    if (vortHasCubeMap)
        glDisable(GL_TEXTURE_CUBE_MAP);
    vortOrtho(flags);
}
