#pragma once
// Pages and pictures for the drawing tests.
#include <cstdint>
#include <vector>

#include "machine/display.h"

using Bytes = std::vector<uint8_t>;

// A deterministic mix of all byte values (no zeros unless `allow_zero`).
inline Bytes pattern_bytes(size_t size, uint32_t seed, bool allow_zero = true) {
  Bytes out(size);
  uint32_t state = seed;
  for (uint8_t& b : out) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(state >> 24);
    if (!allow_zero && b == 0) b = 1;
  }
  return out;
}

inline Bytes filled_page(uint8_t value) { return Bytes(kScreenBytes, value); }

inline uint8_t& at(Bytes& page, int32_t x, int32_t y) { return page[y * kScreenWidth + x]; }
