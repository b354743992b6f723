#pragma once
// An environment-mapped object spinning over a window in which its texture turns and
// breathes; a sync lays a picture over the frame until another sync takes it away.
#include <cstdint>
#include <vector>

struct ObjectOverZoomerState {
  uint8_t spin = 0;         // about the view axis, 256 steps per turn
  float zoom_phase = 0.0f;  // drives the window's zoom and angle
  std::vector<int32_t> depth_keys;
  std::vector<int32_t> face_order;
};

void object_over_zoomer_set_up(ObjectOverZoomerState& state);
void object_over_zoomer_tick(ObjectOverZoomerState& state);
// Draws the frame into page1 (the window into page2), without waiting.
void object_over_zoomer_draw(ObjectOverZoomerState& state);
