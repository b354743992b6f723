/*
 * Each frame draws tex_ximu through the ripple warp grid into page1 and smears it into a height
 * field. It then displaces tex_pilvee through that field into page2. Set-up sizes the grids,
 * blanks the screen and both pages, and fades in pal_pilvee. Tick handles the hit flash, the slide
 * direction, the warp zoom, the scrolls and the late fade to black. Draw must run the warp and
 * smear before the refraction, since page1 is the heights it reads.
 */
#include "effects/ripple_refraction.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/float_step.h"
#include "effects/grid_points.h"
#include "gfx/grid_map.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/display.h"

constexpr int32_t kEndPosition = 23;

namespace {
struct WarpTerms {
  int32_t dx, dy;
  double column_wave, row_wave;
};
}  // namespace

void ripple_warp_grid(int32_t* u_grid, int32_t* v_grid, float t, float warp_zoom) {
  // The terms keep dx and dy themselves plus two radial waves with different wavelengths, r/24 and
  // r/8, computed once into a static table.
  static const GridTerms<WarpTerms> terms = grid_terms<WarpTerms>([](int32_t dx, int32_t dy, double r) {
    return WarpTerms{dx, dy, std::cos(r / 24.0), std::sin(r * 0.125)};
  });
  const double column_swing = std::ceil(40.0 * std::sin(t));
  const double row_swing = std::ceil(40.0 * std::cos(t));
  const double zoom = warp_zoom;
  fill_grid_from_terms(u_grid, v_grid, terms, [=](const WarpTerms& p) {
    return GridPoint{to_fixed((std::ceil(column_swing * p.column_wave) + p.dx) * zoom),
                     to_fixed((std::ceil(row_swing * p.row_wave) + p.dy) * zoom)};
  });
}

// Only rows 1..198 are done because each pixel reads the rows above and below it. Each x offset is
// the left height minus the right one. For example, heights 10 and 4 with slide_x 100 at x = 50
// give column 6 + 100 - 50 = 56.
void refract_through_heights(const uint8_t* heights, const uint8_t* picture, uint8_t* page, int32_t slide_x,
                             int32_t slide_y) {
  for (int32_t y = 1; y <= 198; ++y) {
    const uint8_t* h = heights + y * 320;
    // The lookups of a line first, in a loop that runs four pixels at a time, then the reads.
    int32_t index[320];
    for (int32_t x = 0; x < 320; ++x) {
      // At x = 0 and x = 319 the neighbour reads fall on the last pixel of the row above and the
      // first of the row below. The min holds large sums at 255, and & 255 wraps negatives, so -3
      // becomes 253.
      const int32_t cx = std::min(h[x - 1] - h[x + 1] + slide_x - x, 255) & 255;
      const int32_t cy = std::min(h[x + 320] - h[x - 320] + slide_y - (y - 1), 255) & 255;
      index[x] = cy * 256 + cx;
    }
    uint8_t* line = page + y * 320;
    for (int32_t x = 0; x < 320; ++x) line[x] = picture[index[x]];
  }
}

void ripple_refraction_set_up(RippleRefractionState& s) {
  s = RippleRefractionState{};
  s.u_grid.assign(kGridInts, 0);
  s.v_grid.assign(kGridInts, 0);
  std::memset(video_memory, 0, kScreenBytes);
  std::memset(page1, 0, kScreenBytes);
  std::memset(page2, 0, kScreenBytes);
  fade_in_from_black(pal_pilvee);
}

void ripple_refraction_tick(RippleRefractionState& s) {
  // The four slide directions are (3, 1), (3, -1), (-3, -1) and (-3, 1), one per hit phase.
  static constexpr int32_t kSlideX[4] = {3, 3, -3, -3};
  static constexpr int32_t kSlideY[4] = {1, -1, -1, 1};
  step_shown_toward_target();
  if (sync_hit || sync_flag2) {
    sync_hit = 0;
    sync_flag2 = 0;
    s.warp_zoom = 0.1f;
    brighten_shown(20);
    // slide_phase is wrapped to 0 once past 3 before it indexes the tables, so the index stays in
    // 0..3.
    ++s.slide_phase;
  }
  if (s.warp_zoom < 1.0f) add_float_step(s.warp_zoom, 0.02);
  s.u_scroll += 1;
  s.v_scroll += 2;
  if (s.slide_phase > 3) s.slide_phase = 0;
  s.slide_x += kSlideX[s.slide_phase];
  s.slide_y += kSlideY[s.slide_phase];
  add_float_step(s.t, 0.03);
  // Blanking the target after row 40 of position 22 fades the palette out before position 23,
  // where the effect ends.
  if (song_position == kEndPosition - 1 && song_row > 40) clear_target_palette();
}

void ripple_refraction_draw(RippleRefractionState& s) {
  ripple_warp_grid(s.u_grid.data(), s.v_grid.data(), s.t, s.warp_zoom);
  draw_grid_mapped_texture(s.u_grid.data(), s.v_grid.data(), tex_ximu, page1, s.u_scroll, s.v_scroll);
  smear_page(page1);
  // The slides are masked in the stored state, so they stay within 0..255 from frame to frame.
  s.slide_x &= 255;
  s.slide_y &= 255;
  refract_through_heights(page1, tex_pilvee, page2, s.slide_x, s.slide_y);
}
