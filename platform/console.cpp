#include "platform/console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"

void console_print(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

void console_printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::fflush(stdout);
}

void console_print_error(const char* text) {
  std::fputs(text, stderr);
  std::fflush(stderr);
}

// One byte from standard input, pumping the platform while none is there.
// Returns -1 at the end of input.
static int32_t read_input_byte() {
  for (;;) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    int ready = ::poll(&in, 1, 10);
    if (ready > 0) {
      unsigned char c = 0;
      ssize_t n = ::read(STDIN_FILENO, &c, 1);
      return n == 1 ? c : -1;
    }
    if (ready < 0) return -1;
    backend().pump();
  }
}

int32_t wait_key() {
  termios saved{};
  bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    termios raw = saved;
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  int32_t key = read_input_byte();
  if (terminal) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return key < 0 ? 0 : key;
}

bool read_line(char* buffer, int32_t size) {
  int32_t length = 0;
  for (;;) {
    int32_t c = read_input_byte();
    if (c < 0) {
      buffer[length] = '\0';
      return length > 0;
    }
    if (c == '\n') break;
    if (c != '\r' && length < size - 1) buffer[length++] = static_cast<char>(c);
  }
  buffer[length] = '\0';
  return true;
}

void sleep_one_second() { backend().sleep_one_second(); }

void exit_program(int32_t status) {
  backend().shutdown();
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

namespace crt {
static uint32_t rand_state = 1;

int32_t rand() {
  rand_state = rand_state * 1103515245u + 12345u;
  return static_cast<int32_t>((rand_state >> 16) & 0x7FFF);
}

void reset_rand() { rand_state = 1; }
}  // namespace crt
