#pragma once
// The sixteen effects in the order they are played, each with the song position at
// which it returns.
#include <cstdint>

struct EffectSlot {
  const char* name;
  void (*routine)();       // nullptr while the effect is not built yet
  int32_t end_position;    // in a run from the start
  int32_t relative_length; // > 0: ends this many positions after the one it starts at
};

extern const EffectSlot effect_sequence[16];

void run_effect_sequence();
