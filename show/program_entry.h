#pragma once
// The run from the command line to the closing line: options, the music kit and the
// refresh timer, the assets, the keyboard, and the sixteen effects in order.
#include <cstdint>

// The whole show; returns the exit status of a normal end.
int32_t run_show(int argc, char** argv);
