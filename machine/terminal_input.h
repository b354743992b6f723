#pragma once
// Keys and lines from the terminal (standard input), read without blocking the
// platform: while nothing arrives, the backend keeps pumping its events.
#include <termios.h>

#include <cstdint>

constexpr int32_t kKeyEsc = 27;
constexpr int32_t kKeySequence = 0x100;  // an arrow, a function key, Alt with a key
constexpr int32_t kNoKey = -1;           // nothing within the time asked for
constexpr int32_t kInputEnded = -2;      // standard input is at its end

// One whole key within `timeout_ms` (-1: wait as long as it takes): a byte, Esc, or an
// escape sequence as one key that is not Esc.
int32_t read_terminal_key(int32_t timeout_ms);

// The terminal in character mode without echo for the life of the object (nothing
// happens when standard input is not a terminal).
class RawTerminal {
 public:
  RawTerminal();
  ~RawTerminal();
  bool is_terminal() const { return terminal_; }

 private:
  bool terminal_ = false;
  termios saved_{};
};
