// Pass-through vertex stage as basic.vs, with the eye-space normal for stages that shade by it.
#version 110

varying vec3 normal;

void main()
{
    gl_Position = ftransform();
    gl_FrontColor = gl_Color;
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
    gl_TexCoord[1] = gl_TextureMatrix[1] * gl_MultiTexCoord1;
    normal = normalize(gl_NormalMatrix * gl_Normal);
}
