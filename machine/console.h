#pragma once
// Text output, to standard output or error and to the emulated text screen, as the show
// used it from DOS.
#include <string>

void console_print(const char* text);                 // standard output
void console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void console_print_error(const char* text);           // standard error
// Help after a message (standard error and the text screen), not a message itself.
void console_print_note(const char* text);
// The last line the program printed (the line being written, if it has begun).
std::string console_last_line();
