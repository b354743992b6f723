// The feedback smear over a page, worked out by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/pages.h"

namespace {

TEST(SmearPage, UniformAreaWalkedDownwardInPlace) {
  std::vector<uint8_t> page(kScreenBytes, 50);
  smear_page(page.data());
  // The walk starts at the bottom right: the new values below and to the right feed
  // the pixels above, and the interior settles 6 below its old value.
  std::vector<uint8_t> expected(kScreenBytes, 44);
  std::fill(expected.begin(), expected.begin() + 321, 50);
  std::fill(expected.begin() + 63679, expected.end(), 50);
  std::fill(expected.begin() + 63360, expected.begin() + 63678, 46);
  expected[63678] = 47;
  expected[63359] = 46;
  expected[63358] = 45;
  EXPECT_EQ(page, expected);
}

TEST(SmearPage, DimPixelsGoBlackAndTheEdgesStay) {
  std::vector<uint8_t> page(kScreenBytes, 3);
  for (int x = 0; x < 320; ++x) page[x] = page[199 * 320 + x] = 200;
  smear_page(page.data());
  EXPECT_EQ(page[100 * 320 + 100], 0);
  // Row 1 sees the bright row 0 above it and its own new values to the right:
  // x = ((200 + 3 + x + 0) >> 2) - 3 settles at 63.
  EXPECT_EQ(page[320 + 5], 63);
  EXPECT_EQ(page[2 * 320 + 5], 0);  // walked before row 1, so it saw the old 3 above
  for (int x = 0; x < 320; ++x) {
    EXPECT_EQ(page[x], 200);
    EXPECT_EQ(page[199 * 320 + x], 200);
  }
  EXPECT_EQ(page[320], 3);  // the first pixel of row 1 is not walked
}

}  // namespace
