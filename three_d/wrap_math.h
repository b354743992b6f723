#pragma once
// 32-bit integer arithmetic as the hardware does it: sums and products wrap around
// modulo 2^32 instead of overflowing, and divisions truncate toward zero.
#include <cstdint>

inline int32_t wrap_add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t wrap_sub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

inline int32_t wrap_mul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

inline int32_t wrap_neg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }

// The one quotient that does not fit, -2^31 / -1, wraps to -2^31. d must not be 0.
inline int32_t div_trunc(int32_t n, int32_t d) {
  return static_cast<int32_t>(static_cast<int64_t>(n) / d);
}
