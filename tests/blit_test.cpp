// Sprite blits: per-pixel clipping that never shifts the picture, the three combine
// rules, and cutting rectangles out of a page.
#include "gfx/blit.h"

#include <gtest/gtest.h>

#include "tests/gfx_test_pages.h"

namespace {

// Pixel (c, r) of a w-wide sprite whose bytes are 1 + (r*w + c) % 250 (no zeros).
Bytes numbered_sprite(int32_t w, int32_t h) {
  Bytes sprite(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < sprite.size(); ++i) sprite[i] = static_cast<uint8_t>(1 + i % 250);
  return sprite;
}

TEST(BlitKeyed, ClipsPixelByPixelWithoutShifting) {
  struct Case {
    int32_t x, y, w, h;
  };
  const Case cases[] = {
      {-5, -5, 10, 10},    // only the lower right quarter, at (0..4, 0..4)
      {10, -300, 4, 650},  // a tall picture: its rows 300..499
      {318, 198, 4, 4},    // the bottom right corner
      {-400, 0, 10, 10},   // wholly off the page
      {0, 199, 320, 1},    // the last row
  };
  for (const Case& c : cases) {
    const Bytes sprite = numbered_sprite(c.w, c.h);
    Bytes page = filled_page(0xEE);
    blit_keyed(c.x, c.y, c.w, c.h, sprite.data(), page.data());
    for (int32_t y = 0; y < kScreenHeight; ++y) {
      for (int32_t x = 0; x < kScreenWidth; ++x) {
        const int32_t col = x - c.x, row = y - c.y;
        const bool covered = col >= 0 && col < c.w && row >= 0 && row < c.h;
        ASSERT_EQ(at(page, x, y), covered ? sprite[row * c.w + col] : 0xEE)
            << x << "," << y << " sprite at " << c.x << "," << c.y;
      }
    }
  }
}

TEST(BlitKeyed, ZeroIsTransparent) {
  const Bytes sprite = {0, 5, 0, 6};
  Bytes page = filled_page(9);
  blit_keyed(1, 1, 2, 2, sprite.data(), page.data());
  EXPECT_EQ(at(page, 1, 1), 9);
  EXPECT_EQ(at(page, 2, 1), 5);
  EXPECT_EQ(at(page, 1, 2), 9);
  EXPECT_EQ(at(page, 2, 2), 6);
}

TEST(BlitCombine, AddHeldAtTheLimitAndAverageRoundedDown) {
  struct Case {
    uint8_t page, sprite;
    int32_t limit;
    uint8_t added, averaged;
  };
  const Case cases[] = {
      {60, 10, 63, 63, 35}, {100, 1, 63, 63, 50},  {100, 0, 63, 100, 100}, {10, 20, 255, 30, 15},
      {250, 5, 255, 255, 127}, {255, 255, 255, 255, 255}, {10, 21, 255, 31, 15}, {63, 0, 255, 63, 63},
      {255, 255, 1000, 254, 255},  // a limit past any sum: the sum's low byte
      {100, 1, -2, 254, 50},       // a limit below any sum: the limit's low byte
  };
  for (const Case& c : cases) {
    // A row of 40 such pixels, so the loop runs as it does over whole pictures.
    const Bytes sprite(40, c.sprite);
    Bytes added = filled_page(c.page), averaged = filled_page(c.page);
    blit_add_clamped(100, 50, 40, 1, sprite.data(), added.data(), c.limit);
    blit_average(100, 50, 40, 1, sprite.data(), averaged.data());
    for (int32_t x = 100; x < 140; ++x) {
      ASSERT_EQ(at(added, x, 50), c.added) << int(c.page) << "+" << int(c.sprite) << " limit " << c.limit;
      ASSERT_EQ(at(averaged, x, 50), c.averaged) << int(c.page) << "+" << int(c.sprite);
    }
    EXPECT_EQ(at(added, 140, 50), c.page);
    EXPECT_EQ(at(added, 99, 50), c.page);
  }
}

TEST(BlitCombine, AddAndAverageClipLikeTheKeyedBlit) {
  const Bytes sprite = numbered_sprite(62, 62);
  Bytes added = filled_page(0), averaged = filled_page(0), keyed = filled_page(0);
  blit_add_clamped(290, -31, 62, 62, sprite.data(), added.data(), 255);
  blit_average(290, -31, 62, 62, sprite.data(), averaged.data());
  blit_keyed(290, -31, 62, 62, sprite.data(), keyed.data());
  EXPECT_EQ(added, keyed);
  for (int32_t i = 0; i < kScreenBytes; ++i) ASSERT_EQ(averaged[i], keyed[i] / 2) << i;
}

TEST(BlitAverage, AWrongWidthShearsThePicture) {
  // Read with 315-byte rows, page row k shows picture bytes 315k onward.
  const Bytes picture = numbered_sprite(320, 200);
  Bytes page = filled_page(0);
  blit_average(0, 0, 315, 200, picture.data(), page.data());
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 315; ++x) ASSERT_EQ(at(page, x, y), picture[y * 315 + x] / 2) << x << "," << y;
  EXPECT_EQ(at(page, 315, 0), 0);
}

TEST(CutRect, CutThenBlitRestoresThePage) {
  const Bytes original = pattern_bytes(kScreenBytes, 7, false);
  Bytes page = original;
  Bytes sprite(40 * 30);
  cut_rect(100, 60, 40, 30, sprite.data(), page.data());
  for (int32_t y = 60; y < 90; ++y)
    for (int32_t x = 100; x < 140; ++x) at(page, x, y) = 0;
  blit_keyed(100, 60, 40, 30, sprite.data(), page.data());
  EXPECT_EQ(page, original);
}

TEST(CutRect, ReadsAsTheBytesLieAndZeroPastThePage) {
  Bytes page(kScreenBytes);
  for (int32_t i = 0; i < kScreenBytes; ++i) page[i] = static_cast<uint8_t>(i % 251);
  // Columns past 319 continue in the next row; row 200 lies past the page.
  Bytes sprite(20 * 3, 0xEE);
  cut_rect(310, 198, 20, 3, sprite.data(), page.data());
  for (int32_t r = 0; r < 3; ++r) {
    for (int32_t c = 0; c < 20; ++c) {
      const int32_t offset = (198 + r) * 320 + 310 + c;
      ASSERT_EQ(sprite[r * 20 + c], offset < kScreenBytes ? page[offset] : 0) << r << "," << c;
    }
  }
  EXPECT_EQ(sprite[10], page[199 * 320]);  // (320, 198) is (0, 199)
  Bytes above(4, 0xEE);
  cut_rect(0, -1, 2, 2, above.data(), page.data());
  EXPECT_EQ(above, (Bytes{0, 0, page[0], page[1]}));
}

}  // namespace
