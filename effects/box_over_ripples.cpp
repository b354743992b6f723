/*
 * Sets up, steps and draws the box-over-ripples effect, all on one BoxOverRipplesState. Set-up
 * clears the state, sizes the sort and grid buffers and fades pal_kuvva in over black. Each tick
 * advances the ripple phase, the box spin and the picture scroll, and grows the warp scale once
 * the picture is gone. Each draw projects the box, refills the warp grids, and layers three things
 * into page1 in order: the warped tex_ximu, then the box faces, then the keyed tall picture on
 * top.
 */
#include "effects/box_over_ripples.h"

#include <cmath>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/effect_opening.h"
#include "effects/float_step.h"
#include "effects/grid_points.h"
#include "gfx/blit.h"
#include "gfx/fixed_point.h"
#include "gfx/grid_map.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/display.h"
#include "three_d/faces.h"
#include "three_d/mesh_frame.h"
#include "three_d/wrap_math.h"

namespace {
constexpr int32_t kTilt = 82;
constexpr int32_t kDepthOffset = 300;
constexpr int32_t kBackgroundRow = 168;
constexpr int32_t kPictureWidth = 238;
constexpr int32_t kPictureHeight = 320;
}  // namespace

void box_over_ripples_set_up(BoxOverRipplesState& state) {
  state = BoxOverRipplesState{};
  size_sort_buffers(mesh_laatikko, state.depth_keys, state.face_order);
  state.u_grid.assign(kGridInts, 0);
  state.v_grid.assign(kGridInts, 0);
  open_on_black(pal_kuvva);
}

void box_over_ripples_tick(BoxOverRipplesState& state) {
  step_shown_toward_target();
  state.texture_shift += 1;
  // From row 49 of position 16 the target goes black, so the fade is under way before the effect
  // returns at 17.
  if (song_position == 16 && song_row > 48) clear_target_palette();
  add_float_step(state.ripple_phase, 0.053243);
  // 32768 is half a unit in 16.16, so the byte angle (box_spin >> 16) & 255 steps once every two
  // ticks.
  state.box_spin = wrap_add(state.box_spin, 32768);
  // Starting at 200 and falling 1 per tick, scroll_y first reaches -320 after 520 ticks. Only then
  // does the scale grow, from 0.01 by 0.01 per tick, stopping once it reaches 1.0 after about a
  // hundred ticks.
  if (state.warp_scale < 1.0 && state.scroll_y <= -kPictureHeight)
    add_float_step(state.warp_scale, 0.01);
  state.scroll_y -= 1;
}

namespace {
struct SwayTerms {
  int32_t x, y;
  double across, down;
};
}  // namespace

void box_over_ripples_fill_grids(BoxOverRipplesState& state) {
  // Static, so the cos and sin of r / 10 for every grid point are computed on the first call only.
  static const GridTerms<SwayTerms> terms = grid_terms<SwayTerms>([](int32_t x, int32_t y, double r) {
    const double s = r / 10.0;
    return SwayTerms{x, y, std::cos(s), std::sin(s)};
  });
  const double phase = state.ripple_phase;
  const double scale = state.warp_scale;
  const double sway_u = std::ceil(40.0 * std::sin(phase));
  const double sway_v = std::ceil(40.0 * std::cos(phase));
  fill_grid_from_terms(state.u_grid.data(), state.v_grid.data(), terms, [=](const SwayTerms& p) {
    // A point maps to (ceil(sway * weight) + coordinate) * scale in 16.16. At phase 0, sway_u is 0
    // and sway_v is 40, so with scale 1 u is x * 65536. At scale 0.01 every coordinate shrinks a
    // hundredfold, showing a small patch of texture magnified.
    return GridPoint{trunc_to_int32((std::ceil(sway_u * p.across) + p.x) * scale * 65536.0),
                     trunc_to_int32((std::ceil(sway_v * p.down) + p.y) * scale * 65536.0)};
  });
}

void box_over_ripples_draw(BoxOverRipplesState& state) {
  const Mesh& mesh = mesh_laatikko;
  const int32_t visible = project_and_sort_mesh(mesh, kTilt, 0, (state.box_spin >> 16) & 255, kDepthOffset, 275,
                                                100, state.depth_keys.data(), state.face_order.data());
  box_over_ripples_fill_grids(state);
  draw_grid_mapped_texture(state.u_grid.data(), state.v_grid.data(), tex_ximu, page1, state.texture_shift,
                           kBackgroundRow);
  draw_sorted_faces(mesh.faces, mesh.projected, state.face_order.data(), visible, tex_kuvva, page1);
  blit_keyed(0, state.scroll_y, kPictureWidth, kPictureHeight, pic_ximutek, page1);
}
