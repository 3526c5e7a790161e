// Shared set-up of the fuzz targets: every failure reported and survived as under the developer
// override, the messages dropped, inputs handed to the file-based loaders through one scratch file.
#pragma once

#include <cstddef>
#include <cstdint>

// Sets FUCK_VORT and a silent message sink, so a fatal message returns instead of ending the run.
void fuzzSurviveErrors();
// Opens an offscreen GL context for the loaders that upload textures.
void fuzzOpenContext();
// Writes the input to this process's scratch file and returns its path.
const char *fuzzWriteInput(const uint8_t *data, size_t size);
