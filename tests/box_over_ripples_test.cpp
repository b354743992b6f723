// The mapped box over the rippled texture: its tick timing and its run on the offline
// backend.
#include <gtest/gtest.h>

#include <string>

#include "control/assets.h"
#include "effects/box_over_ripples.h"
#include "gfx/grid_map.h"
#include "gfx/pages.h"
#include "show/effect_sequence.h"
#include "tests/effect_run.h"

namespace {

TEST(BoxOverRipplesTicks, ZoomOutStartsWhenThePictureHasLeftAndTakes100Ticks) {
  BoxOverRipplesState s;
  song_position = 14;
  song_row = 0;
  for (int32_t tick = 1; tick <= 700; ++tick) {
    const int32_t scroll_before = s.scroll_y;
    const float scale_before = s.warp_scale;
    box_over_ripples_tick(s);
    ASSERT_EQ(s.scroll_y, 200 - tick);
    ASSERT_EQ(s.texture_shift, tick);
    ASSERT_EQ(s.box_spin, tick * 32768);
    if (tick <= 520) {
      ASSERT_EQ(s.warp_scale, 0.01f) << tick;
    } else if (tick <= 620) {
      ASSERT_EQ(scroll_before <= -320, true);
      ASSERT_EQ(s.warp_scale, static_cast<float>(scale_before + 0.01)) << tick;
      ASSERT_EQ(s.warp_scale < 1.0f, tick < 620) << tick;
    } else {
      ASSERT_EQ(s.warp_scale, scale_before) << tick;
    }
  }
  EXPECT_NEAR(s.warp_scale, 1.01f, 0.001f);
  float phase = 0.0f;
  for (int32_t i = 0; i < 700; ++i) phase = static_cast<float>(phase + 0.053243);
  EXPECT_EQ(s.ripple_phase, phase);
}

TEST(BoxOverRipplesGrids, RingsSwayByWholeTexelsBeforeScaling) {
  BoxOverRipplesState s;
  s.u_grid.assign(kGridInts, 0);
  s.v_grid.assign(kGridInts, 0);
  s.warp_scale = 1.0f;
  s.ripple_phase = 0.0f;  // sway 0 across, 40 down
  box_over_ripples_fill_grids(s);
  // Column k = 20 is the centre column, x = 0; row j = 10 has y = -20, so s = 2:
  // u = ceil(0 * cos 2) + 0 = 0, v = ceil(40 sin 2) - 20 = ceil(36.37) - 20 = 17.
  EXPECT_EQ(s.u_grid[10 * kGridStride + 20], 0);
  EXPECT_EQ(s.v_grid[10 * kGridStride + 20], 17 * 65536);
  // Corner (0, 0): x = -160, y = -100, s = sqrt(35600) / 10 = 18.868, sin s = 0.0184:
  // v = ceil(40 * 0.0184) - 100 = -99.
  EXPECT_EQ(s.u_grid[0], -160 * 65536);
  EXPECT_EQ(s.v_grid[0], -99 * 65536);
  // With the start scale of 0.01 the page spans about 3.2 texels across.
  s.warp_scale = 0.01f;
  box_over_ripples_fill_grids(s);
  EXPECT_EQ(s.u_grid[0], static_cast<int32_t>(-160 * static_cast<double>(0.01f) * 65536));
  EXPECT_EQ(s.u_grid[40], static_cast<int32_t>(160 * static_cast<double>(0.01f) * 65536));
}

class BoxOverRipplesRun : public ::testing::TestWithParam<int32_t> {};

TEST_P(BoxOverRipplesRun, ScrollsSpinsZoomsAndFadesFromRow49OfPosition16) {
  load_default_assets();
  const int32_t ticks_per_frame = GetParam();
  EffectRun run(song_with_marks(18, {{14, 4, 1}, {15, 5, 2}, {15, 6, 3}, {16, 7, 4}, {16, 8, 5}}), 14,
                "box_over_ripples_" + std::to_string(ticks_per_frame), true, ticks_per_frame);
  run_effect(6);

  EXPECT_EQ(song_position, 17);
  ASSERT_FALSE(run.frames.empty());
  EXPECT_EQ(run.frames.front().position, 14);
  EXPECT_EQ(run.frames.back().position, 16);
  EXPECT_EQ(sync_flags(), (std::array<int32_t, 5>{1, 1, 1, 1, 1})) << "no flag is read or cleared";

  // The state the per-tick body must have reached, replayed independently.
  BoxOverRipplesState model;
  model.u_grid.assign(kGridInts, 0);
  model.v_grid.assign(kGridInts, 0);
  model.depth_keys.assign(mesh_laatikko.face_count, 0);
  model.face_order.assign(mesh_laatikko.face_count, 0);
  PaletteModel palette;
  palette.set_target(pal_kuvva);
  palette.step_in();
  int32_t passes = 0;
  // Frames as the picture enters, while it is half up, as the zoom runs, after it and
  // at the end.
  const int32_t moments[] = {301, 571, 652, 1 << 30};
  int32_t next_moment = 0;
  std::vector<size_t> checked;
  for (size_t f = 0; f < run.frames.size(); ++f) {
    const ShownFrame& frame = run.frames[f];
    const int32_t passes_now = passes_before_frame(run, f);
    if (f >= 2) {
      ASSERT_EQ(passes_now, ticks_per_frame);
    }
    for (int32_t pass = 0; pass < passes_now; ++pass) {
      ++passes;
      palette.step();
      if (frame.position == 16 && frame.row > 48) palette.clear_target();
      model.ripple_phase = static_cast<float>(model.ripple_phase + 0.053243);
      if (model.warp_scale < 1.0f && model.scroll_y <= -320) model.warp_scale = static_cast<float>(model.warp_scale + 0.01);
      model.scroll_y -= 1;
    }
    ASSERT_TRUE(palette.shows(frame.dac)) << "frame " << f;
    const bool at_moment = passes >= moments[next_moment];
    if (at_moment) ++next_moment;
    if (!(f < 2 || at_moment || f + 1 == run.frames.size())) continue;
    checked.push_back(f);
    model.texture_shift = passes;
    model.box_spin = passes * 32768;
    box_over_ripples_draw(model);
    ASSERT_EQ(frame.video, std::vector<uint8_t>(page1, page1 + 64000)) << "frame " << f << " passes " << passes;
  }
  EXPECT_EQ(checked.size(), 6u);
  EXPECT_EQ(std::vector<uint8_t>(page1, page1 + 64000), run.frames.back().video);
}

INSTANTIATE_TEST_SUITE_P(TicksPerFrame, BoxOverRipplesRun, ::testing::Values(1, 3));

}  // namespace
