// The assembly program layer. Profiles are decided from the extensions each needs; every program
// is loaded through GL_ARB_vertex_program, whose error string is the compiler listing. Contexts,
// programs and their GL names live until the process ends.
#include "shader/assembly_programs.h"

#include "render/caps.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <cstdio>
#include <cstring>

// Runs vertex programs through four entry points held in file-wide pointers. Creating a context
// fetches them, so it has to come before creating a program, which checks the profile and scans
// the source for PARAM statements bound to program.local. Loading then hands the kept source to
// the driver. A parameter looked up by name leads the setter to its program's GL name and first
// local. One error number serves all contexts and programs; creating, loading and setting reset it
// first, so read it before the next such call.
static PFNGLGENPROGRAMSARBPROC genPrograms = nullptr;
static PFNGLBINDPROGRAMARBPROC bindProgram = nullptr;
static PFNGLPROGRAMSTRINGARBPROC programString = nullptr;
static PFNGLPROGRAMLOCALPARAMETER4FVARBPROC programLocalParameter = nullptr;

static int lastError = VORT_ASM_NO_ERROR;

struct ProfileNeeds {
    int profile;
    bool vertex;
    // All non-null entries are required together; a null slot is skipped.
    const char *extensions[2];
};

// Rows are matched by number, so their order expresses no preference between profiles.
static const ProfileNeeds profileNeeds[] = {
    {VORT_PROFILE_VP40, true, {"GL_NV_vertex_program3", nullptr}},
    {VORT_PROFILE_VP30, true, {"GL_NV_vertex_program2", nullptr}},
    {VORT_PROFILE_VP20, true, {"GL_NV_vertex_program1_1", nullptr}},
    {VORT_PROFILE_ARBVP1, true, {"GL_ARB_vertex_program", nullptr}},
    {VORT_PROFILE_FP30, false, {"GL_NV_fragment_program", nullptr}},
    {VORT_PROFILE_FP20, false, {"GL_NV_register_combiners", "GL_NV_texture_shader"}},
    {VORT_PROFILE_ARBFP1, false, {"GL_ARB_fragment_program", nullptr}},
};

static const ProfileNeeds *findProfile(int profile)
{
    for (const ProfileNeeds &needs : profileNeeds)
        if (needs.profile == profile)
            return &needs;
    return nullptr;
}

int vortAsmProfileSupportedBy(const char *extensions, int profile)
{
    const ProfileNeeds *needs = findProfile(profile);
    if (!needs)
        return 0;
    for (const char *extension : needs->extensions)
        if (extension && !vortExtensionListHas(extensions, extension))
            return 0;
    return 1;
}

// Needs a current GL context, because the extension list comes from glGetString.
int vortAsmProfileSupported(int profile)
{
    return vortAsmProfileSupportedBy((const char *)glGetString(GL_EXTENSIONS), profile);
}

// F is deduced from the pointer passed in, so the cast fits its declared type. A null address is
// stored as it is and makes loaderReady fail later.
template <typename F> static void fetch(F &pointer, const char *name)
{
    pointer = reinterpret_cast<F>(vortGetProcAddress(name));
}

VortAsmContext *vortAsmCreateContext()
{
    fetch(genPrograms, "glGenProgramsARB");
    fetch(bindProgram, "glBindProgramARB");
    fetch(programString, "glProgramStringARB");
    fetch(programLocalParameter, "glProgramLocalParameter4fvARB");
    lastError = VORT_ASM_NO_ERROR;
    return new VortAsmContext{};
}

static bool loaderReady()
{
    return genPrograms && bindProgram && programString && programLocalParameter;
}

// The source without its header token and # comments, cut into statements at each ';'.
static std::vector<std::string> statements(const char *source)
{
    // Starting with one empty statement keeps out.back() valid from the first character. Text
    // after the last ';', such as END, stays as the final entry.
    std::vector<std::string> out(1);
    const char *p = source;
    // The header token has no ';' of its own, so left in place it would join the first statement
    // and keep a PARAM there from matching.
    if (strncmp(p, "!!", 2) == 0)
        p += strcspn(p, " \t\r\n");
    for (; *p; p++) {
        if (*p == '#') {
            // Stops on the line break, which the loop's own p++ steps over. At the end of the text
            // the break is needed, or p++ would move past the terminator. A ';' inside a comment
            // therefore splits nothing.
            p += strcspn(p, "\n");
            if (!*p)
                break;
        } else if (*p == ';') {
            out.emplace_back();
        } else {
            out.back() += *p;
        }
    }
    return out;
}

// "PARAM name[n] = { program.local[a..b] }", "PARAM name[] = { ... }" or
// "PARAM name = program.local[a]"; any other statement binds nothing.
static bool parseLocalBinding(const std::string &statement, VortAsmParameter *parameter)
{
    const char *s = statement.c_str();
    // The width 63 in the formats below leaves room for the terminator; change them together.
    char name[64];
    int size = 0, first = 0, last = 0;
    // The result counts converted fields, so 4 means the name, the size and both bounds were read.
    // Blanks in the format also match the line break that precedes each statement after a split.
    if (sscanf(s, " PARAM %63[A-Za-z0-9_] [ %d ] = { program.local [ %d .. %d ] }", name, &size, &first, &last) == 4) {
        // modelViewProj[4] over 0..3 passes, as 3 - 0 + 1 = 4; the same size over 0..2 would bind
        // nothing.
        if (last - first + 1 != size)
            return false;
    } else if (sscanf(s, " PARAM %63[A-Za-z0-9_] [ ] = { program.local [ %d .. %d ] }", name, &first, &last) == 3) {
        if (last < first)
            return false;
    } else if (sscanf(s, " PARAM %63[A-Za-z0-9_] = program.local [ %d ]", name, &first) == 2) {
        last = first;
    } else {
        return false;
    }
    if (first < 0)
        return false;
    parameter->name = name;
    parameter->first = first;
    parameter->count = last - first + 1;
    return true;
}

