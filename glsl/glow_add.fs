// The glow composite in one pass: the chain's levels magnified over the picture, each weighted
// (the weight clamped to 0..1, as a vertex colour is), rounded to 8 bits and saturated as the
// level-by-level additive drawing stores it. A level of weight 0 is left out.
#version 110

uniform sampler2D levels[12];
uniform float weights[12];

vec4 stored(vec4 c)
{
    return floor(clamp(c, 0.0, 1.0) * 255.0 + 0.5) / 255.0;
}

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 12; i++) {
        if (weights[i] != 0.0)
            sum = min(sum + stored(texture2D(levels[i], uv) * clamp(weights[i], 0.0, 1.0)), 1.0);
    }
    gl_FragColor = sum;
}
