/*
 * Fills the texture grids with a rippled polar layout, then draws tex_psyka through them into
 * page1. Set-up sizes the grids and shows pal_psyka at once. Tick re-zooms the pattern on either
 * sync flag, advances t and n, and blanks the target at the fade position. Draw rebuilds the grid
 * every frame from t and polar_zoom, and it scrolls by n across and by a row offset that swings
 * with t.
 */
#include "effects/polar_ripple.h"

#include <cmath>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/float_step.h"
#include "effects/grid_points.h"
#include "gfx/grid_map.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/display.h"

constexpr int32_t kFadePosition = 25;

namespace {
struct PolarTerms {
  double r, column_wave, row_wave, angle;
};
}  // namespace

void polar_ripple_grid(int32_t* u_grid, int32_t* v_grid, float t, float polar_zoom) {
  // The terms are computed on the first call only; 0.001 stands in for dx = 0 in the angle.
  static const GridTerms<PolarTerms> terms = grid_terms<PolarTerms>([](int32_t dx, int32_t dy, double r) {
    return PolarTerms{r, std::cos(r / 10.0), std::sin(r / 10.0), polar_angle_rows(dx, dy, 0.001)};
  });
  // Both swings are whole numbers from -40 to 40. At t = 0 the column swing is 0 and the row swing
  // 40, so only the rows ripple, by up to 40 rows at r = 10 pi / 2.
  const double column_swing = std::ceil(40.0 * std::sin(t));
  const double row_swing = std::ceil(40.0 * std::cos(t));
  const double zoom = polar_zoom;
  fill_grid_from_terms(u_grid, v_grid, terms, [=](const PolarTerms& p) {
    return GridPoint{to_fixed((std::ceil(column_swing * p.column_wave) + p.r) * zoom),
                     to_fixed((std::ceil(row_swing * p.row_wave) + p.angle) * zoom)};
  });
}

void polar_ripple_set_up(PolarRippleState& s) {
  s = PolarRippleState{};
  s.u_grid.assign(kGridInts, 0);
  s.v_grid.assign(kGridInts, 0);
  set_target_palette(pal_psyka);
  copy_target_to_shown();
  step_shown_in();
}

void polar_ripple_tick(PolarRippleState& s) {
  step_shown_toward_target();
  // From position 25 the target is black, so the palette fades out.
  if (song_position == kFadePosition) clear_target_palette();
  if (sync_hit || sync_flag2) {
    sync_hit = 0;
    sync_flag2 = 0;
    // Either sync drops the zoom to 0.2, and it climbs back by 0.02 a tick, about 40 ticks to 1.
    s.polar_zoom = 0.2f;
  }
  if (s.polar_zoom < 1.0f) add_float_step(s.polar_zoom, 0.02);
  add_float_step(s.t, 0.08);
  s.n += 1;
}

void polar_ripple_draw(PolarRippleState& s) {
  polar_ripple_grid(s.u_grid.data(), s.v_grid.data(), s.t, s.polar_zoom);
  // ceil(120 sin t + 120) keeps the row offset within 0..240.
  const int32_t row_offset = static_cast<int32_t>(std::ceil(120.0 * std::sin(s.t) + 120.0));
  draw_grid_mapped_texture(s.u_grid.data(), s.v_grid.data(), tex_psyka, page1, s.n, row_offset);
}
