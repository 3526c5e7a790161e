// Placeholder setup dialog: accepts the defaults until the dialog itself is built.
#include "app/setup_dialog.h"

int vortRunSetupDialog()
{
    return 1;
}
