// One level of the glow in one pass: the sum of `taps` shifted copies of the level above, each
// tinted by `colour`, rounded to 8 bits and saturated as the tap-by-tap additive drawing stores it.
#version 110

uniform sampler2D source;
uniform vec4 colour;
uniform int taps;
// Texture-coordinate shift of each tap, at most 16.
uniform vec2 offsets[16];

vec4 stored(vec4 c)
{
    return floor(clamp(c, 0.0, 1.0) * 255.0 + 0.5) / 255.0;
}

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec4 sum = vec4(0.0);
    for (int j = 0; j < 16; j++) {
        if (j < taps)
            sum = min(sum + stored(texture2D(source, uv + offsets[j]) * colour), 1.0);
    }
    gl_FragColor = sum;
}
