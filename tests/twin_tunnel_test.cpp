// The two-centre interference tunnel: its grids and its run on the offline backend.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "control/assets.h"
#include "effects/twin_tunnel.h"
#include "gfx/grid_map.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "show/effect_sequence.h"
#include "tests/effect_run.h"

namespace {

// Repeats the effect's per-pass update, adding one to n and 0.01 to t. The sum is taken in double
// and rounded back to float so that t drifts exactly as the effect's own float does.
TwinTunnelState state_after(int32_t passes) {
  TwinTunnelState s;
  s.depth_grid.assign(kGridInts, 0);
  s.angle_grid.assign(kGridInts, 0);
  for (int32_t i = 0; i < passes; ++i) {
    s.n += 1;
    s.t = static_cast<float>(s.t + 0.01);
  }
  return s;
}

// `twin_tunnel_draw` writes into the shared `page1`, so the picture is copied out before the next
// draw.
std::vector<uint8_t> drawn(TwinTunnelState s) {
  twin_tunnel_draw(s);
  return std::vector<uint8_t>(page1, page1 + 64000);
}

// Depth and angle around one centre, written out from the tunnel's definition.
int32_t depth_term(int32_t x, int32_t y) {
  // 2500 divided by the distance, in 16.16 form and truncated. The point (0, 0) would divide by
  // zero, so callers keep it out.
  return static_cast<int32_t>(2500.0 / std::sqrt(static_cast<double>(x * x + y * y)) * 65536.0);
}
int32_t angle_term(int32_t x, int32_t y) {
  // x = 0 becomes 0.001 so the division stays finite. Negative x lacks the half-turn of 128 that
  // non-negative x gets, which separates the two halves of the circle.
  const double xs = x == 0 ? 0.001 : x;
  return static_cast<int32_t>((std::atan(y / xs) * 256.0 / 6.283185307179586 + (x >= 0 ? 128 : 0)) * 65536.0);
}

TEST(TwinTunnelGrids, CentresCombineByAndAndACentreOnAGridPointGivesDepth0) {
  // Tick 1: t = 0.01, centre offsets (2, 60) and (-3, 65).
  TwinTunnelState s = state_after(1);
  twin_tunnel_fill_grids(s);
  for (const auto& [j, k] : {std::pair{0, 0}, {13, 20}, {25, 40}, {7, 33}}) {
    // Grid point (j, k) lies 8 pixels apart in each direction, offset by -164 and -104, and each
    // centre's term is taken at that point plus the centre's offset.
    const int32_t dx = 8 * k - 164, dy = 8 * j - 104;
    EXPECT_EQ(s.depth_grid[j * kGridStride + k], depth_term(2 + dx, 60 + dy) & depth_term(-3 + dx, 65 + dy));
    EXPECT_EQ(s.angle_grid[j * kGridStride + k], angle_term(2 + dx, 60 + dy) & angle_term(-3 + dx, 65 + dy));
  }

  // The first tick at which centre 1 (164 - cx1, 104 - cy1) lands on a grid point.
  bool found = false;
  // Searches for a tick at which centre 1 sits exactly on a grid point, so its distance there is
  // zero.
  for (int32_t n = 1; n < 20000 && !found; ++n) {
    s = state_after(n);
    const double t = s.t;
    const int32_t cx1 = static_cast<int32_t>(std::ceil(110 * std::sin(t)));
    const int32_t cy1 = static_cast<int32_t>(std::ceil(60 * std::cos(4 * t)));
    const int32_t cx2 = static_cast<int32_t>(std::ceil(-100 * std::sin(4 * t)));
    const int32_t cy2 = static_cast<int32_t>(std::ceil(65 * std::cos(t)));
    if ((164 - cx1) % 8 != 0 || (104 - cy1) % 8 != 0) continue;
    found = true;
    const int32_t k = (164 - cx1) / 8, j = (104 - cy1) / 8;
    // Centre 2's offset at that grid point, which must not also be zero.
    const int32_t x2 = cx2 + 8 * k - 164, y2 = cy2 + 8 * j - 104;
    ASSERT_NE(x2 * x2 + y2 * y2, 0);
    twin_tunnel_fill_grids(s);
    // At zero distance centre 1 contributes INT_MIN to the depth and 128 << 16 to the angle. The
    // angle value comes from atan(0 / 0.001) = 0 plus the half-turn for x ≥ 0.
    EXPECT_EQ(s.depth_grid[j * kGridStride + k], depth_term(x2, y2) & INT_MIN) << "n " << n;
    EXPECT_EQ(s.angle_grid[j * kGridStride + k], (128 << 16) & angle_term(x2, y2));
  }
  EXPECT_TRUE(found);
}

class TwinTunnelRun : public ::testing::TestWithParam<int32_t> {};

TEST_P(TwinTunnelRun, FadesInScrollsAndFadesOutFromRow48) {
  load_default_assets();
  const int32_t ticks_per_frame = GetParam();
  // The run starts at position 19 with the given ticks per frame.
  EffectRun run(song_with_marks(21, {{19, 4, 1}, {19, 5, 2}, {19, 6, 3}, {19, 7, 4}, {19, 8, 5}}), 19,
                "twin_tunnel_" + std::to_string(ticks_per_frame), true, ticks_per_frame);
  run_effect(8);

  EXPECT_EQ(song_position, 20);
  ASSERT_GT(run.frames.size(), 3u);
  EXPECT_EQ(run.frames.back().position, 19);
  EXPECT_EQ(sync_flags(), (std::array<int32_t, 5>{1, 1, 1, 1, 1})) << "no flag is read or cleared";

  // A model palette fading toward `pal_kukka`, stepped once per pass exactly as the effect does,
  // so each frame's colour registers can be predicted.
  PaletteModel palette;
  palette.set_target(pal_kukka);
  palette.step_in();
  int32_t passes = 0;
  bool fading = false;
  for (size_t f = 0; f < run.frames.size(); ++f) {
    const ShownFrame& frame = run.frames[f];
    const int32_t passes_now = passes_before_frame(run, f);
    // From the third frame on every frame follows exactly `ticks_per_frame` passes, while the
    // first two may differ.
    if (f >= 2) {
      ASSERT_EQ(passes_now, ticks_per_frame);
    }
    for (int32_t pass = 0; pass < passes_now; ++pass) {
      ++passes;
      palette.step();
      // From row 48 of position 19 the target becomes black and the fade out begins.
      if (frame.position == 19 && frame.row >= 48) palette.clear_target(), fading = true;
    }
    ASSERT_TRUE(palette.shows(frame.dac)) << "frame " << f;
    // Only the first three frames and the last are redrawn from a fresh state and compared.
    if (f < 3 || f + 1 == run.frames.size()) {
      ASSERT_EQ(frame.video, drawn(state_after(passes))) << "frame " << f;
    }
  }
  EXPECT_TRUE(fading);
  // After the fade out every entry of the target palette is black.
  for (int32_t i = 0; i < 256; ++i) ASSERT_EQ(target_palette.red[i] | target_palette.green[i] | target_palette.blue[i], 0);
  // `page1` still holds the last frame shown.
  EXPECT_EQ(std::vector<uint8_t>(page1, page1 + 64000), run.frames.back().video);

  if (ticks_per_frame == 1) {
    // The first frame is drawn after one pass: n = 1, t = 0.01, not the state of entry.
    EXPECT_NE(drawn(state_after(0)), drawn(state_after(1)));
    EXPECT_NE(drawn(state_after(2)), drawn(state_after(1)));
  }
}

INSTANTIATE_TEST_SUITE_P(TicksPerFrame, TwinTunnelRun, ::testing::Values(1, 3));

}  // namespace
