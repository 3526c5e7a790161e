// Fuzz target set-up: the override, a silent sink, the offscreen context and the scratch file.
#include "fuzz/fuzz_support.h"

#include "app/errors.h"
#include "app/window.h"
#include "host/startup.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// Sets a fuzzing process up through environment variables and engine globals, then passes each
// input on through one file that every call overwrites.
static void dropMessage(VortMessageKind, const char *) {}

void fuzzSurviveErrors()
{
    setenv("FUCK_VORT", "1", 1);
    vortMessageSink = dropMessage;
}

void fuzzOpenContext()
{
    // SDL reads its driver names when it initialises, so both are set before the display opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    vortSetVirtualDisplay(256, 256);
    vortSetDefaults();
    vortDisplay.fullscreen = 0;
    vortDisplay.antiAlias = 0;
    vortOpenDisplay();
}

const char *fuzzWriteInput(const uint8_t *data, size_t size)
{
    static std::string path;
    if (path.empty()) {
        const char *dir = getenv("TMPDIR");
        // The process id keeps parallel runs from overwriting each other's input.
        path = std::string(dir && *dir ? dir : "/tmp") + "/vort-fuzz-input." + std::to_string(getpid());
        atexit([] { remove(path.c_str()); });
    }
    FILE *file = fopen(path.c_str(), "wb");
    // An empty input passes, as fwrite returns 0, equal to size; fclose is checked because
    // buffered bytes may fail only then.
    if (!file || fwrite(data, 1, size, file) != size || fclose(file) != 0) {
        perror(path.c_str());
        abort();
    }
    return path.c_str();
}
