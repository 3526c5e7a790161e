// The run state: the quit request, read once per turn of the frame loop.
#include "app/run_state.h"

std::atomic<int> vortQuit{0};
