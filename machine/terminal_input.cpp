/*
 * Reads standard input one byte at a time, polling in 10 ms slices and pumping the backend
 * whenever a slice passes empty, and folds an Esc-led escape sequence into the single key
 * kKeySequence. One byte can be pushed back for the next read, and end of input is remembered for
 * good. RawTerminal switches the terminal to unechoed character mode and restores it on
 * destruction.
 */
#include "machine/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>

#include "machine/backend.h"

namespace {

// How long the bytes of one escape sequence may lag behind its Esc.
constexpr int32_t kSequenceGapMs = 40;

int32_t pushed_back = kNoKey;
bool input_ended = false;

// A byte from standard input within `timeout_ms`, pumping the platform while waiting.
int32_t read_byte(int32_t timeout_ms) {
  // A pushed-back byte is returned at once, whatever the timeout.
  if (pushed_back >= 0) {
    const int32_t c = pushed_back;
    pushed_back = kNoKey;
    return c;
  }
  for (int32_t waited = 0;;) {
    if (input_ended) return kInputEnded;
    pollfd in{STDIN_FILENO, POLLIN, 0};
    // With a timeout of 25 the slices are 10, 10 and 5 ms, then kNoKey returns; with -1 they stay
    // at 10 indefinitely.
    const int32_t slice = timeout_ms < 0 ? 10 : std::min(10, timeout_ms - waited);
    const int ready = ::poll(&in, 1, slice);
    if (ready > 0) {
      unsigned char c = 0;
      // A read of 0 bytes means end of file; that and a failed read both end the input.
      if (::read(STDIN_FILENO, &c, 1) == 1) return c;
      input_ended = true;
    } else if (ready < 0) {
      input_ended = true;
    } else {
      backend().pump();
      waited += slice;
      if (timeout_ms >= 0 && waited >= timeout_ms) return kNoKey;
    }
  }
}

// The rest of a sequence that began with Esc and `introducer`.
void skip_sequence(int32_t introducer) {
  if (introducer == 'O') {
    read_byte(kSequenceGapMs);
    return;
  }
  if (introducer != '[') return;
  for (;;) {
    const int32_t c = read_byte(kSequenceGapMs);
    // A CSI sequence ends at its final byte, 0x40 to 0x7E, such as 'A' in Esc [ A; a 40 ms gap or
    // the end of input also ends it.
    if (c < 0 || (c >= 0x40 && c <= 0x7E)) return;
  }
}

}  // namespace

int32_t read_terminal_key(int32_t timeout_ms) {
  const int32_t c = read_byte(timeout_ms);
  if (c != kKeyEsc) return c;
  const int32_t next = read_byte(kSequenceGapMs);
  if (next < 0) return kKeyEsc;
  // Esc followed at once by another Esc or Enter counts as a lone Esc; the second byte is pushed
  // back so it still arrives as its own key.
  if (next == kKeyEsc || next == '\n' || next == '\r') {
    pushed_back = next;
    return kKeyEsc;
  }
  skip_sequence(next);
  return kKeySequence;
}

RawTerminal::RawTerminal() {
  terminal_ = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved_) == 0;
  if (!terminal_) return;
  termios raw = saved_;
  raw.c_lflag &= ~(ICANON | ECHO);
  // read returns as soon as one byte is there, with no timer between bytes.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

RawTerminal::~RawTerminal() {
  if (terminal_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
}
