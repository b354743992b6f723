// Whole-page passes: averaging, morphing one step, colour banks.
#include "gfx/picture_ops.h"

#include <gtest/gtest.h>

#include "tests/gfx_test_pages.h"

namespace {

// Pages are checked byte by byte against the formulas, then uniform pages against hand-worked
// cases: page 10 with picture 5 averages to 7, because 15 / 2 truncates, and morphs to 9, one step
// down.
TEST(PictureOps, AverageAndMorphByteByByte) {
  const Bytes a = pattern_bytes(kScreenBytes, 21), b = pattern_bytes(kScreenBytes, 22);
  Bytes averaged = a, morphed = a;
  average_with_picture(averaged.data(), b.data());
  morph_picture_step(morphed.data(), b.data());
  for (int32_t i = 0; i < kScreenBytes; ++i) {
    ASSERT_EQ(averaged[i], (a[i] + b[i]) / 2) << i;
    // Each comparison yields 0 or 1, so a byte rises by one when below its goal, falls by one when
    // above it, and stays when equal.
    ASSERT_EQ(morphed[i], a[i] + (b[i] > a[i]) - (b[i] < a[i])) << i;
  }
  struct Case {
    uint8_t page, picture, average, morph;
  };
  const Case cases[] = {{10, 21, 15, 11}, {255, 255, 255, 255}, {0, 1, 0, 1}, {10, 5, 7, 9}, {0, 255, 127, 1},
                        {255, 0, 127, 254}};
  for (const Case& c : cases) {
    Bytes page = filled_page(c.page), picture = filled_page(c.picture), morph = filled_page(c.page);
    average_with_picture(page.data(), picture.data());
    morph_picture_step(morph.data(), picture.data());
    EXPECT_EQ(page, filled_page(c.average)) << int(c.page) << " " << int(c.picture);
    EXPECT_EQ(morph, filled_page(c.morph)) << int(c.page) << " " << int(c.picture);
  }
}

TEST(PictureOps, RepeatedMorphReachesTheGoal) {
  Bytes picture = pattern_bytes(kScreenBytes, 23);
  const Bytes goal = pattern_bytes(kScreenBytes, 24);
  // Each step closes every gap by one, and no two bytes differ by more than 255, so 255 steps
  // reach the goal from any start.
  for (int32_t step = 0; step < 255; ++step) morph_picture_step(picture.data(), goal.data());
  EXPECT_EQ(picture, goal);
}

TEST(PictureOps, ColourBanksByMask) {
  struct Case {
    uint8_t source, mask, expected;
  };
  // By these cases, masks 96, 160 and 224 add 64, 128 and 192 to the source byte, wrapping past
  // 255 (100 + 192 gives 36), while mask 40 copies it. Mask 41, mask 0 or source 0 leave the
  // destination's 0xEE.
  const Case cases[] = {{5, 40, 5},    {5, 96, 69},   {5, 160, 133}, {5, 224, 197}, {100, 224, 36},
                        {63, 160, 191}, {5, 41, 0xEE}, {5, 0, 0xEE},  {0, 40, 0xEE}, {0, 224, 0xEE}};
  Bytes source = filled_page(0), mask = filled_page(0), destination = filled_page(0xEE);
  Bytes expected = filled_page(0xEE);
  int32_t offset = 0;
  for (const Case& c : cases) {
    // Each case also goes at the mirror offset from the page's end, and offsets 1000 apart keep
    // the cases from overlapping.
    for (int32_t at_offset : {offset, kScreenBytes - 1 - offset}) {
      source[at_offset] = c.source;
      mask[at_offset] = c.mask;
      expected[at_offset] = c.expected;
    }
    offset += 1000;
  }
  select_colour_bank(source.data(), destination.data(), mask.data());
  EXPECT_EQ(destination, expected);
}

}  // namespace
