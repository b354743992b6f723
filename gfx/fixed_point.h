#pragma once
// 16.16 fixed-point helpers shared by the drawing routines.
#include <cstdint>

// Truncates toward zero as the FPU's store does; a value that has no 32-bit form
// (too large, or not a number) gives INT32_MIN, the FPU's "integer indefinite".
inline int32_t trunc_to_int32(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// The whole part of a 16.16 value held in a wrapping unsigned accumulator (arithmetic
// shift, so the floor also for negative values).
inline int32_t fixed_whole(uint32_t value) { return static_cast<int32_t>(value) >> 16; }
