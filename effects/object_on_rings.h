#pragma once
// The twelfth effect, all in a grey ramp: an environment-mapped object spinning and
// tilting in front of streaming polar rings, under a tall picture that rises over
// everything, averaged with it; music hits flash and zoom the rings in.
#include <cstdint>
#include <vector>

struct ObjectOnRingsState {
  int32_t start_position = 0;  // the song position on entry; the effect ends two later
  int32_t n = 0;               // ticks: ring offsets and the spin angle
  int32_t tilt = 0;            // X angle, up to 171
  int32_t overlay_y = 200;     // top row of the rising picture, down to -300
  float ring_zoom = 1.0f;
  std::vector<int32_t> u_grid, v_grid, depth_keys, face_order;
};

void object_on_rings_set_up(ObjectOnRingsState& s);
void object_on_rings_tick(ObjectOnRingsState& s);
void object_on_rings_draw(ObjectOnRingsState& s);  // the frame into page1

// Grid point (dx, dy) at distance r from the centre takes texture column r * zoom and
// row (its angle in 256ths of a turn, +127 on the right) * zoom.
void polar_rings_grid(int32_t* u_grid, int32_t* v_grid, float ring_zoom);
