/*
 * A linear congruential generator whose 32-bit state wraps modulo 2^32; each call returns bits
 * 16..30, so values lie in 0..32767.
 */
#include "machine/crt_rand.h"

namespace crt {
static uint32_t rand_state = 1;

int32_t rand() {
  rand_state = rand_state * 1103515245u + 12345u;
  return static_cast<int32_t>((rand_state >> 16) & 0x7FFF);
}

void reset_rand() { rand_state = 1; }
}  // namespace crt
