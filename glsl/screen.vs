// Vertex stage of the fused screen passes: the texture coordinates through the texture matrix and
// the position on the picture (-1..1), from which each pass finds where its copies land.
#version 110

varying vec2 picture;

void main()
{
    gl_Position = ftransform();
    gl_FrontColor = gl_Color;
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
    picture = gl_Vertex.xy;
}
