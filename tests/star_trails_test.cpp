// The star trails: the cloud drawn from the show's rand sequence and its projection,
// feedback held within one colour bank, the moving bank pattern, fade-in and flashes;
// on the show's own pictures, the feedback in one bank.
#include <gtest/gtest.h>

#include <cstring>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/star_trails.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/crt_rand.h"
#include "show/effect_sequence.h"
#include "tests/effect_run.h"
#include "three_d/transform.h"

namespace {

// The C library's sample generator from a fresh start.
struct SampleRand {
  uint32_t state = 1;
  int32_t next() {
    state = state * 1103515245u + 12345u;
    return static_cast<int32_t>((state >> 16) & 32767);
  }
};

TEST(StarTrails, CloudComesFromTheRandSequenceAndProjectsAtDepth700) {
  build_sin_cos_tables();
  OwnAsset sprite{pic_taulup, 144}, text{pic_agenta, 618 * 35}, palette{pal_suatana, 768};
  OwnAsset bank{tex_suatana, 65536}, radius{polar4_radius, 64000}, angle{polar4_angle, 64000};
  crt::reset_rand();
  crt::rand();  // the sequence goes on from earlier effects
  SampleRand expected;
  expected.next();
  StarTrailsState s;
  star_trails_set_up(s);
  for (const Star& star : s.stars) {
    ASSERT_EQ(star.x, expected.next() % 400 - 200);
    ASSERT_EQ(star.y, expected.next() % 400 - 200);
    ASSERT_EQ(star.z, expected.next() % 300 - 150);
  }
  EXPECT_EQ(crt::rand(), expected.next());

  // Three ticks are 61536 / 65536 of a step: still angle 0, so no turn at all.
  for (int32_t tick = 0; tick < 3; ++tick) star_trails_tick(s);
  star_trails_draw(s);
  EXPECT_EQ(s.text_x, 317);
  for (const Star& star : s.stars) {
    ASSERT_EQ(star.depth, star.z + 700);
    ASSERT_EQ(star.px, star.x * 256 / (star.z + 700) + 160);
    ASSERT_EQ(star.py, star.y * 256 / (star.z + 700) + 100);
  }
  // The fourth tick turns the cloud by one step on all three axes.
  star_trails_tick(s);
  star_trails_draw(s);
  const Star& first = s.stars[0];
  const RotatedPoint r = rotate_point(first.x, first.y, first.z, 1, 1, 1);
  EXPECT_NE(r.x, first.x);
  EXPECT_EQ(first.px, r.x * 256 / (r.z + 700) + 160);
}

// Mask values by texture quadrant: 96 (bank 1) where the row and the column lie in
// different halves, 7 (no bank) elsewhere.
uint8_t bank_by_quadrant(int32_t row, int32_t column) { return (row < 128) != (column < 128) ? 96 : 7; }

class StarTrails : public testing::TestWithParam<int32_t> {};

TEST_P(StarTrails, FeedbackStaysInItsBankUnderTheMovingPattern) {
  build_sin_cos_tables();
  // Sprites and text as bright as they go: the feedback must still stay at or below 63.
  OwnAsset sprite{pic_taulup, 144, 255}, text{pic_agenta, 618 * 35, 63}, palette{pal_suatana, 768, 50};
  OwnAsset bank{tex_suatana, 65536}, radius{polar4_radius, 64000}, angle{polar4_angle, 64000};
  for (int32_t i = 0; i < 65536; ++i) bank[i] = bank_by_quadrant(i >> 8, i & 255);
  for (int32_t i = 0; i < 64000; ++i) {
    radius[i] = static_cast<uint8_t>((i % 320) / 2);
    angle[i] = static_cast<uint8_t>(i / 320 * 3);
  }
  const std::vector<SyncMark> marks = {{28, 20, 17}, {28, 40, 3}};
  EffectRun run(song_with_marks(31, marks), 28, "star_trails", true, GetParam());
  sync_hit = 1;  // left over: cleared on entry
  run_effect(13);

  EXPECT_EQ(song_position, 30);
  EXPECT_EQ(sync_flag3, 1);  // not this effect's
  for (int32_t i = 0; i < 64000; ++i) {
    ASSERT_EQ(page2[i], 0);
    ASSERT_LE(page1[i], 63);
  }
  for (int32_t i = 0; i < 256; ++i) EXPECT_EQ(target_palette.blue[i], 50);

  const std::vector<int32_t> passes = tick_passes(run);
  int32_t shown = 1, sent = 0;  // one step in at set-up, then a step per pass and the flash
  bool flashed = false;
  for (size_t j = 0; j < run.frames.size(); ++j) {
    const ShownFrame& f = run.frames[j];
    ASSERT_LT(f.position, 30);
    int32_t lit = 0;
    for (int32_t i = 0; i < 64000; ++i) {
      const int32_t row = (angle[i] + 3 * passes[j]) & 255;
      const int32_t column = (radius[i] + passes[j]) & 255;
      if (f.video[i] == 0) continue;
      ++lit;
      ASSERT_EQ(bank_by_quadrant(row, column), 96) << "frame " << j << " offset " << i;
      ASSERT_GE(f.video[i], 65);
      ASSERT_LE(f.video[i], 127);
    }
    ASSERT_GT(lit, 2000) << "frame " << j;
    for (int32_t pass = passes_before_frame(run, j); pass > 0; --pass) {
      shown += shown < 50 ? 1 : shown > 50 ? -1 : 0;
      sent = shown;
      if (!flashed && mark_seen_by(marks[0], f)) {
        shown = std::min(shown + 10, 63);
        flashed = true;
      }
    }
    ASSERT_EQ(f.dac[3 * 77], sent) << "frame " << j;
  }
  EXPECT_TRUE(flashed);
}

INSTANTIATE_TEST_SUITE_P(TicksPerFrame, StarTrails, testing::Values(1, 3));

TEST(StarTrailsDefaultData, StarTrailsKeepTheirFeedbackInOneBank) {
  load_default_assets();
  EffectRun run(song_with_marks(31, {{28, 30, 1}}), 28, "default_star_trails", false);
  run_effect(13);
  EXPECT_EQ(song_position, 30);
  int32_t lit = 0;
  for (int32_t i = 0; i < 64000; ++i) {
    ASSERT_LE(page1[i], 63);
    ASSERT_EQ(page2[i], 0);
    lit += page1[i] != 0;
  }
  EXPECT_GT(lit, 1000);
}

}  // namespace
