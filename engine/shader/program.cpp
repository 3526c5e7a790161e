// GLSL programs from source files: whole-file reading with explicit lengths, compiling and
// linking through the ARB shader objects, and the three fatal messages. Shader objects and source
// blocks live until the process ends.
#include "shader/program.h"

#include "app/errors.h"
#include "render/caps.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

char vortEmptySource[1] = {0};
int vortSourceLength = 0;

char *vortReadSource(const char *path)
{
    FILE *file = fopen(path, "rb");
    if (!file) {
        vortFatalf("Couldn't find file %s", path);
        vortSourceLength = 0;
        return vortEmptySource;
    }
    // Read in growing steps rather than trusting a seek to the end: the file may be a pipe.
    size_t size = 0, capacity = 4096;
    char *text = (char *)malloc(capacity);
    for (size_t got; text && (got = fread(text + size, 1, capacity - size, file)) > 0;) {
        size += got;
        if (size == capacity)
            text = (char *)realloc(text, capacity *= 2);
    }
    fclose(file);
    if (!text)
        vortFatalExit();
    vortSourceLength = (int)size;
    return text;
}

// One stage's source: its text and, when it was read from a file, the file as found, which every
// message about the stage names.
struct StageSource {
    GLenum kind;
    const char *label;
    const char *text;
    int length;
    const char *file;
};

// The line that names a stage's file under its message, empty for a source built in memory.
static std::string fileLine(const StageSource &stage)
{
    return stage.file ? std::string("\nin ") + stage.file : std::string();
}

// Compiles one stage; the shader object when it compiled, 0 when it did not (after the fatal
// message, which only returns under the override).
static GLhandleARB compileStage(const char *name, const StageSource &stage)
{
    GLhandleARB shader = vortgl::glCreateShaderObjectARB(stage.kind);
    const GLcharARB *strings[1] = {stage.text};
    GLint lengths[1] = {stage.length};
    vortgl::glShaderSourceARB(shader, 1, strings, lengths);
    vortgl::glCompileShaderARB(shader);
    GLint compiled = 0;
    vortgl::glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
    if (compiled)
        return shader;
    char log[VORT_SHADER_LOG_SIZE] = {0};
    vortgl::glGetInfoLogARB(shader, sizeof log, nullptr, log);
    // The driver's log ends with a line break of its own; the file's line follows it directly.
    size_t end = strlen(log);
    while (end > 0 && log[end - 1] == '\n')
        log[--end] = '\0';
    vortFatalf("Error compiling shader %s [%s]: %s%s", name, stage.label, log, fileLine(stage).c_str());
    return 0;
}

static void addStage(GLhandleARB program, const char *name, const StageSource &stage)
{
    if (!stage.text || stage.text == vortEmptySource)
        return;
    GLhandleARB shader = compileStage(name, stage);
    if (shader)
        vortgl::glAttachObjectARB(program, shader);
}

static int linkProgram(const char *name, const StageSource &vertex, const StageSource &fragment)
{
    GLhandleARB program = vortgl::glCreateProgramObjectARB();
    addStage(program, name, vertex);
    addStage(program, name, fragment);
    vortgl::glLinkProgramARB(program);
    GLint linked = 0;
    vortgl::glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &linked);
    if (!linked) {
        char log[VORT_SHADER_LOG_SIZE] = {0};
        vortgl::glGetInfoLogARB(program, sizeof log, nullptr, log);
        vortFatalf("Error linking shader %s\n%s%s%s", name, log, fileLine(vertex).c_str(), fileLine(fragment).c_str());
    }
    return (int)program;
}

int vortBuildProgram(const char *name, const char *vertexSource, int vertexLength, const char *fragmentSource,
                     int fragmentLength)
{
    return linkProgram(name, {GL_VERTEX_SHADER_ARB, "VS", vertexSource, vertexLength, nullptr},
                       {GL_FRAGMENT_SHADER_ARB, "FS", fragmentSource, fragmentLength, nullptr});
}

static const char *readStage(const char *path, int *length)
{
    if (path == vortEmptySource) {
        *length = 0;
        return vortEmptySource;
    }
    const char *source = vortReadSource(path);
    *length = vortSourceLength;
    return source;
}

int vortLoadProgram(const char *name, const char *vertexPath, const char *fragmentPath)
{
    int vertexLength = 0, fragmentLength = 0;
    const char *vertexSource = readStage(vertexPath, &vertexLength);
    const char *fragmentSource = readStage(fragmentPath, &fragmentLength);
    return linkProgram(name, {GL_VERTEX_SHADER_ARB, "VS", vertexSource, vertexLength, vertexPath},
                       {GL_FRAGMENT_SHADER_ARB, "FS", fragmentSource, fragmentLength, fragmentPath});
}
