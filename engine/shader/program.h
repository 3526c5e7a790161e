// GLSL programs built from the source files under glsl/: reading, compiling, linking and the
// failure messages. Relies on the shader-object entry points fetched by vortInitGlsl.
#pragma once

// Size of the compile and link log buffers, terminator included.
constexpr int VORT_SHADER_LOG_SIZE = 1024;

// Reads both files and builds them; either path may be vortEmptySource to leave that stage out.
int vortLoadProgram(const char *name, const char *vertexPath, const char *fragmentPath);

// ---- Internal ----------------------------------------------------------------------------------
// The program builder's own steps, declared for its tests.
// The one empty source: what a missing file reads as, and what a caller passes for a stage the
// program goes without. Compared by address.
extern char vortEmptySource[1];
// Length in bytes of the source vortReadSource returned last.
extern int vortSourceLength;
// The whole file in a new heap block that is never freed, not terminated; its length goes to
// vortSourceLength. A missing file is fatal, "Couldn't find file <path>", and reads as
// vortEmptySource with length 0.
char *vortReadSource(const char *path);
// Compiles the stages whose source is not vortEmptySource, attaches those that compiled, links;
// each failure is fatal with the program's name and the driver's log. Returns the program handle.
int vortBuildProgram(const char *name, const char *vertexSource, int vertexLength, const char *fragmentSource,
                     int fragmentLength);
