#pragma once
// Text output, key input, time and the C library's random numbers, as the show
// used them from DOS.
#include <cstdint>
#include <string>

void console_print(const char* text);                 // standard output
void console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void console_print_error(const char* text);           // standard error
// Help after a message (standard error and the text screen), not a message itself.
void console_print_note(const char* text);
// The last line the program printed (the line being written, if it has begun).
std::string console_last_line();

// Waits for one key without echo, from the terminal or the window, and returns its code
// (27 for Esc, or for closing the window; an escape sequence is one key, not Esc). When
// standard input has ended and there is no window, it returns 0, so the run goes on.
int32_t wait_key();

// Reads a line of input (without the newline), echoed on a terminal.
enum LineInput { kLineRead, kLineEnded, kLineEscaped };
LineInput read_line(char* buffer, int32_t size);

// Waits one second (virtual on the offline backend).
void sleep_one_second();

// Keeps the text screen in view (a window waits for a key, a click on close or the
// given seconds; without a window it returns at once).
void hold_text_screen(int32_t seconds);

// Every way out: the exit hook runs (once), the keyboard handler goes, the music kit,
// timer, audio and window are closed, and the program ends with `status`.
[[noreturn]] void exit_program(int32_t status);
using ExitHook = void (*)(int32_t status);
void set_exit_hook(ExitHook hook);

// The C standard's sample generator, never reseeded: every run draws the same numbers.
namespace crt {
int32_t rand();
void reset_rand();  // for tests: back to the state of a fresh start
}  // namespace crt
