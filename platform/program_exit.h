#pragma once
// The one way out of the program.
#include <cstdint>

// Every way out: the exit hook runs (once), the keyboard handler goes, the music kit,
// timer, audio and window are closed, and the program ends with `status`.
[[noreturn]] void exit_program(int32_t status);
using ExitHook = void (*)(int32_t status);
void set_exit_hook(ExitHook hook);
