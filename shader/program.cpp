// GLSL programs from source files: whole-file reading with explicit lengths, compiling and
// linking through the ARB shader objects, and the three fatal messages. Shader objects and source
// blocks live until the process ends.
#include "shader/program.h"

#include "app/errors.h"
#include "render/caps.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// Compiles one stage; the shader object when it compiled, 0 when it did not (after the fatal
// message, which only returns under the override).
static GLhandleARB compileStage(const char *name, GLenum kind, const char *stage, const char *source, int length)
{
    GLhandleARB shader = vortgl::glCreateShaderObjectARB(kind);
    const GLcharARB *strings[1] = {source};
    GLint lengths[1] = {length};
    vortgl::glShaderSourceARB(shader, 1, strings, lengths);
    vortgl::glCompileShaderARB(shader);
    GLint compiled = 0;
    vortgl::glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
    if (compiled)
        return shader;
    char log[VORT_SHADER_LOG_SIZE] = {0};
    vortgl::glGetInfoLogARB(shader, sizeof log, nullptr, log);
    vortFatalf("Error compiling shader %s [%s]: %s", name, stage, log);
    return 0;
}

static void addStage(GLhandleARB program, const char *name, GLenum kind, const char *stage, const char *source,
                     int length)
{
    if (!source || source == vortEmptySource)
        return;
    GLhandleARB shader = compileStage(name, kind, stage, source, length);
    if (shader)
        vortgl::glAttachObjectARB(program, shader);
}

int vortBuildProgram(const char *name, const char *vertexSource, int vertexLength, const char *fragmentSource,
                     int fragmentLength)
{
    GLhandleARB program = vortgl::glCreateProgramObjectARB();
    addStage(program, name, GL_VERTEX_SHADER_ARB, "VS", vertexSource, vertexLength);
    addStage(program, name, GL_FRAGMENT_SHADER_ARB, "FS", fragmentSource, fragmentLength);
    vortgl::glLinkProgramARB(program);
    GLint linked = 0;
    vortgl::glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &linked);
    if (!linked) {
        char log[VORT_SHADER_LOG_SIZE] = {0};
        vortgl::glGetInfoLogARB(program, sizeof log, nullptr, log);
        vortFatalf("Error linking shader %s\n%s", name, log);
    }
    return (int)program;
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
    return vortBuildProgram(name, vertexSource, vertexLength, fragmentSource, fragmentLength);
}
