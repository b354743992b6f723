#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/swirl_tunnel.h"
#include "gfx/blit.h"
#include "gfx/grid_map.h"
#include "gfx/pages.h"
#include "machine/display.h"
#include "show/effect_sequence.h"
#include "tests/effect_run.h"


namespace {

constexpr double kTurn = 6.283185307179586;

// The tunnel's grid point (k, j) for a swirl, worked out from the formulas.
void grid_point(int32_t k, int32_t j, float swirl, int32_t& u, int32_t& v) {
  const double x = 8 * k - 164, y = 8 * j - 204;
  const float r = static_cast<float>(std::sqrt(x * x + y * y));
  const float w = static_cast<float>(swirl * (r + 43.0 * std::cos(r / 15.0)));
  v = static_cast<int32_t>((2000.0 / r + w) * 65536.0);
  u = static_cast<int32_t>((std::atan(y / x) * 256.0 / kTurn + w + (x < 0 ? 0.0 : 128.0)) * 65536.0);
}

// With no swirl the grid is the plain tunnel: depth 2000 / r along it, the angle
// around it; a few points also worked out by hand, with and without swirl.
TEST(SwirlTunnelGrid, NoSwirlIsThePlainTunnel) {
  std::vector<int32_t> u_grid(kGridInts), v_grid(kGridInts);
  compute_swirl_grid(0.0f, u_grid.data(), v_grid.data());
  for (int32_t j = 0; j < kGridRows; ++j) {
    for (int32_t k = 0; k < kGridColumns; ++k) {
      const double x = 8 * k - 164, y = 8 * j - 204;
      const double r = static_cast<float>(std::sqrt(x * x + y * y));
      ASSERT_EQ(v_grid[j * kGridStride + k], static_cast<int32_t>(2000.0 / r * 65536.0)) << k << "," << j;
      ASSERT_EQ(u_grid[j * kGridStride + k],
                static_cast<int32_t>((std::atan(y / x) * 256.0 / kTurn + (x < 0 ? 0 : 128)) * 65536.0));
    }
  }
  EXPECT_EQ(u_grid[25 * kGridStride + 20], 32 * 65536);  // (-4, -4) from the axis: an eighth of a turn
  EXPECT_EQ(v_grid[25 * kGridStride + 20], 23170475);
  EXPECT_EQ(u_grid[13 * kGridStride + 40], 6866499);
  EXPECT_EQ(v_grid[13 * kGridStride + 40], 707351);
  compute_swirl_grid(1.0f, u_grid.data(), v_grid.data());
  EXPECT_EQ(u_grid[0], 20019997);
  EXPECT_EQ(v_grid[0], 18134500);
  EXPECT_EQ(u_grid[25 * kGridStride + 20], 5087897);
  EXPECT_EQ(v_grid[25 * kGridStride + 20], 26161220);
  EXPECT_EQ(u_grid[40], 22324465);
  EXPECT_EQ(v_grid[40], 16897328);
}

// The per-tick state as the ticks move it, for the reference frames.
struct TunnelTicks {
  float swirl = 0.0f;
  int32_t picture_y = 200 * 65536, mask_level = 128, turn = 0, flow = 0;
  bool rising = true, first_on = true, second_on = false;

