// Entry point of the show.
#include "app/startup.h"

int main(int, char **)
{
    vortEnterExecutableFolder();
    return vortRunShow();
}
