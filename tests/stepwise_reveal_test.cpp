// The stepwise reveal: the tall picture slides in and out by the tick, value-2 hits
// flash its colours and, after the turn, uncover the second picture band by band; on
// the show's own pictures, the first frame and the last.
#include <gtest/gtest.h>

#include <cstring>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/stepwise_reveal.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "show/effect_sequence.h"
#include "tests/effect_run.h"

namespace {

constexpr uint8_t kBackground = 1, kTall = 2, kBand = 3, kTallTopMark = 4;

// Rows from the top at `column` holding `value` without a break.
int32_t run_from_top(const std::vector<uint8_t>& video, int32_t column, uint8_t value) {
  int32_t rows = 0;
  while (rows < 200 && video[rows * 320 + column] == value) ++rows;
  return rows;
}

// The tall picture's top row after `passes` tick passes: down from -650 to 0, then up.
int32_t slide_after(int32_t passes) { return passes <= 650 ? passes - 650 : 650 - passes; }

struct RevealPictures {
  OwnAsset background{img_funkade2, 64000, kBackground};
  OwnAsset tall{pic_skynat2, 320 * 650, kTall};
  OwnAsset band{pic_funktek, 216 * 200, kBand};
  OwnAsset palette{pal_funkade2, 768};
  RevealPictures() {
    for (int32_t i = 0; i < 768; ++i) palette[i] = i < 384 ? 10 : 30;
    tall[10] = kTallTopMark;  // on screen only while the picture's top is at row 0
  }
};

class StepwiseReveal : public testing::TestWithParam<int32_t> {};

TEST_P(StepwiseReveal, SlidesRevealsOnHitsAfterTheTurnAndEndsFourPositionsOn) {
  RevealPictures pictures;
  const int32_t p0 = 2;
  // One hit while sliding in, six after the turn (about 650 ticks in).
  std::vector<SyncMark> marks = {{p0, 16, 2}};
  for (int32_t row : {0, 10, 20, 30, 40, 50}) marks.push_back({p0 + 2, row, 2});
  EffectRun run(song_with_marks(p0 + 5, marks), p0, "stepwise_reveal", true, GetParam());
  sync_flag2 = 1;  // left over: cleared on entry, so no flash on the first frame
  sync_hit = 1;    // not this effect's: kept
  run_effect(14);

  EXPECT_EQ(song_position, p0 + 4);
  EXPECT_EQ(sync_hit, 1);
  EXPECT_EQ(0, std::memcmp(page1, run.frames.back().video.data(), 64000));
  ASSERT_GT(run.frames.size(), 4u * 384 / GetParam() - 8);
  const std::vector<int32_t> passes = tick_passes(run);
  std::vector<int32_t> heights_seen;
  size_t marks_seen = 0;
  for (size_t j = 0; j < run.frames.size(); ++j) {
    const ShownFrame& f = run.frames[j];
    EXPECT_LT(f.position, p0 + 4);
    const int32_t tall_rows = std::clamp(slide_after(passes[j]) + 650, 0, 200);
    ASSERT_EQ(run_from_top(f.video, 50, kTall), tall_rows) << "frame " << j;
    ASSERT_EQ(f.video[10] == kTallTopMark, slide_after(passes[j]) == 0) << "frame " << j;
    if (tall_rows < 200) {
      ASSERT_EQ(f.video[tall_rows * 320 + 50], kBackground);
    }
    const size_t before = marks_seen;
    while (marks_seen < marks.size() && mark_seen_by(marks[marks_seen], f)) ++marks_seen;
    // Each hit flashes the upper half by 25 before the pass's step; the lower half stays.
    const int32_t passes_here = passes_before_frame(run, j);
    EXPECT_EQ(f.dac[0], 10);
    if (j == 0) {
      EXPECT_EQ(f.dac[128 * 3], 30);
    }
    if (marks_seen > before) {
      EXPECT_EQ(f.dac[200 * 3 + 1], 55 - passes_here) << "frame " << j;
    }
    // Only hits after the turn reveal: the first mark came while sliding in.
    const int32_t band = run_from_top(f.video, 200, kBand);
    ASSERT_EQ(band, reveal_heights[std::min<size_t>(marks_seen > 0 ? marks_seen - 1 : 0, 5)]) << "frame " << j;
    if (heights_seen.empty() || heights_seen.back() != band) heights_seen.push_back(band);
  }
  EXPECT_EQ(marks_seen, marks.size());
  EXPECT_EQ(heights_seen, (std::vector<int32_t>{0, 45, 75, 115, 166, 200}));
  EXPECT_EQ(run.frames.back().dac[200 * 3], 30);
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 104; x < 320; ++x) ASSERT_EQ(page1[y * 320 + x], kBand);
}

INSTANTIATE_TEST_SUITE_P(TicksPerFrame, StepwiseReveal, testing::Values(1, 3));

TEST(StepwiseRevealDefaultData, StepwiseRevealShowsTheSecondPictureOnlyAfterHits) {
  load_default_assets();
  std::vector<SyncMark> marks;
  for (int32_t row : {0, 8, 16, 24, 32}) marks.push_back({32, row, 2});
  EffectRun run(song_with_marks(35, marks), 30, "default_stepwise_reveal", true, 3);
  run_effect(14);
  EXPECT_EQ(song_position, 34);
  // First frame: the background but for the tall picture's last row at the top.
  const ShownFrame& first = run.frames.front();
  EXPECT_EQ(0, std::memcmp(first.video.data() + 320, img_funkade2 + 320, 64000 - 320));
  // Last frame: the whole second picture over the background (its 0 pixels transparent).
  const ShownFrame& last = run.frames.back();
  for (int32_t y = 0; y < 200; ++y) {
    for (int32_t x = 0; x < 216; ++x) {
      const uint8_t band = pic_funktek[y * 216 + x];
      const uint8_t expected = band ? band : img_funkade2[y * 320 + 104 + x];
      ASSERT_EQ(last.video[y * 320 + 104 + x], expected) << x << "," << y;
    }
  }
}

}  // namespace
