// The values both 3D scenes share: the sky colour, the music's push on the cameras, when the video
// shows through the sky, and the small vector and camera helpers of the scenes' values. Relies on
// the shared numeric helpers and vortMakeCamera.
#include "show/scene_values.h"

#include "show/cues.h"

#include "render/numeric.h"

const float sceneSkyColour[4] = {0.390625f, 0.4609375f, 0.5078125f, 1.0f};

void sceneSet3(float *v, float x, float y, float z)
{
    v[0] = x;
    v[1] = y;
    v[2] = z;
}

void sceneAdd3(float *v, float w, const float *d)
{
    for (int k = 0; k < 3; k++)
        v[k] += w * d[k];
}

Camera sceneCamera(const float eye[3], const float target[3], float near, float far, float fov,
                          float roll)
{
    Camera c = vortMakeCamera(1.0f);
    sceneSet3(c.eye, eye[0], eye[1], eye[2]);
    sceneSet3(c.target, target[0], target[1], target[2]);
    c.near = near;
    c.far = far;
    c.fov = fov;
    c.roll = roll;
    return c;
}

void sceneMusicOffsets(const float *s, float a[3], float b[3])
{
    sceneSet3(a, 0.1f * s[2] * vortEase(s[2] + s[0]), 0.1f * s[1] * vortEase(s[3] + s[0]),
         0.1f * s[0] * vortEase(s[1] + s[0]));
    sceneSet3(b, 0.1f * s[0] * vortEase(s[3] + s[1]), 0.1f * s[2] * vortEase(s[0] + s[1]),
         0.1f * s[3] * vortEase(s[2] + s[0]));
}

int sceneSkyShowsVideo(SceneSky sky, float ta, float flash, const float *s)
{
    float k = (1.0f - flash) * vortEase(s[0] + s[1] - 0.5f);
    bool window = ta >= CUE_DROP && (sky == HELICOPTER_SKY || ta < CUE_BLAST);
    return window && k >= 0.5f;
}

