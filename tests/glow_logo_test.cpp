// The closing glow logo: the blur pulse per drawn frame, the light's path per tick,
// the grey ramp fading in and, from row 41 of position 38, out; on the show's own
// pictures, the blur frames it starts and ends on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/glow_logo.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "show/effect_sequence.h"
#include "tests/effect_run.h"

namespace {

constexpr uint8_t kFirstBlurValue = 10;  // blur frame j is filled with 10 + j
constexpr uint8_t kLit = 200, kUnderLight = 255;

// The blur frame shown in drawn frame j: 1, 2, ..., 19, 18, ..., 0, then again.
int32_t blur_frame_of(size_t j) {
  const int32_t k = static_cast<int32_t>(j % 38);
  return k < 19 ? k + 1 : 37 - k;
}

struct GlowPictures {
  OwnAsset blur{qol_blur_frames, 64000 * 20};
  OwnAsset logo{img_daqol, 64000, 1};  // a flat height field over the whole page
  OwnAsset light{glow_map, 65536, kLit};
  GlowPictures() {
    for (int32_t j = 0; j < 20; ++j) std::memset(blur.data() + 64000 * j, kFirstBlurValue + j, 64000);
    light[0] = kUnderLight;  // only the pixel right under the light
  }
};

class GlowLogo : public testing::TestWithParam<int32_t> {};

TEST_P(GlowLogo, PulsesPerFrameMovesTheLightPerTickAndFadesAtTheEnd) {
  GlowPictures pictures;
  EffectRun run(song_with_marks(40, {{37, 8, 1}, {38, 8, 2}}), 37, "glow_logo", true, GetParam());
  sync_flag3 = 1;
  run_effect(16);

  EXPECT_EQ(song_position, 39);
  EXPECT_EQ(sync_hit, 1);  // no flag is this effect's
  EXPECT_EQ(sync_flag2, 1);
  EXPECT_EQ(sync_flag3, 1);
  EXPECT_EQ(0, std::memcmp(page1, run.frames.back().video.data(), 64000));
  for (int32_t i = 0; i < 256; ++i) EXPECT_EQ(target_palette.green[i], 0);

  const std::vector<int32_t> passes = tick_passes(run);
  float t = 0.0f;
  int32_t fade_steps = -1;  // passes since the target went black
  for (size_t j = 0; j < run.frames.size(); ++j) {
    const ShownFrame& f = run.frames[j];
    ASSERT_LT(f.position, 39);
    // Rows 0 and 199 are never lit: they show the blur frame.
    ASSERT_EQ(f.video[5], kFirstBlurValue + blur_frame_of(j)) << "frame " << j;
    ASSERT_EQ(f.video[199 * 320 + 300], kFirstBlurValue + blur_frame_of(j));
    const int32_t passes_here = passes_before_frame(run, j);
    for (int32_t pass = 0; pass < passes_here; ++pass) t = static_cast<float>(t + 0.02);
    const int32_t ly = static_cast<int32_t>(std::ceil(100 + 40 * std::cos(double{t})));
    const int32_t lx = static_cast<int32_t>(std::ceil(160 + 90 * std::sin(2 * double{t})));
    ASSERT_EQ(f.video[(ly + 1) * 320 + lx], kUnderLight) << "frame " << j;
    ASSERT_EQ(std::count(f.video.begin() + 320, f.video.end() - 320, kUnderLight), 1);
    ASSERT_EQ(std::count(f.video.begin() + 320, f.video.end() - 320, kLit), 198 * 320 - 1);
    // Each pass steps toward the ramp and sends, then from (38, 41) on the target is black.
    const bool fading = f.position == 38 && f.row > 40;
    if (fade_steps >= 0) fade_steps += passes_here;
    if (fade_steps < 0 && fading) fade_steps = passes_here - 1;
    for (int32_t i : {4, 100, 255}) {
      const int32_t ramp = std::min(i >> 2, passes[j]);
      ASSERT_EQ(f.dac[i * 3 + 1], std::max(0, ramp - std::max(fade_steps, 0))) << "frame " << j << " entry " << i;
    }
  }
  EXPECT_GT(fade_steps, 63);
}

INSTANTIATE_TEST_SUITE_P(TicksPerFrame, GlowLogo, testing::Values(1, 3));

TEST(GlowLogoDefaultData, GlowLogoStartsOnBlurFrameOneAndEndsInBlack) {
  load_default_assets();
  EffectRun run(song_with_marks(40, {}), 37, "default_glow_logo", true, 1);
  run_effect(16);
  EXPECT_EQ(song_position, 39);
  ASSERT_GT(run.frames.size(), 38u);
  for (int32_t j : {0, 37}) {
    const uint8_t* blur = qol_blur_frames + 64000 * (j == 0 ? 1 : 0);
    EXPECT_EQ(0, std::memcmp(run.frames[j].video.data(), blur, 320)) << "frame " << j;
    for (int32_t i = 320; i < 64000 - 320; ++i) {
      if (!img_daqol[i]) {
        ASSERT_EQ(run.frames[j].video[i], blur[i]);
      }
    }
  }
  const std::vector<uint8_t>& dac = run.frames.back().dac;
  EXPECT_EQ(*std::max_element(dac.begin(), dac.end()), 0);
}

}  // namespace
