/*
 * Reads keys and lines, keeping a RawTerminal for the length of each call. wait_key asks the
 * window and then the terminal in turn until one gives a key; read_line reads the terminal alone
 * and echoes only when it is a terminal.
 */
#include "machine/console_input.h"

#include "machine/backend.h"
#include "machine/console.h"
#include "machine/terminal_input.h"

int32_t wait_key() {
  RawTerminal raw;
  for (;;) {
    const int32_t window_key = backend().take_key();
    if (window_key >= 0) return window_key;
    const int32_t key = read_terminal_key(10);
    if (key >= 0) return key;
    // Any other negative result just tries again.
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
    // At end of input, a partly typed line still counts as read; nothing typed gives kLineEnded.
    if (c == kInputEnded) return length > 0 ? kLineRead : kLineEnded;
    if (c == kKeyEsc) return kLineEscaped;
    // From a pipe only '\n' ends a line; a '\r' there is dropped by the printable test below.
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
