// The fragment's window depth as grey: near is black, far is white.
#version 110

void main()
{
    gl_FragColor = vec4(vec3(gl_FragCoord.z), 1.0);
}
