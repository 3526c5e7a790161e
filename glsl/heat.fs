// Heat haze: unit 0's picture read through a small wobble that rises with time, strongest where
// the picture is bright (over the fire).
#version 110

uniform sampler2D tex;
uniform float time;
uniform float strength;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    float bright = dot(texture2D(tex, uv).rgb, vec3(0.299, 0.587, 0.114));
    vec2 wobble = vec2(sin(uv.y * 80.0 - time * 6.0), cos(uv.x * 60.0 + uv.y * 40.0 - time * 5.0));
    vec2 offset = wobble * strength * (0.25 + 0.75 * bright) * 0.004;
    gl_FragColor = texture2D(tex, uv + offset) * gl_Color;
}
