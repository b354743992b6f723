#pragma once
// Key and line input, from the terminal or the window, as the show read them from DOS.
#include <cstdint>

// Waits for one key without echo, from the terminal or the window, and returns its code
// (27 for Esc, or for closing the window; an escape sequence is one key, not Esc). When
// standard input has ended and there is no window, it returns 0, so the run goes on.
int32_t wait_key();

// Reads a line of input (without the newline), echoed on a terminal.
enum LineInput { kLineRead, kLineEnded, kLineEscaped };
LineInput read_line(char* buffer, int32_t size);
