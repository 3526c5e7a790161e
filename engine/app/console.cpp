// On POSIX systems the standard streams are the terminal's, or wherever the caller sent them.
#include "app/console.h"

void vortAttachConsole() {}
