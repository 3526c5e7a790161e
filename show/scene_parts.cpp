// The scenes' shared steps. Relies on the asset slots, the texture bindings, the mesh drawer and
// the shadow projection.
#include "show/scene_parts.h"

#include "geometry/mesh.h"
#include "render/render_state.h"
#include "render/screen_quads.h"
#include "render/texture.h"
#include "shader/shadow.h"
#include "show/assets.h"

#include <GL/gl.h>

// Sets up a scene's colour or depth pass and draws the ground and sky that both scenes use. In the
// colour pass sceneBegin runs the shadow pass first, which calls the scene back for its depth
// image, and only then sets up the target, camera, light and mesh state. The flags it returns go
// on to sceneGround. sceneSky belongs after the lit drawing, because it leaves fog and lighting
// off.
static void sceneLighting(int flags, const float ambient[4], const float diffuse[4], const float position[4])
{
    if (flags & VORT_SCENE_DEPTH) {
        vortDisableTextures();
        return;
    }
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_SPECULAR, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glMaterialf(GL_FRONT, GL_SHININESS, 0.0f);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    vortShadowProject(texShadowDepth);
}

unsigned sceneBegin(const SceneOpening &opening, float ta, float t, int c, int d, int flags, Texture *target)
{
    const bool depthPass = flags & VORT_SCENE_DEPTH;
    // Comes before the target and camera are set, because the scene runs again inside it. The
    // depth flag keeps that inner call from starting another shadow pass.
    if (!depthPass)
        vortShadowPass(opening.scene, opening.light, 1.0f, ta, t, c, d, texShadowDepth);
    if (!(flags & VORT_SCENE_PREPARED)) {
        vortResetStateQuick(vortBlack);
        vortSetRenderTarget(target);
        vortFillScreen(opening.background, 0);
    }
    if (!(flags & VORT_SCENE_CAMERA_SET))
        vortSetCamera(&opening.camera);
    // Must follow the camera: OpenGL transforms the light position by the modelview matrix current
    // at the call.
    sceneLighting(flags, opening.ambient, opening.diffuse, opening.lightPosition);
    const unsigned meshFlags = depthPass ? VORT_CULLFRONT : 0;
    vortSetRenderState(meshFlags);
    return meshFlags;
}

void sceneGround(float y, unsigned meshFlags)
{
    glPushMatrix();
    glTranslatef(0.0f, y, 0.0f);
    glScalef(32.0f, 1.0f, 32.0f);
    vortDrawMesh(meshGrid, meshFlags);
    glPopMatrix();
}

void sceneSky(const float rgb[3], int video, float y)
{
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glColor3f(rgb[0], rgb[1], rgb[2]);
    if (video)
        vortBindTexturePair(texVideo, 0, texSky, 0, VORT_ADDSIGNED);
    else
        vortBindTexture(texSky, 0);
    glPushMatrix();
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    glTranslatef(0.0f, y, 0.0f);
    glScalef(256.0f, 256.0f, 256.0f);
    vortDrawMesh(meshDome, VORT_CULLFRONT);
    glPopMatrix();
}
