#pragma once
// An environment-mapped box spinning on the right over a texture seen through swaying
// circular ripples; a tall picture scrolls up the left, then the background zooms out
// from a patch of colour to its full pattern. Spans song positions 14 to 16 and
// returns at 17. Reacts to no sync.
#include <cstdint>
#include <vector>

struct BoxOverRipplesState {
  float ripple_phase = 0.0f;
  int32_t box_spin = 0;  // 16.16 angle about the view axis
  int32_t scroll_y = 200;
  float warp_scale = 0.01f;
  int32_t texture_shift = 0;
  std::vector<int32_t> u_grid;
  std::vector<int32_t> v_grid;
  std::vector<int32_t> depth_keys;
  std::vector<int32_t> face_order;
};

void box_over_ripples_set_up(BoxOverRipplesState& state);
void box_over_ripples_tick(BoxOverRipplesState& state);
// Fills the warp grids from the ripple phase and the warp scale.
void box_over_ripples_fill_grids(BoxOverRipplesState& state);
// Draws the frame into page1, without waiting.
void box_over_ripples_draw(BoxOverRipplesState& state);
