// The picture filter of every frame. An unsharp mask over the 3 x 3 neighbourhood: detail (the
// pixel minus its blurred surround) whose strength exceeds `threshold` grey levels (of 255) is
// added back twice, so film grain and compression noise below it stay as they are. The result
// is held inside the neighbourhood's own range, which keeps edges crisp without bright or dark
// halos. Then an S-shaped contrast curve, mixed in by `contrast` (0: none, 1: the whole curve).
// The result is multiplied by the vertex colour: the director dims the frame with it.
#version 110

uniform sampler2D tex;
uniform float width;
uniform float height;
uniform float threshold;
uniform float contrast;

vec3 tap(vec2 uv, float dx, float dy)
{
    return texture2D(tex, uv + vec2(dx / width, dy / height)).rgb;
}

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec3 centre = tap(uv, 0.0, 0.0);
    vec3 n = tap(uv, 0.0, 1.0), s = tap(uv, 0.0, -1.0), e = tap(uv, 1.0, 0.0), w = tap(uv, -1.0, 0.0);
    vec3 ne = tap(uv, 1.0, 1.0), nw = tap(uv, -1.0, 1.0), se = tap(uv, 1.0, -1.0), sw = tap(uv, -1.0, -1.0);

    // 1-2-1 blur of the neighbourhood.
    vec3 blur = (centre * 4.0 + (n + s + e + w) * 2.0 + (ne + nw + se + sw)) / 16.0;
    vec3 detail = centre - blur;

    // The detail's strength in grey levels; a soft knee from threshold to twice the threshold.
    float level = abs(dot(detail, vec3(0.299, 0.587, 0.114))) * 255.0;
    float knee = max(threshold, 0.001);
    float boost = smoothstep(knee, knee * 2.0, level);

    vec3 low = min(min(min(n, s), min(e, w)), min(min(ne, nw), min(se, sw)));
    vec3 high = max(max(max(n, s), max(e, w)), max(max(ne, nw), max(se, sw)));
    low = min(low, centre);
    high = max(high, centre);
    vec3 sharp = clamp(centre + detail * (2.0 * boost), low, high);

    // A gentle S: smoothstep bent halfway back towards the straight line, slope 1.25 at mid-grey.
    vec3 curve = mix(sharp, sharp * sharp * (3.0 - 2.0 * sharp), 0.5);
    gl_FragColor = vec4(mix(sharp, curve, clamp(contrast, 0.0, 1.0)), texture2D(tex, uv).a) * gl_Color;
}
