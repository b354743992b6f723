// The feedback smear over a page: worked out by hand, and against a pixel-by-pixel walk.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/pages.h"
#include "tests/gfx_test_pages.h"

namespace {

// The smear as plainly as it can be written: one pixel at a time, downward.
void smear_one_by_one(uint8_t* p) {
  for (int32_t i = 63678; i >= 321; --i) {
    const int32_t a = (p[i - 320] + p[i - 1] + p[i + 1] + p[i + 320]) >> 2;
    p[i] = static_cast<uint8_t>(a > 3 ? a - 3 : 0);
  }
}

TEST(SmearPage, MatchesThePixelByPixelWalk) {
  struct Case {
    const char* name;
    Bytes page;
  };
  std::vector<Case> cases;
  for (uint32_t seed : {1u, 2u, 3u, 4u}) cases.push_back({"noise", pattern_bytes(kScreenBytes, seed)});
  for (uint32_t seed : {5u, 6u}) {
    Bytes page = pattern_bytes(kScreenBytes, seed);
    for (uint8_t& b : page) b = b < 128 ? 0 : 255;
    cases.push_back({"only 0 and 255", page});
  }
  Bytes dim = pattern_bytes(kScreenBytes, 7);
  for (uint8_t& b : dim) b &= 15;
  cases.push_back({"dim noise", dim});
  Bytes bands(kScreenBytes);
  for (int32_t i = 0; i < kScreenBytes; ++i) bands[i] = static_cast<uint8_t>((i / kScreenWidth) % 40 < 20 ? 255 : 0);
  cases.push_back({"bright and dark bands", bands});
  cases.push_back({"all 255", filled_page(255)});
  cases.push_back({"all 0", filled_page(0)});
  for (Case& c : cases) {
    // Several passes, as the effects smear the same page frame after frame.
    Bytes expected = c.page;
    for (int32_t pass = 0; pass < 6; ++pass) {
      smear_one_by_one(expected.data());
      smear_page(c.page.data());
      ASSERT_EQ(c.page, expected) << c.name << ", pass " << pass;
    }
  }
}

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
