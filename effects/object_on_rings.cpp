/*
 * The rings come from a polar texture grid scaled by ring_zoom and scrolled by n. The mesh is
 * drawn over them, and the tall picture is averaged over both. Set-up sizes the grids and sort
 * buffers, blanks the screen and page1, and sets a grey target palette. It also records the song
 * position it starts in. Tick flashes and re-zooms on hits, and it walks the tilt and overlay
 * toward their final values.
 */
#include "effects/object_on_rings.h"

#include <cstring>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/float_step.h"
#include "effects/grid_points.h"
#include "gfx/blit.h"
#include "gfx/grid_map.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/display.h"
#include "three_d/mesh_frame.h"

constexpr int32_t kFinalTilt = 171;
constexpr int32_t kFinalOverlayY = -300;
constexpr int32_t kObjectDistance = 390;

namespace {
struct RingTerms {
  double r, angle;
};
}  // namespace

// The polar terms are worked out on the first call only and kept in a static table. Each call just
// scales r and the angle by zoom into 16.16; for example, r = 100 at zoom 0.5 gives column 50, or
// 3276800.
void polar_rings_grid(int32_t* u_grid, int32_t* v_grid, float ring_zoom) {
  static const GridTerms<RingTerms> terms = grid_terms<RingTerms>([](int32_t dx, int32_t dy, double r) {
    // 0.00001 stands in for dx = 0, so the arctangent on the vertical centre line gets a huge
    // finite argument instead of a division by zero.
    return RingTerms{r, polar_angle_rows(dx, dy, 0.00001)};
  });
  const double zoom = ring_zoom;
  fill_grid_from_terms(u_grid, v_grid, terms, [=](const RingTerms& p) {
    return GridPoint{to_fixed(p.r * zoom), to_fixed(p.angle * zoom)};
  });
}

void object_on_rings_set_up(ObjectOnRingsState& s) {
  s = ObjectOnRingsState{};
  s.u_grid.assign(kGridInts, 0);
  s.v_grid.assign(kGridInts, 0);
  size_sort_buffers(mesh_uhvo, s.depth_keys, s.face_order);
  std::memset(video_memory, 0, kScreenBytes);
  std::memset(page1, 0, kScreenBytes);
  for (int32_t i = 0; i < 256; ++i) {
    // A grey ramp: entry i gets i >> 2 in all three channels, 0..63.
    target_palette.red[i] = target_palette.green[i] = target_palette.blue[i] = i >> 2;
  }
  clear_shown_palette();
  step_shown_in();
  poll_music_state();
  s.start_position = song_position;
  sync_hit = 0;
}

void object_on_rings_tick(ObjectOnRingsState& s) {
  step_shown_toward_target();
  if (sync_hit) {
    sync_hit = 0;
    brighten_shown(10);
    // A hit drops the zoom to 0.5, and it climbs back by 0.01 a tick, about 50 ticks to 1.
    s.ring_zoom = 0.5f;
  }
  if (s.ring_zoom < 1.0f) add_float_step(s.ring_zoom, 0.01);
  s.n += 1;
  // The tilt reaches 171 after 171 ticks; the overlay needs 500 ticks to rise from 200 to -300.
  if (s.tilt < kFinalTilt) s.tilt += 1;
  if (s.overlay_y > kFinalOverlayY) s.overlay_y -= 1;
}

void object_on_rings_draw(ObjectOnRingsState& s) {
  polar_rings_grid(s.u_grid.data(), s.v_grid.data(), s.ring_zoom);
  // n scrolls the grid texture in both directions at once and also spins the mesh (n & 255).
  draw_grid_mapped_texture(s.u_grid.data(), s.v_grid.data(), tex_sp3, page1, s.n, s.n);
  draw_mapped_mesh(mesh_uhvo, s.tilt, 0, s.n & 255, kObjectDistance, 160, 100, s.depth_keys.data(),
                   s.face_order.data(), tex_sp3, page1);
  // The 256x500 picture is averaged over the frame at column 64, from row overlay_y.
  blit_average(64, s.overlay_y, 256, 500, pic_skynat5, page1);
}
