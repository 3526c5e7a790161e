// The engine's vertex-program set-up at startup: vertex and fragment program support, the chosen
// profiles, and the embedded vertex program loaded into GL (the show never binds it). Relies on
// the assembly program layer and the error helpers.
#pragma once

#include "shader/assembly_programs.h"

// The chosen profiles, 0 until chosen.
extern int vortVertexProfile;
extern int vortFragmentProfile;
extern VortAsmContext *vortProgramContext;
extern VortAsmProgram *vortVertexProgram;
extern const VortAsmParameter *vortModelViewProjParameter;
extern const VortAsmParameter *vortTextureMatrixParameter;
extern const VortAsmParameter *vortModelViewITParameter;

// The embedded vertex program. Inputs: position, texture coordinate 0, colour, normal. Parameters:
// modelViewProj (4 rows), textureMatrix (2 rows, the 2 x 2 matrix in x and y), modelViewIT (4
// rows). Outputs: the transformed position; textureMatrix x the coordinate as texture coordinate
// 0; the colour; the normalised xyz of modelViewIT x normal as coordinate 1; the object-space
// normal as coordinate 2.
extern const char *const vortEmbeddedVertexProgram;

// Requires fragment and then vertex program support in the extension list and chooses the first
// supported vertex profile (vp40, vp30, vp20, arbvp1) and fragment profile (fp30, fp20, arbfp1);
// each failure is fatal with its own message.
void vortCheckProgramSupport(const char *extensions);
// The whole set-up on the current context: the checks, the context, the embedded program and its
// three parameters.
void vortCgInit();
// Makes and loads a vertex program of source for the chosen vertex profile; every failure is fatal.
// The program, or null when the override let a failed creation through.
VortAsmProgram *vortLoadVS(const char *source);
