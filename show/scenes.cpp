// The scene table: each 3D scene's name, when it shows, its animation time and its drawing.
#include "show/scenes.h"

#include "show/helicopter_values.h"
#include "show/tank_values.h"

// The helicopters fly on the music position itself.
static float musicTime(float t, const float *)
{
    return t;
}

const ShowSceneEntry showScenes[SHOW_SCENE_COUNT] = {
    {"tank", nullptr, tankAnimationTime, drawTankScene},
    {"helicopters", helicopterSceneShowsAt, musicTime, drawHelicopterScene},
};
