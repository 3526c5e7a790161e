// Vertex programs in ARB assembly: which program profiles the adapter can run, a context that
// keeps the compiler listing, programs made from source text and loaded through
// GL_ARB_vertex_program, the last error, and named parameters bound to program local parameters.
// Relies on the entry-point loader and the extension matching of caps.h.
#pragma once

#include <string>
#include <vector>

// Program profiles, by their usual numbers. Vertex profiles first, then fragment profiles.
constexpr int VORT_PROFILE_VP40 = 7001;
constexpr int VORT_PROFILE_VP30 = 6148;
constexpr int VORT_PROFILE_VP20 = 6146;
constexpr int VORT_PROFILE_ARBVP1 = 6150;
constexpr int VORT_PROFILE_FP30 = 6149;
constexpr int VORT_PROFILE_FP20 = 6147;
constexpr int VORT_PROFILE_ARBFP1 = 7000;

// Error numbers; the last error is cleared by every call that can fail.
enum VortAsmError {
    VORT_ASM_NO_ERROR = 0,
    VORT_ASM_COMPILER_ERROR = 1,
    VORT_ASM_INVALID_PROFILE,
    VORT_ASM_INVALID_CONTEXT,
    VORT_ASM_INVALID_PROGRAM,
    VORT_ASM_INVALID_PARAMETER,
};

struct VortAsmContext {
    // What the compiler said about the last program loaded: empty unless it was rejected.
    std::string listing;
};

struct VortAsmProgram;

// A name the source binds to program.local[first .. first + count - 1], one row per local.
struct VortAsmParameter {
    VortAsmProgram *program;
    std::string name;
    int first;
    int count;
};

struct VortAsmProgram {
    VortAsmContext *context;
    int profile;
    std::string source;
    // The GL program name once loaded, else 0.
    unsigned name;
    std::vector<VortAsmParameter> parameters;
};

// Whether the space-separated extension list has every extension profile needs (1/0); unknown
// profiles are never supported.
int vortAsmProfileSupportedBy(const char *extensions, int profile);
// The same for the current context.
int vortAsmProfileSupported(int profile);

// A new context; fetches the program entry points of the current GL context.
VortAsmContext *vortAsmCreateContext();
// A program of the source text for a vertex profile the adapter supports, with the local
// parameters its PARAM statements name; null with the error set otherwise. Nothing is compiled
// until it is loaded.
VortAsmProgram *vortAsmCreateProgram(VortAsmContext *context, const char *source, int profile);
// Compiles and loads the program into a new GL program name. A rejected source sets the compiler
// error and the context's listing to the driver's error string. The bound program is left at 0.
void vortAsmLoadProgram(VortAsmProgram *program);
// The number and text of the last error.
const char *vortAsmLastError(int *error);
const char *vortAsmErrorText(int error);
// The context's compiler listing.
const char *vortAsmListing(const VortAsmContext *context);
// The parameter the program's source names so, or null.
const VortAsmParameter *vortAsmNamedParameter(const VortAsmProgram *program, const char *name);
// Sets row (0 .. count - 1) of a loaded program's parameter.
void vortAsmSetParameter(const VortAsmParameter *parameter, int row, const float value[4]);
