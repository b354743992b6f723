// The precalculated maps and the blur that the asset loading makes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "control/assets.h"

namespace {

class Maps : public ::testing::Test {
 protected:
  // Runs once for the whole suite: each map is zeroed with calloc, 64000 entries for 320 by 200 (4
  // bytes each for the polar2 maps), 65536 for glow_map, and then filled by the code under test.
  static void SetUpTestSuite() {
    polar2_depth = static_cast<int32_t*>(std::calloc(64000, 4));
    polar2_angle = static_cast<int32_t*>(std::calloc(64000, 4));
    for (uint8_t** map : {&polar3_depth, &polar3_angle, &polar4_radius, &polar4_angle})
      *map = static_cast<uint8_t*>(std::calloc(64000, 1));
    glow_map = static_cast<uint8_t*>(std::calloc(65536, 1));
    compute_polar_maps();
    compute_glow_map();
  }
  // Turns centred coordinates (x -160..159, y -100..99) into a screen index; (0, 0) is 100 * 320 +
  // 160 = 32160.
  static int32_t at(int32_t x, int32_t y) { return (y + 100) * 320 + (x + 160); }
};

TEST_F(Maps, PolarMapsAtNamedPoints) {
  struct Case {
    int32_t x, y;
    int32_t map;  // 0 polar3_angle, 1 polar3_depth, 2 polar4_radius, 3 polar2_depth, 4 polar2_angle
    int32_t value;
  };
  // At (0, 1) x is taken as 0.001, so atan(1000) = 1.5698 gives 63.96, truncated to 63, plus 128
  // for x >= 0: 191. At (10, 0) depth 5000 / 10 = 500 wraps to 244 in a byte, and polar2_depth is
  // 10000 / 10 + 30 = 1030.
  const Case cases[] = {
      {1, 0, 0, 128},    {-1, 0, 0, 0},    {0, 1, 0, 191},  {0, -1, 0, 65},
      {10, 0, 1, 244},   {10, 0, 2, 50},   {10, 0, 3, 1030}, {10, 0, 4, 148},
      {-10, 0, 4, 20},   {0, 0, 1, 0},     {0, 0, 3, std::numeric_limits<int32_t>::min()},
      {0, 0, 0, 128},    {0, 0, 2, 40},    {-160, -100, 0, 22},  // atan(0.625) * 256 / 2pi = 22.76
  };
  for (const Case& c : cases) {
    const int32_t i = at(c.x, c.y);
    const int32_t values[] = {polar3_angle[i], polar3_depth[i], polar4_radius[i], polar2_depth[i], polar2_angle[i]};
    EXPECT_EQ(values[c.map], c.value) << "map " << c.map << " at (" << c.x << ", " << c.y << ")";
  }
  EXPECT_EQ(polar4_angle[at(0, 1)], 191);
}

// The maps are filled a quarter at a time through mirroring; every pixel must be what
// its own square root, arc tangent and cosines give.
TEST_F(Maps, EveryPixelAsComputedOnItsOwn) {
  constexpr double kTurn = 6.283185307179586;
  for (int32_t y = -100; y <= 99; ++y) {
    for (int32_t x = -160; x <= 159; ++x) {
      const double r = std::sqrt(static_cast<double>(x * x + y * y));
      const double a = std::atan(y / (x == 0 ? static_cast<double>(0.001f) : x));
      const int32_t h = x >= 0 ? 128 : 0;
      const bool centre = x == 0 && y == 0;
      const int32_t i = at(x, y);
      ASSERT_EQ(polar2_depth[i], centre ? std::numeric_limits<int32_t>::min()
                                        : static_cast<int32_t>(10000.0 / r + 30.0 * std::cos(8.0 * a)))
          << x << "," << y;
      ASSERT_EQ(polar2_angle[i], static_cast<int32_t>(y + 20.0 * std::cos(a * 256.0 / kTurn)) + h) << x << "," << y;
      ASSERT_EQ(polar3_depth[i], centre ? 0 : static_cast<uint8_t>(static_cast<int32_t>(5000.0 / r))) << x << "," << y;
      ASSERT_EQ(polar3_angle[i], static_cast<uint8_t>(static_cast<int32_t>(a * 256.0 / kTurn) + h)) << x << "," << y;
      ASSERT_EQ(polar4_radius[i], static_cast<uint8_t>(static_cast<int32_t>(r + 40.0 * std::cos(4.0 * a))))
          << x << "," << y;
      ASSERT_EQ(polar4_angle[i], polar3_angle[i]) << x << "," << y;
    }
  }
}

// Because x = 0 is replaced by 0.001, the angle never reaches a quarter turn: the closest is 63,
// so 64 and 192 never appear, and for x >= 0 the values stay within 128 - 63 = 65 to 128 + 63 =
// 191.
TEST_F(Maps, AngleBytesNeverHitTheAxes) {
  for (int32_t y = -100; y <= 99; ++y) {
    for (int32_t x = -160; x <= 159; ++x) {
      const int32_t a = polar3_angle[at(x, y)];
      EXPECT_TRUE(a != 64 && a != 192) << x << "," << y;
      if (x >= 0) {
        EXPECT_TRUE(a >= 65 && a <= 191) << x << "," << y;
      }
    }
  }
}

TEST_F(Maps, GlowMap) {
  // glow_map is read as rows of 256: the value at (x, y) is 2500 over the distance from (0, 0),
  // capped at 255. Both [10] and [10 * 256] give 250, so it is the same along both axes.
  EXPECT_EQ(glow_map[0], 255);
  EXPECT_EQ(glow_map[9], 255);  // 2500 / 9 is above 255
  EXPECT_EQ(glow_map[10], 250);
  EXPECT_EQ(glow_map[10 * 256], 250);
  EXPECT_EQ(glow_map[255 * 256 + 255], 6);  // 2500 / 360.6
}

TEST(BlurPass, WalksDownwardInPlaceAndReadsZeroBeyondTheEnd) {
  std::vector<uint8_t> p(64000, 100);
  blur_pass(p.data());
  // Index 63998 reads 100, 100, 100 and the missing byte as 0: 300 >> 2 = 75, minus 3.
  EXPECT_EQ(p[63998], 72);
  // 63997: 100 + 100 + 72 (new) + 100 (63999 never changes) = 372 >> 2 = 93, minus 3.
  EXPECT_EQ(p[63997], 90);
  EXPECT_EQ(p[63999], 100);
  EXPECT_EQ(p[0], 100);
  EXPECT_EQ(p[1], 100);
  EXPECT_EQ(p[2], 100);
  // With every byte 2 the sum is 8, and 8 >> 2 = 2, so 2 - 3 would go below zero; the result 0
  // shows the subtraction stops at 0.
  std::vector<uint8_t> dark(64000, 2);
  blur_pass(dark.data());
  EXPECT_EQ(dark[1000], 0);
}

// The passes run side by side must give each frame exactly as passes run one by one.
TEST(BlurPass, FramesAllAtOnceMatchPassesOneByOne) {
  struct Picture {
    const char* what;
    uint8_t (*pixel)(int32_t i, uint32_t noise);
  };
  const Picture pictures[] = {
      {"noise", [](int32_t, uint32_t noise) { return static_cast<uint8_t>(noise >> 24); }},
      {"white", [](int32_t, uint32_t) { return uint8_t{255}; }},
      {"dark with sparks", [](int32_t i, uint32_t noise) { return static_cast<uint8_t>(i % 97 ? noise >> 30 : 250); }},
      {"bright ends", [](int32_t i, uint32_t) { return static_cast<uint8_t>(i < 5 || i > 63990 ? 255 : 9); }},
  };
  for (const Picture& picture : pictures) {
    std::vector<uint8_t> p(64000);
    uint32_t noise = 12345;
    for (int32_t i = 0; i < 64000; ++i) {
      // Fixed seed and fixed constants, so every run blurs the same pictures.
      noise = noise * 1664525u + 1013904223u;
      p[i] = picture.pixel(i, noise);
    }
    // Filling with 0xEE makes any frame blur_frames leaves unwritten show up as a mismatch.
    std::vector<uint8_t> one_by_one = p, frames(64000 * kBlurFrames, 0xEE);
    blur_frames(p.data(), frames.data());
    for (int32_t j = 0; j < kBlurFrames; ++j) {
      // Frame j must equal the picture after j passes, so frame 0 is the unblurred picture.
      ASSERT_EQ(0, std::memcmp(frames.data() + 64000 * j, one_by_one.data(), 64000)) << picture.what << " frame " << j;
      blur_pass(one_by_one.data());
    }
    // blur_frames also leaves `p` in place as it is after all kBlurFrames passes.
    EXPECT_EQ(p, one_by_one) << picture.what;
  }
}

// Each cut must lie inside 320 by 200, and the furthest end in each store (offset + w * h) must
// equal that store's size, 4675 for store 0 and 28465 for store 1; gaps between cuts are not
// checked.
TEST(GreetingCuts, FillBothStoresExactly) {
  int32_t end_a = 0, end_b = 0;
  for (const GreetingCut& c : greeting_cuts) {
    EXPECT_LE(c.x + c.w, 320);
    EXPECT_LE(c.y + c.h, 200);
    (c.store ? end_b : end_a) = std::max(c.store ? end_b : end_a, c.offset + c.w * c.h);
  }
  EXPECT_EQ(end_a, 4675);
  EXPECT_EQ(end_b, 28465);
}

}  // namespace
