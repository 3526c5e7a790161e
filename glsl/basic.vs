// Pass-through vertex stage: fixed-function transform, colour and the coordinates of units 0 and 1
// through their texture matrices.
#version 110

void main()
{
    gl_Position = ftransform();
    gl_FrontColor = gl_Color;
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
    gl_TexCoord[1] = gl_TextureMatrix[1] * gl_MultiTexCoord1;
}
