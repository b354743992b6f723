// The still picture with the rising overlay, played on the offline backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "control/assets.h"
#include "effects/rising_picture.h"
#include "show/effect_sequence.h"
#include "tests/effect_run.h"

namespace {

// img_zumpa_ed with img_blueb1 over it from screen row `top` down, its 0s see-through.
std::vector<uint8_t> overlay_at(int32_t top) {
  // Starts from the background and copies in each non-zero overlay pixel, so a top of 200 copies
  // nothing and a top of 0 gives the full overlay.
  std::vector<uint8_t> picture(img_zumpa_ed, img_zumpa_ed + 64000);
  // Starting at max(top, 0) skips rows above the screen; the overlay row is the screen row minus
  // top.
  for (int32_t y = std::max(top, 0); y < 200; ++y) {
    for (int32_t x = 0; x < 320; ++x) {
      const uint8_t s = img_blueb1[(y - top) * 320 + x];
      if (s != 0) picture[y * 320 + x] = s;
    }
  }
  return picture;
}

class RisingPictureRun : public ::testing::TestWithParam<int32_t> {};

TEST_P(RisingPictureRun, RisesOneRowATickFromPosition18AndFlashesOnFlag2) {
  load_default_assets();
  const int32_t ticks_per_frame = GetParam();
  // Gives two flag-2 marks, one at position 17 and one at position 18 row 40, with a flag-1 mark
  // on the next row.
  const std::vector<SyncMark> marks = {{17, 8, 2}, {18, 40, 2}, {18, 41, 1}};
  EffectRun run(song_with_marks(20, marks), 17, "rising_picture_" + std::to_string(ticks_per_frame), true,
                ticks_per_frame);
  raise_all_sync_flags();  // a flag2 raised before the effect flashes its first tick
  run_effect(7);

  EXPECT_EQ(song_position, 19);
  ASSERT_FALSE(run.frames.empty());
  EXPECT_EQ(run.frames.front().position, 17);
  EXPECT_EQ(run.frames.back().position, 18);
  EXPECT_EQ(sync_flags(), (std::array<int32_t, 5>{1, 0, 1, 1, 1}));

  // The model starts at full strength on the background palette and replays each tick to predict
  // every frame's DAC.
  PaletteModel palette;
  palette.set_target(pal_zumpa_ed);
  palette.shown = palette.sent = palette.target;
  bool flag2 = true;
  int32_t rise_y = 200;
  size_t first_of_18 = 0;
  for (size_t f = 0; f < run.frames.size(); ++f) {
    const ShownFrame& frame = run.frames[f];
    if (mark_found(run, f, marks) == 2) flag2 = true;
    const int32_t passes_now = passes_before_frame(run, f);
    if (f >= 2) {
      ASSERT_EQ(passes_now, ticks_per_frame);
    }
    // Each tick takes a palette step, then a flash of 20 if flag 2 came, and from position 18 on
    // the overlay rises one row until it reaches the top.
    for (int32_t pass = 0; pass < passes_now; ++pass) {
      palette.step();
      if (flag2) palette.brighten(20);
      flag2 = false;
      if (rise_y > 0 && frame.position >= 18) --rise_y;
    }
    // Ends as the index of the first frame of position 18.
    if (frame.position == 17) first_of_18 = f + 1;
    ASSERT_TRUE(palette.shows(frame.dac)) << "frame " << f;
    ASSERT_EQ(frame.video, overlay_at(rise_y)) << "frame " << f << " rise_y " << rise_y;
    if (frame.position == 17) {
      ASSERT_EQ(frame.video, std::vector<uint8_t>(img_zumpa_ed, img_zumpa_ed + 64000));
    }
  }
  // 200 ticks into position 18 the overlay has reached the top and stays there.
  const size_t covered = first_of_18 + (200 - 1) / ticks_per_frame;
  ASSERT_LT(covered + 1, run.frames.size());
  EXPECT_EQ(run.frames[covered].video, overlay_at(0));
  EXPECT_NE(run.frames[covered - 1].video, overlay_at(0));
  EXPECT_EQ(run.frames.back().video, overlay_at(0));
}

// Each run is played at one tick and at three ticks a frame.
INSTANTIATE_TEST_SUITE_P(TicksPerFrame, RisingPictureRun, ::testing::Values(1, 3));

}  // namespace
