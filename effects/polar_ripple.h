#pragma once
// The eleventh effect: a texture laid out in polar coordinates about the screen centre
// (distance to column, angle to row), its rings and rays bent by radial ripples,
// streaming and turning; music hits zoom the pattern in.
#include <cstdint>
#include <vector>

struct PolarRippleState {
  float polar_zoom = 1.0f;
  float t = 0;
  int32_t n = 0;  // ticks: the rings' stream
  std::vector<int32_t> u_grid, v_grid;
};

void polar_ripple_set_up(PolarRippleState& s);
void polar_ripple_tick(PolarRippleState& s);
void polar_ripple_draw(PolarRippleState& s);  // the frame into page1

// Grid point (dx, dy) at distance r from the centre takes texture column
// (ceil(ceil(40 sin t) cos(r/10)) + r) * zoom and row
// (ceil(ceil(40 cos t) sin(r/10)) + its angle in 256ths of a turn (+127 right)) * zoom.
void polar_ripple_grid(int32_t* u_grid, int32_t* v_grid, float t, float polar_zoom);
