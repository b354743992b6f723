#pragma once
// A tumbling cloud of 100 glowing points leaves trails in a feedback page that is
// enlarged and smoothed every frame; a line of text scrolls through it; the lit
// pixels are shown in four colour banks chosen by a moving polar pattern.
#include <cstdint>

constexpr int32_t kStarCount = 100;

struct Star {
  int32_t x, y, z;        // model position
  int32_t px, py, depth;  // this frame's projection
};

struct StarTrailsState {
  Star stars[kStarCount];
  int32_t spin;  // 16.16 angle steps, the same for all three axes
  int32_t ring_shift;
  int32_t turn_shift;
  int32_t text_x;
};

// Draws the cloud from crt::rand(), clears the pages and the display, starts the fade-in.
void star_trails_set_up(StarTrailsState& s);
void star_trails_tick(StarTrailsState& s);
// Draws the frame: the feedback in page1, the banked picture to show in page2.
void star_trails_draw(StarTrailsState& s);
