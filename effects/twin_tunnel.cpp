/*
 * Renders a tunnel texture around two moving centres. Set-up resets the state, sizes the grids and
 * opens the palette. Tick counts frames, advances the fade and time t, and clears the target
 * palette late in position 19. Draw fills both grids from t, then maps the texture darkened by
 * depth, with n scrolling it along the depth.
 */
#include "effects/twin_tunnel.h"

#include <cmath>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/effect_opening.h"
#include "effects/float_step.h"
#include "gfx/fixed_point.h"
#include "gfx/grid_map.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/display.h"

namespace {
constexpr double kTurn = 6.283185307179586;

// Depth and angle around one centre, 16.16, for a point X, Y away from it. On the
// centre itself the depth is infinite and comes out as -2^31.
struct TunnelPoint {
  int32_t depth, angle;
};

TunnelPoint tunnel_point(int32_t x, int32_t y) {
  // Keeps atan from dividing by zero; the distance still uses the true x and y.
  const double x_safe = x == 0 ? 0.001 : x;
  // The squares are summed as int32 before the conversion to double.
  const double distance = std::sqrt(static_cast<double>(x * x + y * y));
  const int32_t half_turn = x >= 0 ? 128 : 0;
  // Depth is 2500 / distance in 16.16; at a distance of 50 that is 50, or 3276800.
  return {trunc_to_int32(2500.0 / distance * 65536.0),
          trunc_to_int32((std::atan(y / x_safe) * 256.0 / kTurn + half_turn) * 65536.0)};
}
}  // namespace

void twin_tunnel_set_up(TwinTunnelState& state) {
  state = TwinTunnelState{};
  state.depth_grid.assign(kGridInts, 0);
  state.angle_grid.assign(kGridInts, 0);
  open_on_black(pal_kukka);
}

void twin_tunnel_tick(TwinTunnelState& state) {
  state.n += 1;
  step_shown_toward_target();
  // From row 48 of position 19 the target palette is black, so each tick's step fades the shown
  // palette out.
  if (song_position == 19 && song_row >= 48) clear_target_palette();
  add_float_step(state.t, 0.01);
}

void twin_tunnel_fill_grids(TwinTunnelState& state) {
  const double t = state.t;
  // The rounded-up centres range over about ±110 by ±60 and ±100 by ±65, with one coordinate of
  // each at four times the rate of the other.
  const int32_t cx1 = static_cast<int32_t>(std::ceil(110.0 * std::sin(t)));
  const int32_t cy1 = static_cast<int32_t>(std::ceil(60.0 * std::cos(4.0 * t)));
  const int32_t cx2 = static_cast<int32_t>(std::ceil(-100.0 * std::sin(4.0 * t)));
  const int32_t cy2 = static_cast<int32_t>(std::ceil(65.0 * std::cos(t)));
  for (int32_t j = 0; j < kGridRows; ++j) {
    // Grid points lie 8 pixels apart, taken relative to (164, 104).
    const int32_t dy = 8 * j - 104;
    for (int32_t k = 0; k < kGridColumns; ++k) {
      const int32_t dx = 8 * k - 164;
      const TunnelPoint first = tunnel_point(cx1 + dx, cy1 + dy);
      const TunnelPoint second = tunnel_point(cx2 + dx, cy2 + dy);
      // The AND works on the raw 16.16 bits of the two tunnels.
      state.depth_grid[j * kGridStride + k] = first.depth & second.depth;
      state.angle_grid[j * kGridStride + k] = first.angle & second.angle;
    }
  }
}

void twin_tunnel_draw(TwinTunnelState& state) {
  twin_tunnel_fill_grids(state);
  draw_grid_mapped_texture_darkened(state.depth_grid.data(), state.angle_grid.data(), tex_kukka, page1, state.n, 0);
}