  void tick(int32_t position, bool hit) {
    if (hit) swirl = 0.0f;
    if (swirl < 1.0f) swirl = static_cast<float>(swirl + 0.005);
    if (picture_y > 0 && position < 9) picture_y -= 32768;
    if (position == 9) picture_y += 48768;
    mask_level += rising ? 1 : -1;
    if (mask_level >= 256) rising = false;
    if (mask_level <= 128) rising = true;
    turn += 20384;
    flow += 32768;
  }
};

std::vector<uint8_t> reference_frame(TunnelTicks& s, int32_t position, int32_t row) {
  std::vector<int32_t> u_grid(kGridInts), v_grid(kGridInts);
  for (int32_t j = 0; j < kGridRows; ++j)
    for (int32_t k = 0; k < kGridColumns; ++k)
      grid_point(k, j, s.swirl, u_grid[j * kGridStride + k], v_grid[j * kGridStride + k]);
  std::vector<uint8_t> page(64000);
  const uint8_t* texture = position == 9 || position >= 12 ? tex_sp1 : tex_sp2;
  draw_grid_mapped_texture(u_grid.data(), v_grid.data(), texture, page.data(), s.turn >> 16, s.flow >> 16);
  if (position >= 9 && position <= 11) {
    for (int32_t y = 0; y < 200; y += 2) {
      for (int32_t x = 0; x < 320; x += 2) {
        const int32_t d = polar2_depth[y * 320 + x], a = polar2_angle[y * 320 + x];
        if (s.mask_level < d && y / 2 - 28 >= 0)
          page[(y / 2 - 28) * 320 + 150 + x / 2] = tex_sp2[(((s.flow >> 16) + a) & 255) * 256 + (((s.turn >> 16) + d) & 255)];
      }
    }
    for (int32_t i = 0; i < 64000; ++i)
      if (img_vurtxt[i]) page[i] = img_vurtxt[i];
  }
  if (position == 8 && row > 30) s.first_on = false, s.second_on = true;
  if (position > 9) s.second_on = false;
  if (s.first_on) blit_keyed(0, s.picture_y >> 16, 320, 200, img_zumpa21, page.data());
  if (s.second_on) blit_keyed(0, s.picture_y >> 16, 320, 200, img_zmp3, page.data());
  return page;
}

// Number of pixels that differ, and whether every one of them is the lightning's 255.
int32_t differences(const std::vector<uint8_t>& shown, const std::vector<uint8_t>& expected, bool& all_lightning) {
  int32_t count = 0;
  all_lightning = true;
  for (int32_t i = 0; i < 64000; ++i) {
    if (shown[i] == expected[i]) continue;
    ++count;
    all_lightning = all_lightning && shown[i] == 255;
  }
  return count;
}

class SwirlTunnelRun : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { load_default_assets(); }
};

// Every frame of the effect, worked out from the per-tick state: the tunnel winds up
// from straight, a W1 at 8:0 straightens it at once, the first picture rises and gives
// way to the second at 8:31, which sinks during position 9; positions 9 to 11 add the
// small tunnel and the text, and a W4 draws one lightning strip. A W3 left over from
// before is dropped at set-up; a W5 is left alone.
TEST_P(SwirlTunnelRun, FramesFollowTheTicks) {
  const int32_t tpf = GetParam();
  XmModule song = song_with_marks(14, {{8, 0, 1}, {10, 8, 4}});
  shorten_positions(song, 9, 16);
  EffectRun run(song, 7, "swirl_tunnel_" + std::to_string(tpf), true, tpf);
  sync_flag3 = 1;
  sync_flag5 = 1;
  run_effect(4);

  EXPECT_EQ(song_position, 13);
  EXPECT_EQ(sync_hit + sync_flag3 + sync_flag4, 0);
  EXPECT_EQ(sync_flag5, 1);
  EXPECT_EQ(std::memcmp(page1, video_memory, 64000), 0);
  expect_steady_clock(run, tpf);
  expect_fade_in(run, pal_zumpa21);
  EXPECT_TRUE(std::equal(pal_zumpa21, pal_zumpa21 + 768, run.frames.back().dac.begin()));

  const std::vector<int32_t> passes = tick_passes(run);
  // The W1 reaches the first pass of one frame's catch-up near the start of position 8.
  size_t first_of_8 = 0;
  while (run.frames[first_of_8].position < 8) ++first_of_8;
  int32_t matched_hit_frames = 0;
  for (size_t hit_frame = first_of_8 - 2; hit_frame <= first_of_8 + 2; ++hit_frame) {
    TunnelTicks s;
    int32_t lightning_frames = 0;
    float swirl_before_hit = 0.0f, swirl_after_hit = 0.0f;
    bool all_match = true;
    for (size_t k = 0; k < run.frames.size() && all_match; ++k) {
      const ShownFrame& f = run.frames[k];
      if (k == hit_frame) swirl_before_hit = s.swirl;
      for (int32_t pass = k ? passes[k - 1] : 0; pass < passes[k]; ++pass)
        s.tick(f.position, k == hit_frame && pass == passes[k - 1]);
      if (k == hit_frame) swirl_after_hit = s.swirl;
      const std::vector<uint8_t> expected = reference_frame(s, f.position, f.row);
      bool lightning = false;
      if (differences(f.video, expected, lightning) == 0) continue;
      if (lightning && f.position == 10 && f.row >= 8 && f.row <= 9) {
        ++lightning_frames;
        continue;
      }
      all_match = false;
    }
    if (!all_match) continue;
    ++matched_hit_frames;
    EXPECT_EQ(lightning_frames, 1);
    EXPECT_GE(swirl_before_hit, 1.0f);
    EXPECT_LE(swirl_after_hit, 0.0051f * tpf);
  }
  EXPECT_EQ(matched_hit_frames, 1);
}

INSTANTIATE_TEST_SUITE_P(Clock, SwirlTunnelRun, ::testing::Values(1, 3));

}  // namespace
