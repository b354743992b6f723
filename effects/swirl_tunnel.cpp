/*
 * Draws a swirled tunnel with pictures, a small tunnel and lightning over it. Set-up resets the
 * state, sizes the two grids and opens the palette. Tick reads the sync flags, lets the swirl wind
 * back up to 1, moves the picture by song position, swings mask_level and scrolls the texture
 * offsets. Draw fills the grids through compute_swirl_grid, maps the texture and then lays the
 * small tunnel, text, pictures and lightning on top, chosen by song position. The swirl's fixed
 * per-point data is computed on the first call of compute_swirl_grid and kept.
 */
#include "effects/swirl_tunnel.h"

#include <array>
#include <cmath>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/effect_opening.h"
#include "effects/float_step.h"
#include "effects/lightning_strip.h"
#include "gfx/blit.h"
#include "gfx/fixed_point.h"
#include "gfx/grid_map.h"
#include "gfx/lines.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/display.h"

namespace {

// A full turn in radians.
constexpr double kTurn = 6.283185307179586;
constexpr double kSwirlAmplitude = 43.0;
constexpr double kSwirlWavelength = 15.0;
constexpr int32_t kAxisX = 164;  // the tunnel's axis, just below the page
constexpr int32_t kAxisY = 204;

// The small tunnel: every other map pixel, at half size, centred at (230, 22).
void draw_small_tunnel(const SwirlTunnelState& state) {
  // Only the whole parts of the 16.16 offsets are used.
  const int32_t flow = state.tunnel_flow >> 16;
  const int32_t turn = state.tunnel_turn >> 16;
  for (int32_t y = 0; y < kScreenHeight; y += 2) {
    // Source rows 0..55 are skipped; y 56 lands on row 0 and y 198 on row 71, while x maps to
    // columns 150..309.
    const int32_t row = y / 2 - 28;
    if (row < 0) continue;
    for (int32_t x = 0; x < kScreenWidth; x += 2) {
      const int32_t d = polar2_depth[y * kScreenWidth + x];
      // Only pixels deeper than mask_level are drawn, so the disc of skipped pixels changes as
      // mask_level swings between 128 and 256.
      if (state.mask_level >= d) continue;
      const int32_t a = polar2_angle[y * kScreenWidth + x];
      page1[row * kScreenWidth + 150 + x / 2] = tex_sp2[((flow + a) & 255) * 256 + ((turn + d) & 255)];
    }
  }
}

}  // namespace

void swirl_tunnel_set_up(SwirlTunnelState& state) {
  state = SwirlTunnelState{};
  // Both grids are sized to kGridInts before draw writes through their data pointers.
  state.u_grid.assign(kGridInts, 0);
  state.v_grid.assign(kGridInts, 0);
  open_on_black(pal_zumpa21);
  sync_flag3 = 0;
}

void swirl_tunnel_tick(SwirlTunnelState& state) {
  step_shown_toward_target();
  if (sync_flag2 == 1) {
    sync_flag2 = 0;
    brighten_shown(20);
  }
  if (sync_hit == 1) {
    sync_hit = 0;
    // A hit straightens the swirl, which then climbs 0.005 a tick and is wound up again after
    // about 200 ticks.
    state.swirl = 0.0f;
  }
  if (sync_flag3 == 1) {
    clear_target_palette();
    sync_flag3 = 0;
  }
  if (state.swirl < 1.0f) add_float_step(state.swirl, 0.005);
  // Half a row per tick: from 200 rows, the picture reaches exactly 0 after 400 ticks and stops
  // there.
  if (state.picture_y > 0 && song_position < 9) state.picture_y -= 32768;
  // At position 9 the picture sinks about 0.74 of a row per tick, with no limit.
  if (song_position == 9) state.picture_y += 48768;
  state.mask_level += state.mask_rising ? 1 : -1;
  // mask_level bounces between 128 and 256, one step per tick.
  if (state.mask_level >= 256) state.mask_rising = false;
  if (state.mask_level <= 128) state.mask_rising = true;
  // About 0.31 of a texture column and half a row per tick.
  state.tunnel_turn += 20384;
  state.tunnel_flow += 32768;
}

