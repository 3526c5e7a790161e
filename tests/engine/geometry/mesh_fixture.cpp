// The geometry tests' view and read-back helpers.
#include "tests/engine/geometry/mesh_fixture.h"

#include "render/render_state.h"

#include <GL/gl.h>

int viewPixel(float coordinate)
{
    return (int)((coordinate / VIEW_HALF_EXTENT + 1.0f) * 0.5f * VIEW_SIZE);
}

void setView()
{
    glViewport(0, 0, VIEW_SIZE, VIEW_SIZE);
    // Feedback reports texture coordinates after this matrix, so it must be the identity for
    // feedbackOf to see what the list sent.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-VIEW_HALF_EXTENT, VIEW_HALF_EXTENT, -VIEW_HALF_EXTENT, VIEW_HALF_EXTENT, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DITHER);
    glFrontFace(GL_CCW);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

Pixel drawUnlit(const Mesh *mesh, int x, int y)
{
    setView();
    vortDrawMesh(mesh, VORT_NOCULL);
    return readPixel(x, y);
}

void drawLit(const Mesh *mesh)
{
    static const float white[4] = {1, 1, 1, 1};
    static const float black[4] = {0, 0, 0, 1};
    // The fourth component 0 makes the light directional; GL transforms it by the current
    // modelview, so it is set after setView.
    static const float fromFrontLowerLeft[4] = {-0.6f, -0.3f, 1.0f, 0.0f};
    setView();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glLightfv(GL_LIGHT0, GL_POSITION, fromFrontLowerLeft);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, black);
    glLightfv(GL_LIGHT0, GL_SPECULAR, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
    vortDrawMesh(mesh, 0);
    glDisable(GL_LIGHTING);
}

FeedbackTriangle feedbackOf(const Mesh *mesh)
{
    // Per vertex in RGBA mode: x, y, z, four colour and four texture components.
    constexpr int VERTEX_FLOATS = 11;
    static GLfloat buffer[1024];
    setView();
    glFeedbackBuffer(1024, GL_3D_COLOR_TEXTURE, buffer);
    glRenderMode(GL_FEEDBACK);
    vortDrawMesh(mesh, VORT_NOCULL);
    const GLint used = glRenderMode(GL_RENDER);
    FeedbackTriangle triangle = {false, {0, 0, 0}, {0, 0, 0}};
    // Token, vertex count and three vertices take 2 + 33 = 35 floats. A negative count, GL's sign
    // of overflow, fails here too.
    if (used < 2 + 3 * VERTEX_FLOATS || buffer[0] != GL_POLYGON_TOKEN || buffer[1] != 3)
        return triangle;
    triangle.found = true;
    for (int v = 0; v < 3; v++) {
        triangle.s[v] = buffer[2 + v * VERTEX_FLOATS + 7];
        triangle.t[v] = buffer[2 + v * VERTEX_FLOATS + 8];
    }
    return triangle;
}
