// The standard streams of a windowed program: on Windows a program without a console of its own
// writes its usage, errors and warnings into the console it was started from, if any.
#pragma once

// Connects standard output and standard error to the console of the program that started this one
// where they lead nowhere; a stream already redirected to a file or a pipe is left as it is.
void vortAttachConsole();
