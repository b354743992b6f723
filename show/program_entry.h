#pragma once
// The run from the command line to the closing line: options and settings, the music kit
// and the refresh timer, the assets, the keyboard, and the sixteen effects in order.
#include <cstdint>

// The whole show; returns the exit status of a normal end. `with_config_file`: the
// user's config file (machine/config_file.h) under the environment, as the program has it.
int32_t run_show(int argc, char** argv, bool with_config_file = false);
