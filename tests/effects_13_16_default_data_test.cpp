// Effects 13 to 16 with the show's default pictures: what a viewer sees at the
// moments that matter, and where each effect hands over to the next.
#include <gtest/gtest.h>

#include <cstring>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/glow_logo.h"
#include "effects/greetings.h"
#include "effects/star_trails.h"
#include "effects/stepwise_reveal.h"
#include "gfx/pages.h"
#include "show/effect_sequence.h"
#include "tests/effect_run.h"

namespace {

// After the run, the trails' feedback must sit in page1 alone, with page2 left untouched.
TEST(Effects13To16DefaultData, StarTrailsKeepTheirFeedbackInOneBank) {
  load_default_assets();
  EffectRun run(song_with_marks(31, {{28, 30, 1}}), 28, "default_star_trails", false);
  run_effect(13);
  EXPECT_EQ(song_position, 30);
  int32_t lit = 0;
  // All 64000 bytes of the 320 x 200 page are scanned: page1 stays within 0..63 and page2 stays
  // zero, while more than 1000 non-zero pixels show that trails were drawn at all.
  for (int32_t i = 0; i < 64000; ++i) {
    ASSERT_LE(page1[i], 63);
    ASSERT_EQ(page2[i], 0);
    lit += page1[i] != 0;
  }
  EXPECT_GT(lit, 1000);
}

TEST(Effects13To16DefaultData, StepwiseRevealShowsTheSecondPictureOnlyAfterHits) {
  load_default_assets();
  std::vector<SyncMark> marks;
  // Five marks on position 32, at rows 0, 8, 16, 24 and 32, each with value 2.
  for (int32_t row : {0, 8, 16, 24, 32}) marks.push_back({32, row, 2});
  EffectRun run(song_with_marks(35, marks), 30, "default_stepwise_reveal", true, 3);
  run_effect(14);
  EXPECT_EQ(song_position, 34);
  // First frame: the background but for the tall picture's last row at the top.
  const ShownFrame& first = run.frames.front();
  // The offset of 320 skips screen row 0, so rows 1..199 must equal the background byte for byte.
  EXPECT_EQ(0, std::memcmp(first.video.data() + 320, img_funkade2 + 320, 64000 - 320));
  // Last frame: the whole second picture over the background (its 0 pixels transparent).
  const ShownFrame& last = run.frames.back();
  for (int32_t y = 0; y < 200; ++y) {
    // The second picture is 216 wide and starts at x = 104, so 104 + 216 = 320 puts it flush
    // against the right edge.
    for (int32_t x = 0; x < 216; ++x) {
      const uint8_t band = pic_funktek[y * 216 + x];
      const uint8_t expected = band ? band : img_funkade2[y * 320 + 104 + x];
      ASSERT_EQ(last.video[y * 320 + 104 + x], expected) << x << "," << y;
    }
  }
}

TEST(Effects13To16DefaultData, GreetingsShowAllTwentyWordsAfterTwentyHits) {
  load_default_assets();
  std::vector<SyncMark> marks;
  // Eight marks per position starting at 34, each at row 4 of an 8-row step: k = 0 gives {34, 4,
  // 1} and k = 19 gives {36, 28, 1}.
  for (int32_t k = 0; k < 20; ++k) marks.push_back({34 + k / 8, (k % 8) * 8 + 4, 1});
  EffectRun run(song_with_marks(38, marks), 34, "default_greetings", true, 3);
  run_effect(15);
  EXPECT_EQ(song_position, 37);
  for (const GreetingPlace& place : greet_layout) {
    // Cut numbers in the layout count from 1.
    const GreetingCut& cut = greeting_cuts[place.cut - 1];
    // A cut's store flag picks which of the two sprite sheets its offset indexes.
    const uint8_t* sprite = (cut.store ? greet_sprites_b : greet_sprites_a) + cut.offset;
    for (int32_t y = 0; y < cut.h; ++y)
      for (int32_t x = 0; x < cut.w; ++x)
        if (sprite[y * cut.w + x]) {
          // Only the sprite's non-zero pixels are held against page2; elsewhere whatever lies
          // beneath may show.
          ASSERT_EQ(page2[(place.y + y) * 320 + place.x + x], sprite[y * cut.w + x]) << "greeting " << place.cut;
        }
  }
}

TEST(Effects13To16DefaultData, GlowLogoStartsOnBlurFrameOneAndEndsInBlack) {
  load_default_assets();
  EffectRun run(song_with_marks(40, {}), 37, "default_glow_logo", true, 1);
  run_effect(16);
  EXPECT_EQ(song_position, 39);
  ASSERT_GT(run.frames.size(), 38u);
  for (int32_t j : {0, 37}) {
    // Frame 0 is held against blur frame 1 (64000 bytes in) and frame 37 against blur frame 0.
    const uint8_t* blur = qol_blur_frames + 64000 * (j == 0 ? 1 : 0);
    EXPECT_EQ(0, std::memcmp(run.frames[j].video.data(), blur, 320)) << "frame " << j;
    // Row 0 is checked whole above; the last row is skipped, and in between only pixels where the
    // logo is 0 must show the blur.
    for (int32_t i = 320; i < 64000 - 320; ++i) {
      if (!img_daqol[i]) {
        ASSERT_EQ(run.frames[j].video[i], blur[i]);
      }
    }
  }
  const std::vector<uint8_t>& dac = run.frames.back().dac;
  // A largest DAC component of 0 means every entry of the last frame's palette is black.
  EXPECT_EQ(*std::max_element(dac.begin(), dac.end()), 0);
}

}  // namespace
