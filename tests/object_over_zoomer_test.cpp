#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/object_over_zoomer.h"
#include "gfx/pages.h"
#include "show/effect_sequence.h"
#include "tests/effect_run.h"


namespace {

bool shows_overlay(const ShownFrame& f) {
  for (int32_t i = 0; i < 64000; ++i)
    if (img_sequ[i] != 0 && f.video[i] != img_sequ[i]) return false;
  return true;
}

// Where a frame stands in the song, as a row count from position 2.
int32_t song_row_index(int32_t position, int32_t row) { return (position - 2) * 64 + row; }

class ObjectOverZoomerRun : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { load_default_assets(); }
};

// W1 at 2:8 shows the overlay, W2 at 2:24 hides it, W1 at 3:8 shows it again, and the
// last W1 outlives the effect. A W1 left over from before the effect is dropped at
// set-up. The fade-in runs by ticks.
TEST_P(ObjectOverZoomerRun, OverlayFollowsTheSyncsAndTheFadeFollowsTheTicks) {
  const int32_t tpf = GetParam();
  EffectRun run(song_with_marks(5, {{2, 8, 1}, {2, 24, 2}, {3, 8, 1}}), 2, "object_zoomer_" + std::to_string(tpf),
                true, tpf);
  sync_hit = 1;
  run_effect(2);

  EXPECT_EQ(song_position, 4);
  EXPECT_EQ(sync_hit, 1);
  EXPECT_EQ(sync_flag2, 0);
  expect_steady_clock(run, tpf);
  expect_fade_in(run, pal_sp3);
  int32_t shown = 0, hidden = 0;
  for (const ShownFrame& f : run.frames) {
    const int32_t at = song_row_index(f.position, f.row);
    const bool on = (at > 8 && at < 24) || at > 64 + 8;
    const bool off = at < 8 || (at > 24 && at < 64 + 8);
    if (on) {
      ASSERT_TRUE(shows_overlay(f)) << f.position << ":" << f.row;
      ++shown;
    }
    if (off) {
      ASSERT_FALSE(shows_overlay(f)) << f.position << ":" << f.row;
      ++hidden;
    }
  }
  EXPECT_GT(shown, 100 / tpf);
  EXPECT_GT(hidden, 100 / tpf);
  EXPECT_TRUE(std::all_of(page1, page1 + 64000, [](uint8_t p) { return p == 0; }));
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 320; ++x)
      if (y < 20 || y >= 180 || x < 20 || x >= 300) {
        ASSERT_EQ(page2[y * 320 + x], 0) << x << "," << y;
      }
}

INSTANTIATE_TEST_SUITE_P(Clock, ObjectOverZoomerRun, ::testing::Values(1, 3));

// The first frame by hand: at zoom_phase 0 the window shows the texture at zoom 1.5,
// unturned, with texture point (128, 128) at (148, 148); the object covers it only
// inside its projected outline.
TEST(ObjectOverZoomerDraw, WindowByHandObjectInsideItsOutline) {
  load_default_assets();
  ObjectOverZoomerState state;
  object_over_zoomer_set_up(state);
  sync_hit = 0;
  object_over_zoomer_draw(state);
  for (int32_t j = 0; j < 200; ++j) {
    for (int32_t i = 0; i < 320; ++i) {
      uint8_t expected = 0;
      if (j >= 20 && j < 180 && i >= 20 && i < 300) {
        const int32_t u = (128 * 65536 - 98304 * 128 + (i - 20) * 98304) >> 16;
        const int32_t v = (128 * 65536 - 98304 * 128 + (j - 20) * 98304) >> 16;
        expected = tex_sp3[(v & 255) * 256 + (u & 255)];
      }
      ASSERT_EQ(page2[j * 320 + i], expected) << i << "," << j;
    }
  }
  const Mesh& mesh = mesh_juttu1;
  int32_t left = 320, right = -1, top = 200, bottom = -1;
  for (int32_t v = 0; v < mesh.vertex_count; ++v) {
    left = std::min(left, mesh.projected[v].x);
    right = std::max(right, mesh.projected[v].x);
    top = std::min(top, mesh.projected[v].y);
    bottom = std::max(bottom, mesh.projected[v].y);
  }
  int32_t covered = 0;
  for (int32_t j = 0; j < 200; ++j) {
    for (int32_t i = 0; i < 320; ++i) {
      if (page1[j * 320 + i] == page2[j * 320 + i]) continue;
      ASSERT_TRUE(i >= left && i <= right && j >= top && j <= bottom) << i << "," << j;
      ++covered;
    }
  }
  EXPECT_GT(covered, 500);
  object_over_zoomer_set_up(state);
}

}  // namespace
