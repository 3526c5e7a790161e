// The show's 3D scenes in one table: each row says when its scene shows, the timeline picks a row
// for each moment (showSceneAt) and the director draws it. A scene is a row here plus its own
// files (show/<name>_scene.cpp for the drawing, show/<name>_values.cpp for its pure values, the
// moments it shows at among them). Every scene is called by the director for
// the colour pass (flags 0) and calls itself back through the shadow pass for the depth image
// (VORT_SHADOW_PASS, 11: the pass flags of shader/shadow.h).
#pragma once

#include "shader/shadow.h"

// ta: the scene's animation time in patterns; t: the music position, passed on to the shadow pass;
// c and d: caller words passed on unchanged; flags: the pass; target: the frame target or null.
void drawTankScene(float ta, float t, int c, int d, int flags, Texture *target);
void drawHelicopterScene(float ta, float t, int c, int d, int flags, Texture *target);

// The rows of showScenes.
enum ShowScene { SHOW_TANK_SCENE, SHOW_HELICOPTER_SCENE, SHOW_SCENE_COUNT };

struct ShowSceneEntry {
    const char *name;
    // Whether the scene shows at music position t. A later row wins over an earlier one; the
    // first row, the tank, has none and shows whenever no other does.
    bool (*showsAt)(float t);
    // The scene's animation time ta at music position t with spectrum bins s[0..3].
    float (*animationTime)(float t, const float *s);
    VortSceneFunction draw;
};
extern const ShowSceneEntry showScenes[SHOW_SCENE_COUNT];
