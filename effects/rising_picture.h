#pragma once
// A still picture in full colour at once; from song position 18 a second picture rises
// over it from below, one row a tick, its colour 0 letting the first show through.
// Spans positions 17 and 18 and returns at 19.
#include <cstdint>

struct RisingPictureState {
  int32_t rise_y = 200;  // screen row of the rising picture's top
};

void rising_picture_set_up(RisingPictureState& state);
void rising_picture_tick(RisingPictureState& state);
// Draws the frame into page1, without waiting.
void rising_picture_draw(const RisingPictureState& state);
