// Requests from outside to stop a run: the terminal's Ctrl-C, a termination request, a hang-up.
// The handler records the request; the program's loop reads it and ends in its own time.
#pragma once

// Called with the request's signal number (SIGINT for Ctrl-C, SIGTERM for a termination request or
// the console window being closed). It may run on another thread: it only stores the number.
typedef void (*VortInterruptHandler)(int signal);

// Hands every stop request to handler from now on. Installed before the engine starts, so SDL keeps
// it instead of turning the requests into quit events that nothing but the show's loop reads. A
// signal the caller ignores (nohup, a background job of a shell) stays ignored.
void vortCatchInterrupts(VortInterruptHandler handler);
