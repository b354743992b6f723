#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/logo_feedback_zoom.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "show/effect_sequence.h"
#include "tests/effect_run.h"


namespace {

struct ClockCase {
  const char* name;
  int32_t ticks_per_frame;
};

class LogoFeedbackZoomRun : public ::testing::TestWithParam<ClockCase> {
 protected:
  void SetUp() override { load_default_assets(); }
};

// The colour table follows the ticks: step_shown_in while position 0 is before row 32,
// fade_target_down_step from row 49 of position 1 (the table then shows the target);
// the picture takes one morph step for every frame drawn from position 1 on.
TEST_P(LogoFeedbackZoomRun, FadesInMorphsAndFadesOutByTheClock) {
  const int32_t tpf = GetParam().ticks_per_frame;
  std::vector<uint8_t> start_picture(img_zumpa2, img_zumpa2 + 64000);
  std::vector<uint8_t> picture_restore = start_picture;
  EffectRun run(song_with_marks(3, {}), 0, std::string("logo_zoom_") + GetParam().name, true, tpf);
  run_effect(1);

  EXPECT_EQ(song_position, 2);
  expect_steady_clock(run, tpf);
  int32_t steps_in = 1, steps_down = 0, morph_steps = 0;
  for (size_t k = 0; k < run.frames.size(); ++k) {
    const ShownFrame& f = run.frames[k];
    ASSERT_LT(f.position, 2);
    const int32_t ticks = passes_before_frame(run, k);
    if (f.position == 0 && f.row < 32) steps_in += ticks;
    if (f.position == 1 && f.row > 48) steps_down += ticks;
    if (f.position >= 1) ++morph_steps;
    for (int32_t i = 0; i < 768; ++i) {
      const int32_t expected = steps_down > 0 ? std::max(0, pal_zumpa[i] - steps_down)
                                              : std::min<int32_t>(pal_zumpa[i], steps_in);
      ASSERT_EQ(f.dac[i], expected) << "frame " << k << " entry " << i;
    }
  }
  EXPECT_GE(steps_down, 63);  // black at the end
  for (int32_t i = 0; i < 256; ++i) EXPECT_EQ(shown_palette.red[i], pal_zumpa[3 * i]);

  ASSERT_GT(morph_steps, 100);
  for (int32_t i = 0; i < 64000; ++i) {
    const int32_t from = start_picture[i], goal = img_zumpa[i];
    const int32_t moved = from < goal ? std::min(goal, from + morph_steps) : std::max(goal, from - morph_steps);
    ASSERT_EQ(img_zumpa2[i], moved) << "byte " << i;
  }
  std::memcpy(img_zumpa2, picture_restore.data(), 64000);
}

INSTANTIATE_TEST_SUITE_P(Clock, LogoFeedbackZoomRun, ::testing::Values(ClockCase{"one_tick", 1}, ClockCase{"three_ticks", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// One frame worked out by hand: at zoom 1 and angle 0 the logo lands on the cleared
// feedback page unchanged (but for row 0 and column 0, which it never reaches); the
// enlargement by 1/0.94 samples feedback pixel (160 + (x - 160) * 0.94, 100 + (y - 100) * 0.94) rounded down,
// the shown page is that averaged with the picture and the kept feedback that, smeared.
TEST(LogoFeedbackZoomDraw, OneFrameByHand) {
  load_default_assets();
  song_position = 0;
  std::memset(page1, 0, 64000);
  LogoFeedbackZoomState state;
  state.zoom = 1.0f;
  logo_feedback_zoom_draw(state);

  std::vector<uint8_t> logo(64000, 0), enlarged(64000);
  for (int32_t y = 1; y < 200; ++y)
    for (int32_t x = 1; x < 320; ++x) logo[y * 320 + x] = img_qol1[y * 320 + x];
  constexpr int32_t c = 61603;  // trunc(65536 * 0.94f)
  for (int32_t y = 0; y < 200; ++y) {
    for (int32_t x = 0; x < 320; ++x) {
      const int32_t u = (160 * 65536 - c * 160 + x * c) >> 16;
      const int32_t v = (100 * 65536 - c * 100 + y * c) >> 16;
      enlarged[y * 320 + x] = logo[v * 320 + u];
    }
  }
  for (int32_t i = 0; i < 64000; ++i) ASSERT_EQ(page2[i], (enlarged[i] + img_zumpa2[i]) >> 1) << i;
  smear_page(enlarged.data());
  EXPECT_EQ(std::memcmp(page1, enlarged.data(), 64000), 0);
}

}  // namespace
