// The frame's screen passes in one: the sharpen filter (its source is read from sharpen.fs and its
// main renamed sharpenFilter when the program is built), then the three additive colour-split
// copies of the unsharpened frame and the vignette mask multiplied once mirrored and once upright.
// Each step is rounded to 8 bits and saturated where the pass-by-pass drawing stores its result in
// the frame buffer, so both drawings agree to the level.
#undef main

uniform sampler2D splitTex;
uniform sampler2D vignette;
// Used fractions of the frame and the vignette textures; the frame is stored upside down within
// its used area, as the window's rows are.
uniform vec2 frameScale;
uniform vec2 vignetteScale;
// Horizontal scale of the copies, vertical scale of the blue one, shift of green (+) and red (-).
uniform vec3 split;
// Blue, green and red strength of the copies.
uniform vec3 splitColours;

varying vec2 picture;

vec4 stored(vec4 c)
{
    return floor(clamp(c, 0.0, 1.0) * 255.0 + 0.5) / 255.0;
}

// One copy of the frame: the unit square scaled by scale and moved by shift along x, tinted by
// colour; nothing where it does not cover the picture.
vec4 splitCopy(vec2 scale, float shift, vec4 colour)
{
    vec2 p = (picture - vec2(shift, 0.0)) / scale;
    if (abs(p.x) > 1.0 || abs(p.y) > 1.0)
        return vec4(0.0);
    vec2 uv = (p * 0.5 + 0.5) * frameScale;
    return stored(texture2D(splitTex, vec2(uv.x, frameScale.y - uv.y)) * colour);
}

void main()
{
    sharpenFilter();
    vec4 c = stored(gl_FragColor);
    c = min(c + splitCopy(vec2(split.x, split.y), 0.0, vec4(0.0, 0.0, splitColours.x, 1.0)), 1.0);
    c = min(c + splitCopy(vec2(split.x, 1.0), split.z, vec4(0.0, splitColours.y, 0.0, 1.0)), 1.0);
    c = min(c + splitCopy(vec2(split.x, 1.0), -split.z, vec4(splitColours.z, 0.0, 0.0, 1.0)), 1.0);
    vec2 across = vec2(picture.x * 0.5 + 0.5, 0.5 - picture.y * 0.5);
    c = stored(c * stored(texture2D(vignette, across * vignetteScale)));
    c = stored(c * stored(texture2D(vignette, vec2(across.x, 1.0 - across.y) * vignetteScale)));
    gl_FragColor = c;
}
