#pragma once
// The sixteen effects in the order they are played: each row is the whole contract of
// an effect with the show.
#include <cstdint>
#include <string>

#include "show/effect_runner.h"

struct EffectSlot {
  const char* name;
  void (*run)(const FrameRules& rules);
  FrameRules rules;
};

constexpr int32_t kEffectCount = 16;
extern const EffectSlot effect_sequence[kEffectCount];

// Runs effect `number` (1..16) as the show does.
void run_effect(int32_t number);

// The effect to start the show at, 1..16: MODE13_START_EFFECT, else 1.
int32_t start_effect_from_environment();
// The song position at which effect `number` (1..16) starts, and the one it returns at,
// in a run from the start.
int32_t first_position_of_effect(int32_t number);
int32_t end_position_of_effect(int32_t number);

// Told when each effect starts and when it has returned (tools follow the show with it).
using EffectHook = void (*)(int32_t number, bool starting);
void set_effect_hook(EffectHook hook);

// The effect playing now (1..16; 0 before the first) and its name for people: "swirl tunnel".
int32_t current_effect();
std::string effect_title(int32_t number);

// Plays the effects from `first_effect` (1..16) to the last. When the viewer asks for
// another effect, `start_at(n)` makes the show as a launch at effect n would find it,
// and the show goes on from there.
void run_effect_sequence(int32_t first_effect, void (*start_at)(int32_t effect));
