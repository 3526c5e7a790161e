// The helicopter formation scene: three box helicopters high above the ground grid under the sky
// dome, three chase cameras cutting every four beats, and a smoke trail that jumps between the
// helicopters. Relies on the scene values, the shared scene steps, the shadow pass, the box
// helicopter, the fire system and the show's assets.
#include "show/scenes.h"

#include "audio/music.h"
#include "particles/fire.h"
#include "show/helicopter.h"
#include "render/render_state.h"
#include "render/screen_quads.h"
#include "render/view.h"
#include "shader/shadow.h"
#include "show/assets.h"
#include "show/cues.h"
#include "show/director.h"
#include "show/scene_parts.h"
#include "show/helicopter_values.h"

#include <GL/gl.h>
#include <cmath>

// The smoke trail's emitters: only entry 0 is ever filled, and its position carries over from
// frame to frame; the others stay silent (kind 0, life offset 0).
static int heliSmokeKinds[SCENE_EMITTERS];
static float heliSmokeLife[SCENE_EMITTERS];
static float heliSmokePos[SCENE_EMITTERS][3];
static float heliSmokeVel[SCENE_EMITTERS][3];

static void drawFormation(float ta)
{
    float positions[3][3];
    helicopterPositions(ta, positions);
    const float p = 9000.0f * ta;
    // Banking axes and rotor phases of the lead, right and left helicopters.
    const float axes[3][3] = {{1.0f, 0.0f, 0.0f},
                              {1.0f, 0.0f, 0.4f * std::sin(0.5f * ta)},
                              {1.0f, 0.0f, 0.4f * std::cos(1.4f * ta)}};
    const float rotors[3] = {p + 75.0f, p + 27.0f, p};
    for (int i = 0; i < 3; i++) {
        glPushMatrix();
        glTranslatef(positions[i][0], positions[i][1], positions[i][2]);
        glRotatef(15.0f, axes[i][0], axes[i][1], axes[i][2]);
        vortDrawHelicopter(ta, rotors[i]);
        glPopMatrix();
    }
}

void drawHelicopterScene(float ta, float t, int c, int d, int flags, Texture *target)
{
    const float flash = flashLevel;
    const float *s = vortSpectrum;
    const bool depthPass = flags & VORT_SCENE_DEPTH;
    Camera cameras[3];
    helicopterChaseCameras(ta, flash, s, cameras);
    const SceneOpening opening = {drawHelicopterScene,
                                  helicopterLightCamera(),
                                  sceneSkyColour,
                                  cameras[helicopterCameraChoice(ta)],
                                  {0.1f, 0.1f, 0.1f, 0.1f},
                                  {1.0f, 1.0f, 1.0f, 1.0f},
                                  {10.0f, 160.0f, 30.0f, 0.0f}};
    const Camera &camera = opening.camera;
    const unsigned meshFlags = sceneBegin(opening, ta, t, c, d, flags, target);

    drawFormation(ta);
    sceneGround(-20.0f, meshFlags);
    if (depthPass)
        return;

    const float sky[3] = {2.0f * sceneSkyColour[0], 2.0f * sceneSkyColour[1], 2.0f * sceneSkyColour[2]};
    sceneSky(sky, sceneSkyShowsVideo(HELICOPTER_SKY, ta, flash, s), -20.0f);

    helicopterSmokeEmitter(ta, heliSmokeKinds, heliSmokeLife, heliSmokePos, heliSmokeVel);
    if (ta > CUE_DROP)
        vortDrawFire(0.5f * ta, 0.0f, heliSmokeKinds, heliSmokeLife, &heliSmokePos[0][0], &heliSmokeVel[0][0], 0.0f,
                     0.0f, -1400.0f, 3.0f, 1.0f, 1.0f, camera);
}
