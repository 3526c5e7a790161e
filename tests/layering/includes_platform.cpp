// Must not compile with the engine's usage requirements: SDL belongs to the platform layer.
#include <SDL.h>
