#pragma once
// The tenth effect: a picture seen through rippled glass. A texture warped by two
// radial ripples is smoothed into a height field, whose slopes displace a second,
// sliding texture; music hits flash, turn the slide and zoom the warp in.
#include <cstdint>
#include <vector>

struct RippleRefractionState {
  float warp_zoom = 1.0f;
  int32_t slide_phase = 0;  // hits modulo 4: the slide's diagonal direction
  float t = 0;
  int32_t u_scroll = 0, v_scroll = 0;
  int32_t slide_x = 0, slide_y = 0;
  std::vector<int32_t> u_grid, v_grid;
};

void ripple_refraction_set_up(RippleRefractionState& s);
void ripple_refraction_tick(RippleRefractionState& s);
// Heights into page1, the displaced picture into page2.
void ripple_refraction_draw(RippleRefractionState& s);

// The warp: grid point (dx, dy) from the centre takes texture column
// (ceil(ceil(40 sin t) cos(r/24)) + dx) * zoom and row (ceil(ceil(40 cos t) sin(r/8)) + dy) * zoom.
void ripple_warp_grid(int32_t* u_grid, int32_t* v_grid, float t, float warp_zoom);

// Rows 1..198 of `page`: each pixel shows the picture (256x256) at column
// h[o-1] - h[o+1] + slide_x - x and row h[o+320] - h[o-320] + slide_y - (y-1), each held
// at 255 and then wrapped to 0..255. Rows 0 and 199 are left alone.
void refract_through_heights(const uint8_t* heights, const uint8_t* picture, uint8_t* page, int32_t slide_x,
                             int32_t slide_y);