VortAsmProgram *vortAsmCreateProgram(VortAsmContext *context, const char *source, int profile)
{
    lastError = VORT_ASM_NO_ERROR;
    const ProfileNeeds *needs = findProfile(profile);
    if (!context) {
        lastError = VORT_ASM_INVALID_CONTEXT;
        return nullptr;
    }
    // Fragment profiles stop here too, since loading targets GL_VERTEX_PROGRAM_ARB. The tests run
    // from left to right, so needs is known to be non-null before it is read.
    if (!needs || !needs->vertex || !vortAsmProfileSupported(profile) || !loaderReady()) {
        lastError = VORT_ASM_INVALID_PROFILE;
        return nullptr;
    }
    if (!source) {
        lastError = VORT_ASM_INVALID_PROGRAM;
        return nullptr;
    }
    VortAsmProgram *program = new VortAsmProgram{context, profile, source, 0, {}};
    for (const std::string &statement : statements(source)) {
        // Each parameter carries its program, so the setter needs no separate program argument.
        VortAsmParameter parameter{program, "", 0, 0};
        if (parseLocalBinding(statement, &parameter))
            program->parameters.push_back(parameter);
    }
    return program;
}

void vortAsmLoadProgram(VortAsmProgram *program)
{
    lastError = VORT_ASM_NO_ERROR;
    if (!program || !loaderReady()) {
        lastError = VORT_ASM_INVALID_PROGRAM;
        return;
    }
    // A repeated load reuses the name and replaces the program text under it.
    if (!program->name)
        genPrograms(1, &program->name);
    program->context->listing.clear();
    // Drains errors left by earlier GL calls, which the check after programString would otherwise
    // blame on this program.
    while (glGetError() != GL_NO_ERROR) {
    }
    bindProgram(GL_VERTEX_PROGRAM_ARB, program->name);
    // The length is passed explicitly and leaves out the terminator.
    programString(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, (GLsizei)program->source.size(),
                  program->source.c_str());
    if (glGetError() != GL_NO_ERROR) {
        GLint position = -1;
        glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
        const char *driver = (const char *)glGetString(GL_PROGRAM_ERROR_STRING_ARB);
        char where[64];
        snprintf(where, sizeof where, "error at character %d: ", position);
        program->context->listing = std::string(where) + (driver ? driver : "");
        lastError = VORT_ASM_COMPILER_ERROR;
    }
    bindProgram(GL_VERTEX_PROGRAM_ARB, 0);
}

const char *vortAsmErrorText(int error)
{
    switch (error) {
    case VORT_ASM_NO_ERROR:
        return "No error.";
    case VORT_ASM_COMPILER_ERROR:
        return "The program could not load because of a compile error.";
    case VORT_ASM_INVALID_PROFILE:
        return "The profile is not supported.";
    case VORT_ASM_INVALID_CONTEXT:
        return "Invalid context handle.";
    case VORT_ASM_INVALID_PROGRAM:
        return "Invalid program handle.";
    case VORT_ASM_INVALID_PARAMETER:
        return "Invalid parameter handle.";
    }
    return "Unknown error.";
}

const char *vortAsmLastError(int *error)
{
    if (error)
        *error = lastError;
    return vortAsmErrorText(lastError);
}

// The text belongs to the context and changes with the next load, so copy it to keep it longer.
const char *vortAsmListing(const VortAsmContext *context)
{
    return context ? context->listing.c_str() : "";
}

// The pointer leads into the program's own vector, which is filled only during creation and so
// does not move afterwards. If a name is bound twice, the first binding wins.
const VortAsmParameter *vortAsmNamedParameter(const VortAsmProgram *program, const char *name)
{
    if (!program || !name)
        return nullptr;
    for (const VortAsmParameter &parameter : program->parameters)
        if (parameter.name == name)
            return &parameter;
    return nullptr;
}

void vortAsmSetParameter(const VortAsmParameter *parameter, int row, const float value[4])
{
    lastError = VORT_ASM_NO_ERROR;
    // A name of 0 means the program was never loaded, so there is no GL object to hold the value.
    if (!parameter || row < 0 || row >= parameter->count || !parameter->program->name) {
        lastError = VORT_ASM_INVALID_PARAMETER;
        return;
    }
    bindProgram(GL_VERTEX_PROGRAM_ARB, parameter->program->name);
    // Local parameters belong to the bound program, hence the bind before and the unbind after.
    // For a parameter on locals 4..5, row 1 writes local 4 + 1 = 5 and row 2 is refused.
    programLocalParameter(GL_VERTEX_PROGRAM_ARB, parameter->first + row, value);
    bindProgram(GL_VERTEX_PROGRAM_ARB, 0);
}
