// Bump lighting through a light table.
#include "gfx/bump_light.h"

#include <gtest/gtest.h>

#include "tests/gfx_test_pages.h"

namespace {

// Entry i of the table holds (i * 7 + 3) & 255, so each entry is told apart from its
// neighbours.
Bytes numbered_table() {
  Bytes table(65536);
  for (int32_t i = 0; i < 65536; ++i) table[i] = static_cast<uint8_t>(i * 7 + 3);
  return table;
}

int32_t distance_255(int32_t d) { return std::min(d < 0 ? -d : d, 255); }

TEST(BumpLight, ZeroHeightLeavesTheDestination) {
  const Bytes height = filled_page(0), table = numbered_table();
  Bytes destination = pattern_bytes(kScreenBytes, 5);
  const Bytes before = destination;
  bump_light_table_masked(height.data(), destination.data(), 160, 99, table.data());
  EXPECT_EQ(destination, before);
}

TEST(BumpLight, FlatFieldReadsTheDistanceFromTheLight) {
  const Bytes height = filled_page(50), table = numbered_table();
  Bytes destination = filled_page(0xEE);
  bump_light_table_masked(height.data(), destination.data(), 160, 99, table.data());
  EXPECT_EQ(at(destination, 160, 100), table[0]);
  EXPECT_EQ(at(destination, 170, 100), table[10]);
  EXPECT_EQ(at(destination, 160, 103), table[3 * 256]);
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      const bool lit = y >= 1 && y <= 198;
      ASSERT_EQ(at(destination, x, y), lit ? table[distance_255(160 - x) + 256 * distance_255(99 - (y - 1))] : 0xEE)
          << x << "," << y;
    }
  }
  // Far away both distances are held at 255.
  bump_light_table_masked(height.data(), destination.data(), 5000, -5000, table.data());
  EXPECT_EQ(at(destination, 0, 1), table[255 + 256 * 255]);
}

TEST(BumpLight, SlopesShiftTheDistance) {
  Bytes height = filled_page(0);
  const Bytes table = numbered_table();
  // At (100, 50): left 30, right 10, above 5, below 0, light at (100, 49):
  // dx = |30 - 10 + 0| = 20, dy = |0 - 5 + 49 - 49| = 5.
  at(height, 100, 50) = 1;
  at(height, 99, 50) = 30;
  at(height, 101, 50) = 10;
  at(height, 100, 49) = 5;
  // At (0, 10) the left neighbour is (319, 9), the last pixel of the row above:
  // dx = |40 - 0 + 0 - 0| = 40, dy = |0 - 0 + 9 - 9| = 0.
  at(height, 0, 10) = 1;
  at(height, 319, 9) = 40;
  Bytes destination = filled_page(0xEE);
  bump_light_table_masked(height.data(), destination.data(), 100, 49, table.data());
  EXPECT_EQ(at(destination, 100, 50), table[20 + 256 * 5]);
  bump_light_table_masked(height.data(), destination.data(), 0, 9, table.data());
  EXPECT_EQ(at(destination, 0, 10), table[40]);
  EXPECT_EQ(at(destination, 1, 10), 0xEE);
}

}  // namespace
