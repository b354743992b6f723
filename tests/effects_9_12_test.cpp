// Effects 9 to 12 on the default data set: what a viewer sees of each.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "effects/gold_object.h"
#include "effects/object_on_rings.h"
#include "effects/polar_ripple.h"
#include "effects/ripple_refraction.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "show/effect_sequence.h"
#include "tests/effect_run.h"

namespace {

TEST(Effects9To12, GoldObjectGrowsAboutFourfoldWhenAHitThrowsItToHalfTheDistance) {
  load_default_assets();
  // One mark at position 20, row 32, value 1; the song has 23 positions.
  EffectRun run(song_with_marks(23, {{20, 32, 1}}), 20, "default_gold_object", false);
  GoldObjectState s;
  struct Seen {
    int32_t distance, area;
  };
  std::vector<Seen> seen;
  // The watch captures the state by reference, so each entry pairs a shown frame with the distance
  // the state holds at that moment.
  run.watch([&](const uint8_t* video, const uint8_t*) {
    int32_t area = 0;  // pixels where the object covers the picture
    // Any pixel that differs from the background picture counts as covered by the object.
    for (int32_t i = 0; i < kScreenBytes; ++i) area += video[i] != img_sexy[i];
    seen.push_back({s.object_distance, area});
  });
  // The sequence is indexed from 0, so entry 8 holds the rules for effect 9.
  run_frames<GoldObjectState, gold_object_set_up, gold_object_tick, gold_object_draw>(s, effect_sequence[8].rules);
  EXPECT_EQ(song_position, 22);
  size_t hit = 0;
  while (hit < seen.size() && seen[hit].distance != 152) ++hit;
  ASSERT_LT(hit, seen.size());
  ASSERT_EQ(seen[hit - 1].distance, 300);
  EXPECT_GT(seen[hit - 1].area, 1000);
  // (301 / 153)^2 = 3.9 times the area, one tick of tumbling apart.
  EXPECT_GT(seen[hit].area, 3 * seen[hit - 1].area);
  // Bounds of 3 and 5 times leave room around the 3.9 ratio for the tumbling the object does in
  // that tick.
  EXPECT_LT(seen[hit].area, 5 * seen[hit - 1].area);
  EXPECT_TRUE(all_black(dac_table)) << "faded out by the end of position 21";
}

TEST(Effects9To12, RippleRefractionAndPolarRippleEndFadedWithTheirPagesShown) {
  load_default_assets();
  struct Case {
    const char* name;
    int32_t first, end;
    std::function<void()> run;
    const uint8_t* page;
    const uint8_t* first_palette;  // what the first frame shows at entry 255, or null after a fade-in
  };
  // The ripple refraction fades in and leaves page2 on screen; the polar ripple shows pal_psyka
  // from its first frame and leaves page1.
  const Case cases[] = {
      {"ripple_refraction", 22, 23, [] { run_effect(10); }, page2, nullptr},
      {"polar_ripple", 23, 26, [] { run_effect(11); }, page1, pal_psyka},
  };
  for (const Case& c : cases) {
    // The song gets one position more than the case's end, so the effect ends on its own before
    // the song does.
    EffectRun run(song_with_marks(c.end + 1, {}), c.first, c.name, false);
    std::vector<uint8_t> first_dac, changes;
    std::vector<uint8_t> last(kScreenBytes);
    bool borders_black = true;
    run.watch([&](const uint8_t* video, const uint8_t* dac) {
      // Only the first frame's palette is kept.
      if (first_dac.empty()) first_dac.assign(dac, dac + 768);
      // The first frame is compared with the all-zero buffer, and each later frame with the frame
      // before it.
      changes.push_back(std::memcmp(video, last.data(), kScreenBytes) != 0);
      std::memcpy(last.data(), video, kScreenBytes);
      // Index 199 * 320 + x is the bottom row; one non-zero pixel in row 0 or row 199 clears the
      // flag for the whole run.
      for (int32_t x = 0; x < 320; ++x) borders_black = borders_black && video[x] == 0 && video[199 * 320 + x] == 0;
    });
    c.run();
    EXPECT_EQ(song_position, c.end) << c.name;
    if (c.first_palette) {
      EXPECT_EQ(std::memcmp(first_dac.data(), c.first_palette, 768), 0) << "full strength at once";
      EXPECT_FALSE(borders_black) << "every pixel drawn";
    } else {
      EXPECT_TRUE(borders_black) << "rows 0 and 199 stay black";
    }
    size_t still = 0;
    for (uint8_t changed : changes) still += !changed;
    // Fewer than one frame in twenty may repeat its predecessor: over 400 frames, at most 19 still
    // ones.
    EXPECT_LT(still, changes.size() / 20) << c.name << ": the picture moves every frame";
    EXPECT_TRUE(all_black(dac_table)) << c.name;
    // After the fade the screen must hold the case's page byte for byte.
    EXPECT_EQ(std::memcmp(video_memory, c.page, kScreenBytes), 0) << c.name;
  }
}

TEST(Effects9To12, ObjectOnRingsEndsUnderTheLastRowsOfTheRisenPictureInGrey) {
  load_default_assets();
  EffectRun run(song_with_marks(30, {}), 26, "default_object_on_rings", false);
  ObjectOnRingsState s;
  run_frames<ObjectOnRingsState, object_on_rings_set_up, object_on_rings_tick, object_on_rings_draw>(s, effect_sequence[11].rules);
  EXPECT_EQ(song_position, 28);
  // An overlay_y of -300 means screen row 0 shows row 300 of the risen picture.
  ASSERT_EQ(s.overlay_y, -300);
  ASSERT_EQ(s.tilt, 171);
  const std::vector<uint8_t> ramp = grey_ramp();
  EXPECT_EQ(std::memcmp(dac_table, ramp.data(), 768), 0);

  // The last frame again without the picture: where the picture's rows 300..499 are not
  // 0, the frame shows the mean of the two, elsewhere the rings and the object alone.
  const std::vector<uint8_t> shown(video_memory, video_memory + kScreenBytes);
  // Drawing again with overlay_y at 200 leaves in page1 the underlay that the shown frame is
  // checked against.
  s.overlay_y = 200;
  object_on_rings_draw(s);
  int32_t averaged = 0;
  for (int32_t y = 0; y < 200; ++y) {
    for (int32_t x = 0; x < 320; ++x) {
      const int32_t under = page1[y * 320 + x];
      // The picture is 256 wide and starts at x = 64, so screen (64, 0) reads pic_skynat5[300 *
      // 256].
      const int32_t over = x >= 64 ? pic_skynat5[(300 + y) * 256 + x - 64] : 0;
      averaged += over != 0;
      // The mean rounds down: an underlay of 10 and a picture pixel of 31 give 20.
      ASSERT_EQ(shown[y * 320 + x], over ? (under + over) >> 1 : under) << x << "," << y;
    }
  }
  EXPECT_GT(averaged, 1000);
}

}  // namespace
