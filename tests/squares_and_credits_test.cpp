#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/squares_and_credits.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/crt_rand.h"
#include "show/effect_sequence.h"
#include "tests/effect_run.h"


namespace {

// The first row in which a non-zero credits pixel is not on the frame, or 200.
int32_t first_row_without_credits(const std::vector<uint8_t>& video) {
  for (int32_t i = 0; i < 64000; ++i)
    if (img_cred1[i] != 0 && video[i] != img_cred1[i]) return i / 320;
  return 200;
}

class SquaresAndCreditsRun : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { load_default_assets(); }
};

// Eleven W1s reveal the credits band by band and stop at eight bands; a frame shows the
// picture's rows up to reveal_rows[n] and not the next band. The fade-in runs by ticks;
// the effect ends at position 7 with page1 clear and every flag it reads consumed.
TEST_P(SquaresAndCreditsRun, RevealsEightBandsAndNoMore) {
  const int32_t tpf = GetParam();
  std::vector<SyncMark> marks;
  for (int32_t at = 16; at <= 2 * 64 + 32; at += 16) marks.push_back({4 + at / 64, at % 64, 1});
  marks.push_back({6, 40, 4});
  marks.push_back({6, 56, 5});
  ASSERT_EQ(marks.size(), 12u);
  EffectRun run(song_with_marks(8, marks), 4, "squares_" + std::to_string(tpf), true, tpf);
  run_effect(3);

  EXPECT_EQ(song_position, 7);
  expect_steady_clock(run, tpf);
  expect_fade_in(run, pal_pallo);
  std::vector<int32_t> frames_per_count(9, 0);
  for (const ShownFrame& f : run.frames) {
    const int32_t at = (f.position - 4) * 64 + f.row;
    if (at % 16 == 0) continue;  // the row a W1 arrives in
    const int32_t count = std::min(8, at / 16);
    const int32_t hidden_from = first_row_without_credits(f.video);
    ASSERT_GE(hidden_from, reveal_rows[count]) << "at " << at;
    if (count < 8) {
      ASSERT_LT(hidden_from, reveal_rows[count + 1]) << "at " << at;
    }
    ++frames_per_count[count];
  }
  for (int32_t count = 0; count <= 8; ++count) EXPECT_GT(frames_per_count[count], 0) << count;
  EXPECT_TRUE(std::all_of(page1, page1 + 64000, [](uint8_t p) { return p == 0; }));
  EXPECT_EQ(sync_hit + sync_flag2 + sync_flag3 + sync_flag4 + sync_flag5, 0);
}

INSTANTIATE_TEST_SUITE_P(Clock, SquaresAndCreditsRun, ::testing::Values(1, 3));

// A W1 left over from the previous effect is the first reveal, with its dimming; the
// other flags' actions, each on its own tick.
TEST(SquaresAndCreditsTick, FlagsActOnTheirTick) {
  load_default_assets();
  SquaresAndCreditsState state;
  sync_hit = 1;
  sync_flag2 = 1;
  sync_flag3 = 1;
  squares_and_credits_set_up(state);
  EXPECT_EQ(sync_flag2 + sync_flag3, 0);
  EXPECT_EQ(sync_hit, 1);
  squares_and_credits_tick(state);
  EXPECT_EQ(state.reveal_count, 1);
  EXPECT_EQ(sync_hit, 0);
  for (int32_t i = 0; i < 256; ++i) EXPECT_EQ(shown_palette.green[i], std::max(0, pal_pallo[3 * i + 1] - 40));

  sync_flag2 = 1;
  sync_flag5 = 1;
  squares_and_credits_tick(state);
  EXPECT_EQ(state.overlay_mode, 2);
  for (int32_t i = 0; i < 256; ++i) {
    const int32_t target = pal_pallo[3 * i + 1], dimmed = std::max(0, target - 40);
    EXPECT_EQ(shown_palette.green[i], std::min(63, dimmed + (dimmed < target) + 30));
  }
  sync_flag3 = 1;
  sync_flag4 = 1;
  squares_and_credits_tick(state);
  EXPECT_EQ(state.overlay_mode, 1);
  EXPECT_TRUE(std::all_of(target_palette.blue, target_palette.blue + 256, [](int32_t c) { return c == 0; }));
  EXPECT_EQ(sync_hit + sync_flag2 + sync_flag3 + sync_flag4 + sync_flag5, 0);
  EXPECT_EQ(state.turn_x, 3);
  EXPECT_EQ(state.turn_z, 6);
}

// Each runner takes 125 ticks per side of its square.
TEST(SquaresAndCreditsTick, RunnersGoRoundTheirSquares) {
  load_default_assets();
  SquaresAndCreditsState state;
  squares_and_credits_set_up(state);
  struct Corner {
    int32_t ticks;
    SquarePoint upright, flat;
  };
  const Corner corners[] = {
      {62, {2, 250, 300}, {2, 0, 550}},         {125, {-250, 250, 300}, {-250, 0, 550}},
      {250, {-250, -250, 300}, {-250, 0, 50}},  {375, {250, -250, 300}, {250, 0, 50}},
      {500, {250, 250, 300}, {250, 0, 550}},    {501, {246, 250, 300}, {246, 0, 550}},
  };
  int32_t ticks = 0;
  for (const Corner& c : corners) {
    for (; ticks < c.ticks; ++ticks) squares_and_credits_tick(state);
    EXPECT_EQ(state.points[4].x, c.upright.x) << ticks;
    EXPECT_EQ(state.points[4].y, c.upright.y) << ticks;
    EXPECT_EQ(state.points[9].x, c.flat.x) << ticks;
    EXPECT_EQ(state.points[9].z, c.flat.z) << ticks;
  }
  EXPECT_EQ(state.turn_x, 501 % 256);
  EXPECT_EQ(state.turn_z, (2 * 501) % 256);
}

// The overlay averages the picture read in rows of the given width into the page; the
// shearing one reads rows of 315 to 324 bytes, and bytes past the picture's end read as
// 0, leaving the page as it was.
TEST(SquaresAndCreditsDraw, OverlayShearsAndReadsNothingPastThePicture) {
  load_default_assets();
  SquaresAndCreditsState state;
  squares_and_credits_set_up(state);
  std::memset(page1, 0, 64000);
  squares_and_credits_draw(state);
  const std::vector<uint8_t> plain(page1, page1 + 64000);

  crt::reset_rand();
  int32_t draws = 0;
  while (crt::rand() % 10 != 9) ++draws;
  for (const int32_t mode : {1, 2}) {
    const int32_t width = mode == 1 ? 320 : 324;
    crt::reset_rand();
    for (int32_t i = 0; i < draws; ++i) crt::rand();
    std::memset(page1, 0, 64000);
    state.overlay_mode = mode;
    squares_and_credits_draw(state);
    int32_t left_alone = 0;
    for (int32_t y = 0; y < 200; ++y) {
      for (int32_t x = 0; x < std::min(width, 320); ++x) {
        const int32_t from = y * width + x;
        const uint8_t s = from < 64000 ? img_sha1[from] : 0;
        const uint8_t expected = s ? static_cast<uint8_t>((plain[y * 320 + x] + s) >> 1) : plain[y * 320 + x];
        ASSERT_EQ(page1[y * 320 + x], expected) << "mode " << mode << " at " << x << "," << y;
        if (from >= 64000) ++left_alone;
      }
    }
    EXPECT_EQ(left_alone, mode == 1 ? 0 : 320 * 2 + 320 - 172);
  }
  std::memset(page1, 0, 64000);
}

}  // namespace
