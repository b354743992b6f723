#pragma once
// Two squares of glowing lines tumble in a fading feedback page; the greeting words
// appear one per music hit and, once all twenty are up, hits flash the colours.
#include <cstdint>

#include "effects/square_runners.h"

constexpr int32_t kGreetingCount = 20;

struct GreetingsState {
  SquarePoint points[kSquarePointCount];
  ScreenPoint screen[kSquarePointCount];
  SquareRunners runners;
  int32_t hit_count;
  uint8_t turn_x, turn_z;
  float pulse_phase;
};

// Where greeting k (1..20) is drawn once hit_count reaches k; cut is its number in
// greeting_cuts (1..20), which gives its store, offset and size.
struct GreetingPlace {
  int32_t cut, x, y;
};
extern const GreetingPlace greet_layout[kGreetingCount];

void greetings_set_up(GreetingsState& s);
void greetings_tick(GreetingsState& s);
// Draws the frame: trails in page1, page1 with the greetings earned in page2.
void greetings_draw(GreetingsState& s);