namespace {

// What the tunnel needs of each grid point that the swirl does not change.
struct TunnelPoint {
  double depth;  // 2000 / r
  double angle;  // in 256ths of a turn, without the half turn of the right side
  // 128 (half a turn) for points right of the axis and 0 for points left of it, because atan
  // covers only half a turn; x = 8k - 164 is never 0.
  double half;
  double wound;  // how far the swirl winds the point: r + 43 cos(r / 15)
};

std::array<TunnelPoint, kGridRows * kGridColumns> tunnel_points() {
  std::array<TunnelPoint, kGridRows * kGridColumns> points;
  for (int32_t j = 0; j < kGridRows; ++j) {
    const double y = 8 * j - kAxisY;
    for (int32_t k = 0; k < kGridColumns; ++k) {
      const double x = 8 * k - kAxisX;
      const float r = static_cast<float>(std::sqrt(x * x + y * y));
      points[j * kGridColumns + k] = {2000.0 / r, std::atan(y / x) * 256.0 / kTurn, x < 0 ? 0.0 : 128.0,
                                      r + kSwirlAmplitude * std::cos(r / kSwirlWavelength)};
    }
  }
  return points;
}

}  // namespace

void compute_swirl_grid(float swirl, int32_t* u_grid, int32_t* v_grid) {
  // Static, so the square roots and trigonometry run only on the first call; later calls only
  // scale by the swirl.
  static const std::array<TunnelPoint, kGridRows * kGridColumns> points = tunnel_points();
  for (int32_t j = 0; j < kGridRows; ++j) {
    for (int32_t k = 0; k < kGridColumns; ++k) {
      const TunnelPoint& p = points[j * kGridColumns + k];
      // The swirl times the winding is added to both depth and angle; at swirl 0 the tunnel is
      // plain.
      const float w = static_cast<float>(static_cast<double>(swirl) * p.wound);
      // 16.16; a depth of 10 with no swirl gives 655360.
      v_grid[j * kGridStride + k] = trunc_to_int32((p.depth + w) * 65536.0);
      u_grid[j * kGridStride + k] = trunc_to_int32((p.angle + w + p.half) * 65536.0);
    }
  }
}

void swirl_tunnel_draw(SwirlTunnelState& state) {
  compute_swirl_grid(state.swirl, state.u_grid.data(), state.v_grid.data());
  // Texture sp1 is used at position 9 and from 12 on, texture sp2 otherwise; the small tunnel and
  // its text show at positions 9..11.
  const bool textured_sp1 = song_position == 9 || song_position >= 12;
  const bool small_tunnel = song_position >= 9 && song_position <= 11;
  draw_grid_mapped_texture(state.u_grid.data(), state.v_grid.data(), textured_sp1 ? tex_sp1 : tex_sp2, page1,
                           state.tunnel_turn >> 16, state.tunnel_flow >> 16);
  if (small_tunnel) {
    draw_small_tunnel(state);
    blit_keyed(0, 0, kScreenWidth, kScreenHeight, img_vurtxt, page1);
  }
  // After row 30 of position 8 the second picture replaces the first, and after position 9 neither
  // is shown.
  if (song_position == 8 && song_row > 30) {
    state.first_picture_on = false;
    state.second_picture_on = true;
  }
  if (song_position > 9) state.second_picture_on = false;
  if (state.first_picture_on) blit_keyed(0, state.picture_y >> 16, kScreenWidth, kScreenHeight, img_zumpa21, page1);
  if (state.second_picture_on) blit_keyed(0, state.picture_y >> 16, kScreenWidth, kScreenHeight, img_zmp3, page1);
  // One strip is drawn for each raised flag, then the flag is cleared.
  if (sync_flag4 == 1) {
    sync_flag4 = 0;
    draw_lightning_strip(page1);
  }
}
