// The tank scene: the box tank on the ground grid under the sky dome, eight music-driven cameras,
// helicopters overhead, flares in the flashes, fire and smoke around the tank and a projected
// shadow. Relies on the scene values, the shared scene steps, the shadow pass, the box models,
// the particle renderer, the fire system and the show's assets.
#include "show/scenes.h"

#include "audio/music.h"
#include "particles/fire.h"
#include "show/helicopter.h"
#include "particles/particles.h"
#include "show/tank.h"
#include "render/render_state.h"
#include "render/screen_quads.h"
#include "render/view.h"
#include "shader/shadow.h"
#include "show/assets.h"
#include "show/cues.h"
#include "show/director.h"
#include "show/scene_parts.h"
#include "show/tank_values.h"

#include <GL/gl.h>

// The fire's emitters and the flares' positions: the fire system and the particle renderer read
// them by pointer.
static TankFire tankFire;
static float tankFlarePos[TANK_FLARES][3];

// Particle flags of the flares: rotate, keep the ones behind the eye, and the bit the renderer
// ignores; unsorted.
constexpr int FLARE_PARTICLE_FLAGS = VORT_PARTICLE_ROTATE | VORT_PARTICLE_KEEPALL | VORT_PARTICLE_IGNORED;
static_assert(FLARE_PARTICLE_FLAGS == 0x38, "the flares' particle flags");

static void drawFlares(float ta, float flash, const Camera *camera)
{
    float rotations[TANK_FLARES], sizes[TANK_FLARES], colours[TANK_FLARES][4], u;
    if (!tankFlares(ta, flash, tankFlarePos, rotations, sizes, colours, &u))
        return;
    float u4 = u * u * u * u;
    vortDrawParticles(texFlare, &tankFlarePos[0][0], nullptr, rotations, sizes, &colours[0][0], TANK_FLARES,
                      camera, 20.0f * u4, u4, FLARE_PARTICLE_FLAGS, VORT_ADD | VORT_NOZWRITE);
}

static void drawHelicoptersOverhead(float ta)
{
    if (!tankHelicoptersFly(ta))
        return;
    float positions[2][3];
    tankHelicopterPositions(ta, positions);
    for (const float *p : positions) {
        glPushMatrix();
        glTranslatef(p[0], p[1], p[2]);
        glScalef(0.5f, 0.5f, 0.5f);
        vortDrawHelicopter(ta, 9000.0f * ta);
        glPopMatrix();
    }
}

void drawTankScene(float ta, float t, int c, int d, int flags, Texture *target)
{
    const float flash = flashLevel;
    const float *s = vortSpectrum;
    const bool depthPass = flags & VORT_SCENE_DEPTH;
    const float m = tankFade(ta);
    float fog[4];
    tankFogColour(ta, flash, fog);
    Camera cameras[8];
    float fogEndFactor;
    tankViewCameras(ta, flash, s, cameras, &fogEndFactor);
    const SceneOpening opening = {drawTankScene,
                                  tankLightCamera(ta),
                                  fog,
                                  cameras[tankCameraChoice(ta, flash)],
                                  {0.1f * m, 0.1f * m, 0.1f * m, 0.1f * m},
                                  {2.5f * m * fog[0], 2.25f * m * fog[1], 2.0f * m * fog[2], 1.0f},
                                  {10.0f, 60.0f, 30.0f, 0.0f}};
    const Camera &camera = opening.camera;
    const unsigned meshFlags = sceneBegin(opening, ta, t, c, d, flags, target);
    if (!depthPass)
        vortSetFog(fog, 0.0f, 155.6f * fogEndFactor);

    vortDrawTank(tankTrackTime(ta, flash), 0.0f, tankBlastTime(ta));
    drawHelicoptersOverhead(ta);
    sceneGround(-0.25f, meshFlags);
    if (depthPass)
        return;

    const float sky[3] = {2.0f * m * fog[0], 2.0f * m * fog[1], 2.0f * m * fog[2]};
    sceneSky(sky, sceneSkyShowsVideo(TANK_SKY, ta, flash, s), 0.0f);
    drawFlares(ta, flash, &camera);

    tankFire = tankFireEmitters(ta, flash);
    if (ta > CUE_DROP)
        vortDrawFire(0.5f * ta, tankFireGravity(ta, flash), tankFire.kinds, tankFire.life, &tankFire.positions[0][0],
                     &tankFire.velocities[0][0], 0.0f, 0.0f, tankFire.windZ, tankFireSize(ta, flash), 1.0f, 1.0f,
                     camera);
}
