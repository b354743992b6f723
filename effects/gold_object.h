#pragma once
// The ninth effect: a gold, environment-mapped object tumbling in front of a picture,
// drifting on a small Lissajous path and thrown toward the viewer on every music hit.
#include <cstdint>
#include <vector>

struct GoldObjectState {
  uint16_t x_turn = 0;   // X angle = x_turn & 255
  uint32_t y_turn = 0;   // 16.16, Y angle = (y_turn >> 16) & 255
  uint32_t z_turn = 0;   // 16.16, Z angle = (z_turn >> 16) & 255
  float drift_time = 0;  // t of the centre's path
  int32_t object_distance = 300;
  std::vector<int32_t> depth_keys, face_order;
};

void gold_object_set_up(GoldObjectState& s);
void gold_object_tick(GoldObjectState& s);
void gold_object_draw(GoldObjectState& s);  // the frame into page1
