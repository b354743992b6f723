/*
 * Sends text to standard output or standard error and also to the emulated text screen, and keeps
 * the last line printed. It reads keys and lines from the terminal, and wait_key also takes them
 * from the backend's window. The exit path runs a hook at most once, then removes the keyboard
 * handler, closes the music and shuts the backend, in that order. crt::rand is a fixed linear
 * congruential generator.
 */
#include "platform/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/music_kit.h"
#include "platform/terminal_input.h"
#include "platform/text_screen.h"

// current_line gathers the characters since the last newline. last_line holds the last finished
// line that was not empty, so "\n\n" leaves it as it was.
static std::string current_line, last_line;

// Everything printed also reaches the emulated text screen, as DOS output did.
static void to_text_screen(const char* text, size_t length) {
  text_screen_write(text, length);
  backend().text_changed();
}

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
  // vsnprintf returns the length the whole text needs. At 1024 or more the first try was cut, so
  // the arguments are walked again after a fresh va_start, into a string one byte longer than that
  // length for the closing zero.
  const int length = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (length < 0) return;
  if (static_cast<size_t>(length) < sizeof text) {
    console_print(text);
    return;
  }
  std::string long_text(static_cast<size_t>(length) + 1, '\0');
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

int32_t wait_key() {
  RawTerminal raw;
  for (;;) {
    const int32_t window_key = backend().take_key();
    if (window_key >= 0) return window_key;
    const int32_t key = read_terminal_key(10);
    if (key >= 0) return key;
    // Any other negative code loops back to poll the window.
    if (key != kInputEnded) continue;
    // Without a terminal to read, the window is the only keyboard; without either, go on.
    if (!backend().has_window()) return 0;
    backend().sleep_pumping(0.01);
  }
}

LineInput read_line(char* buffer, int32_t size) {
  RawTerminal raw;
  int32_t length = 0;
  buffer[0] = '\0';
  for (;;) {
    const int32_t c = read_terminal_key(-1);
    if (c == kInputEnded) return length > 0 ? kLineRead : kLineEnded;
    if (c == kKeyEsc) return kLineEscaped;
    // A '\r' ends the line only on a terminal, and the newline is echoed only there; from a pipe
    // only '\n' ends it.
    if (c == '\n' || (c == '\r' && raw.is_terminal())) {
      if (raw.is_terminal()) console_print("\n");
      return kLineRead;
    }
    if ((c == 0x7F || c == '\b') && raw.is_terminal()) {
      if (length > 0) {
        buffer[--length] = '\0';
        console_print("\b \b");
      }
    } else if (c >= 0x20 && c < 0x7F && length < size - 1) {
      buffer[length++] = static_cast<char>(c);
      buffer[length] = '\0';
      if (raw.is_terminal()) console_print(buffer + length - 1);
    }
  }
}

void sleep_one_second() { backend().sleep_one_second(); }

void hold_text_screen(int32_t seconds) { backend().hold_text_screen(seconds); }

static ExitHook exit_hook = nullptr;

void set_exit_hook(ExitHook hook) { exit_hook = hook; }

void exit_program(int32_t status) {
  static bool exiting = false;
  if (exiting) std::_Exit(status);  // a fault while shutting down ends at once
  exiting = true;
  if (ExitHook hook = exit_hook) {
    exit_hook = nullptr;
    hook(status);
  }
  restore_keyboard_handler(nullptr);
  music_close();
  backend().shutdown();
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(status);
}

namespace crt {
static uint32_t rand_state = 1;

int32_t rand() {
  // The multiply and add wrap modulo 2^32, and bits 16-30 give 0..32767. From state 1 the next
  // state is 1103527590; shifted right by 16 that is 16838, which the mask keeps as it is.
  rand_state = rand_state * 1103515245u + 12345u;
  return static_cast<int32_t>((rand_state >> 16) & 0x7FFF);
}

void reset_rand() { rand_state = 1; }
}  // namespace crt
