// The flash two tunnels share on a sync: seven random heights joined by lines.
#include "effects/lightning_strip.h"

#include <gtest/gtest.h>

#include "gfx/lines.h"
#include "machine/crt_rand.h"
#include "tests/gfx_test_pages.h"

namespace {

TEST(LightningStrip, SevenRandomHeightsJoinedByLines) {
  // The first seven values of the generator: 16838, 5758, 10113, 17515, 31051, 5627,
  // 23010, giving heights 88, 108, 63, 65, 101, 77, 60.
  crt::reset_rand();
  Bytes page = filled_page(0);
  draw_lightning_strip(page.data());
  const int32_t heights[] = {100, 88, 108, 63, 65, 101, 77, 60, 100};
  Bytes expected = filled_page(0);
  for (int32_t i = 0; i < 8; ++i)
    draw_line_clipped(40 * i, heights[i], 40 * i + 40, heights[i + 1], 255, expected.data());
  EXPECT_EQ(page, expected);
  EXPECT_EQ(at(page, 0, 100), 255);
  EXPECT_EQ(at(page, 40, 88), 255);
  EXPECT_EQ(at(page, 319, 99), 255);   // the last segment ends off the page at (320, 100)
  EXPECT_EQ(crt::rand(), 7419);        // exactly seven values were drawn
  crt::reset_rand();
}

}  // namespace
