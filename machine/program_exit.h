#pragma once
// The one way out of the program.
#include <cstdint>

// Every way out: the exit hook runs (once), the keyboard handler goes, what was
// registered to close closes (the latest first), the backend shuts down (timer, audio,
// window), and the program ends with `status`.
[[noreturn]] void exit_program(int32_t status);
using ExitHook = void (*)(int32_t status);
void set_exit_hook(ExitHook hook);
// A subsystem that must be closed on the way out registers its closing once.
void close_on_exit(void (*close)());
// A file the run was asked to write (the record, the WAV, a screenshot, the frames)
// could not be written, and standard error said so: the run goes on, and ends with
// status 1 where it would have ended with 0.
void note_output_failed();
