// The scene table: each 3D scene's name, animation time and drawing.
#include "show/scenes.h"

#include "show/timeline.h"

// The helicopters fly on the music position itself.
static float musicTime(float t, const float *)
{
    return t;
}

const ShowSceneEntry showScenes[SHOW_SCENE_COUNT] = {
    {"tank", showTankTime, drawTankScene},
    {"helicopters", musicTime, drawHelicopterScene},
};
