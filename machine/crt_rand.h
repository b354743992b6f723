#pragma once
// The C library's random numbers, as the show drew them.
#include <cstdint>

// The C standard's sample generator, never reseeded: every run draws the same numbers.
namespace crt {
int32_t rand();
void reset_rand();  // for tests: back to the state of a fresh start
}  // namespace crt
