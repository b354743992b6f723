#pragma once
// A tall picture slides down over a still background and back up; after it turns,
// each music hit of value 2 uncovers the next band of a second picture.
#include <cstdint>

extern const int32_t reveal_heights[6];

struct StepwiseRevealState {
  int32_t start_position;
  int32_t slide_y;  // screen row of the tall picture's top
  int32_t rising;
  int32_t level;    // index into reveal_heights
};

// Shown palette entries 128..255 (the tall picture's) + 25 each, held at 63; not sent.
void brighten_upper_half();

// Shows the background palette at once and takes the song position it starts at.
void stepwise_reveal_set_up(StepwiseRevealState& s);
void stepwise_reveal_tick(StepwiseRevealState& s);
// Draws the frame into page1.
void stepwise_reveal_draw(const StepwiseRevealState& s);
