/*
 * Sends each printed string to a standard stream and to the emulated text screen, and tracks the
 * last non-empty line printed to standard output or as an error, for console_last_line. Notes
 * reach the screen but are not remembered.
 */
#include "machine/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "machine/backend.h"
#include "machine/text_screen.h"

// current_line holds the text after the last newline; last_line holds the most recent completed
// non-empty line.
static std::string current_line, last_line;

// Everything printed also reaches the emulated text screen, as DOS output did.
static void to_text_screen(const char* text, size_t length) {
  text_screen_write(text, length);
  backend().text_changed();
}

// A newline on an empty current line leaves last_line alone, so "a\n\n" keeps last_line "a".
static void remember_lines(const char* text) {
  for (; *text; ++text) {
    if (*text != '\n') {
      current_line += *text;
    } else if (!current_line.empty()) {
      last_line = current_line;
      current_line.clear();
    }
  }
}

std::string console_last_line() { return current_line.empty() ? last_line : current_line; }

void console_print(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
  to_text_screen(text, std::strlen(text));
  remember_lines(text);
}

void console_printf(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  // vsnprintf returns the full length even when it truncates, so up to 1023 characters fit here; a
  // longer text is formatted again into a string of length + 1.
  const int length = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (length < 0) return;
  if (static_cast<size_t>(length) < sizeof text) {
    console_print(text);
    return;
  }
  std::string long_text(static_cast<size_t>(length) + 1, '\0');
  // The first pass used up the va_list, so it is started again.
  va_start(args, format);
  std::vsnprintf(long_text.data(), long_text.size(), format, args);
  va_end(args);
  console_print(long_text.c_str());
}

void console_print_note(const char* text) {
  std::fputs(text, stderr);
  std::fflush(stderr);
  to_text_screen(text, std::strlen(text));
}

void console_print_error(const char* text) {
  console_print_note(text);
  remember_lines(text);
}
