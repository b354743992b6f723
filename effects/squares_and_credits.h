#pragma once
// Two glowing squares in 3D, one upright and one flat, turning and pulsing with a light
// running round each; syncs reveal the credits picture from the top in eight bands,
// flash or fade the palette, or lay a steady or shearing picture over the frame.
#include <cstdint>

#include "effects/square_runners.h"

struct SquaresAndCreditsState {
  SquarePoint points[kSquarePointCount];
  ScreenPoint screen[kSquarePointCount];
  int32_t reveal_count = 0;  // 0..8 bands of the credits shown
  int32_t overlay_mode = 0;  // 0 none, 1 steady, 2 shearing
  uint8_t turn_z = 0;
  uint8_t turn_x = 0;
  float pulse_phase = 0.0f;
  SquareRunners runners{};
};

// Rows of the credits picture shown after 0..8 reveal steps.
extern const uint8_t reveal_rows[9];

void squares_and_credits_set_up(SquaresAndCreditsState& state);
void squares_and_credits_tick(SquaresAndCreditsState& state);
// Draws the frame into page1, without waiting.
void squares_and_credits_draw(SquaresAndCreditsState& state);
