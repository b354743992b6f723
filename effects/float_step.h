#pragma once
// Animation parameters are single-precision floats; each tick's step is added in
// double precision and the sum rounded back to single precision.

inline void add_float_step(float& value, double step) {
  value = static_cast<float>(static_cast<double>(value) + step);
}
