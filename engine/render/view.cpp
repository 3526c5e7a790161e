// The 2D projection, state save/restore, the camera, fog and texture-matrix transforms. Every
// viewport comes from the render record (vortSetViewport); nothing here is cached.
#include "render/view.h"

#include "app/display.h"
#include "render/caps.h"

#include <GL/gl.h>
#include <GL/glu.h>

void vortOrtho(unsigned)
{
    vortSetViewport();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Near 1 and far -1 make the z scale +1 instead of glOrtho's usual sign flip, so z = 0.5 stays
    // 0.5.
    glOrtho(-1.0, 1.0, -1.0, 1.0, 1.0, -1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void vortScreenQuad()
{
    static const float corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    glBegin(GL_QUADS);
    for (const auto &corner : corners) {
        // Maps -1..1 to 0..1, so t = 0 lies at the bottom edge. Both units' coordinates must be
        // set before glVertex2f, which emits the vertex with the current values.
        float s = (corner[0] + 1.0f) * 0.5f;
        float t = (corner[1] + 1.0f) * 0.5f;
        vortgl::glMultiTexCoord2fARB(GL_TEXTURE0_ARB, s, t);
        vortgl::glMultiTexCoord2fARB(GL_TEXTURE1_ARB, s, t);
        glVertex2f(corner[0], corner[1]);
    }
    glEnd();
}

// Line, transform, colour buffer, evaluator and scissor state are deliberately not saved.
static constexpr GLbitfield SAVED_GROUPS =
    GL_CURRENT_BIT | GL_POINT_BIT | GL_POLYGON_BIT | GL_POLYGON_STIPPLE_BIT | GL_PIXEL_MODE_BIT |
    GL_LIGHTING_BIT | GL_FOG_BIT | GL_DEPTH_BUFFER_BIT | GL_ACCUM_BUFFER_BIT | GL_STENCIL_BUFFER_BIT |
    GL_VIEWPORT_BIT | GL_ENABLE_BIT | GL_HINT_BIT | GL_LIST_BIT | GL_TEXTURE_BIT;
// GL_ENABLE_BIT still restores switches such as blending and the scissor test, but the blend
// function belongs to the colour buffer group and keeps its last value.
static_assert(SAVED_GROUPS == 0x6AFFB, "attribute groups of vortPushState");

// GL_MODELVIEW must stay last: the matrix mode is not among the saved groups, so the loops' final
// entry decides the mode callers get back.
static const GLenum matrixStacks[] = {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW};

void vortPushState()
{
    glPushAttrib(SAVED_GROUPS);
    for (GLenum mode : matrixStacks) {
        glMatrixMode(mode);
        glPushMatrix();
    }
}

void vortPopState()
{
    // Attributes come back first because they include the active texture unit. The GL_TEXTURE pop
    // then acts on the unit whose matrix was pushed, even if drawing selected another one.
    glPopAttrib();
    for (GLenum mode : matrixStacks) {
        glMatrixMode(mode);
        glPopMatrix();
    }
}

// The eye sits on the negative z axis looking towards +z at the origin, so world +x points left in
// the picture. A distance of 0 would put eye and target on the same point and leave no view
// direction.
Camera vortMakeCamera(float distance)
{
    return Camera{{0.0f, 0.0f, -distance}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f},
                  0.1f, 1000.0f, 90.0f, 0.0f};
}

void vortSetCamera(const Camera *camera)
{
    vortSetViewport();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Issued before the perspective, so it acts after projection: a shift of 0.5 moves the picture
    // by a quarter of its width at any depth.
    glTranslatef(camera->shift[0], camera->shift[1], 0.0f);
    gluPerspective(camera->fov, (double)vortAspect / vortLetterbox, camera->near, camera->far);
    glRotatef(camera->roll, 0.0f, 0.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(camera->eye[0], camera->eye[1], camera->eye[2], camera->target[0], camera->target[1],
              camera->target[2], camera->up[0], camera->up[1], camera->up[2]);
}

// Halfway between start and end the fog colour is mixed in by half. Density has no effect in
// linear mode. Fog stays on until it is disabled or a surrounding vortPopState restores the
// earlier state.
void vortSetFog(const float *colour, float start, float end)
{
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_DENSITY, 1.0f);
    glFogfv(GL_FOG_COLOR, colour);
    glFogf(GL_FOG_START, start);
    glFogf(GL_FOG_END, end);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
}

// Multiplies the texture matrix of one unit by transform; unit 0 is selected afterwards and the
// caller's matrix mode restored.
static void transformTextureUnit(int unit, void(APIENTRY *transform)(GLfloat, GLfloat, GLfloat), float x,
                                 float y, float z)
{
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_TEXTURE);
    if (unit >= 0 && unit <= 3) {
        vortgl::glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        transform(x, y, z);
    }
    vortgl::glActiveTextureARB(GL_TEXTURE0_ARB);
    glMatrixMode(mode);
}

// Multiplies what is already loaded, so call it after vortBindTexture, which reloads unit 0's
// matrix. With sScale 0.5, an x of 2 makes coordinates 0..1 span twice the used area.
void vortTexScale(int unit, float x, float y, float z)
{
    transformTextureUnit(unit, glScalef, x, y, z);
}

void vortTexTranslate(int unit, float x, float y, float z)
{
    transformTextureUnit(unit, glTranslatef, x, y, z);
}
