// Bresenham lines: the one-colour clipped line and the additive thick line.
#include "gfx/lines.h"

#include <gtest/gtest.h>

#include "tests/gfx_test_pages.h"

namespace {

struct Point {
  int32_t x, y;
};

TEST(LineClipped, PlotsExactlyThePointsOfTheWalk) {
  struct Case {
    int32_t x1, y1, x2, y2;
    std::vector<Point> points;
  };
  std::vector<Point> row5;
  for (int32_t x = 0; x <= 10; ++x) row5.push_back({x, 5});
  const Case cases[] = {
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {4, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},   // y-major
      {0, 2, 4, 0, {{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 0}}},   // minor steps up
      {0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},           // a tie goes to x
      {5, 5, 5, 5, {{5, 6}}},                                   // one point lands a row lower
      {-10, 5, 10, 5, row5},                                    // clipped on the left
      {0, 200, 319, 200, {}},                                   // below the page
      {318, 198, 322, 202, {{318, 198}, {319, 199}}},           // off the corner
  };
  for (const Case& c : cases) {
    Bytes page = filled_page(0), expected = filled_page(0);
    for (const Point& p : c.points) at(expected, p.x, p.y) = 77;
    draw_line_clipped(c.x1, c.y1, c.x2, c.y2, 77, page.data());
    EXPECT_EQ(page, expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

struct Pixel {
  int32_t x, y;
  uint8_t value;
};

TEST(ThickLineAdd, BlocksBuildUpTheRunningColour) {
  struct Case {
    const char* what;
    int32_t x1, y1, x2, y2, colour;
    std::vector<Pixel> pixels;  // every non-zero pixel afterwards
  };
  const Case cases[] = {
      {"right: 100, then 100 + 100, then held",
       10, 10, 12, 10, 100,
       {{10, 10, 100}, {11, 10, 200}, {12, 10, 255}, {13, 10, 255},
        {10, 11, 100}, {11, 11, 200}, {12, 11, 255}, {13, 11, 255}}},
      {"leftward is walked rightward", 12, 10, 10, 10, 100,
       {{10, 10, 100}, {11, 10, 200}, {12, 10, 255}, {13, 10, 255},
        {10, 11, 100}, {11, 11, 200}, {12, 11, 255}, {13, 11, 255}}},
      {"128 reaches 255 at the second point", 10, 10, 11, 10, 128,
       {{10, 10, 128}, {11, 10, 255}, {12, 10, 255}, {10, 11, 128}, {11, 11, 255}, {12, 11, 255}}},
      {"127 does not", 10, 10, 11, 10, 127,
       {{10, 10, 127}, {11, 10, 254}, {12, 10, 254}, {10, 11, 127}, {11, 11, 254}, {12, 11, 254}}},
      {"up and right: no block covers the next point", 10, 12, 12, 10, 100,
       {{12, 10, 100}, {13, 10, 100}, {11, 11, 100}, {12, 11, 100}, {13, 11, 100},
        {10, 12, 100}, {11, 12, 100}, {12, 12, 100}, {10, 13, 100}, {11, 13, 100}}},
      {"down: each block covers the next point", 10, 10, 10, 12, 20,
       {{10, 10, 20}, {11, 10, 20}, {10, 11, 40}, {11, 11, 40}, {10, 12, 80}, {11, 12, 80},
        {10, 13, 80}, {11, 13, 80}}},
      {"column 0 and row 0 are not plotted", 0, 5, 1, 5, 50,
       {{1, 5, 50}, {2, 5, 50}, {1, 6, 50}, {2, 6, 50}}},
      {"one point at x 320 lands in column 0 of the next rows", 320, 10, 320, 10, 60,
       {{0, 12, 60}, {1, 12, 60}, {0, 13, 60}, {1, 13, 60}}},
      {"x 319 runs into column 0", 319, 10, 319, 10, 60,
       {{319, 11, 60}, {0, 12, 60}, {319, 12, 60}, {0, 13, 60}}},
  };
  for (const Case& c : cases) {
    Bytes page = filled_page(0), expected = filled_page(0);
    for (const Pixel& p : c.pixels) at(expected, p.x, p.y) = p.value;
    draw_thick_line_add(c.x1, c.y1, c.x2, c.y2, c.colour, page.data());
    EXPECT_EQ(page, expected) << c.what;
  }
}

TEST(ThickLineAdd, CrossingAStrokeTurns255AndAboveThePageIsCut) {
  // Up and to the right no block covers the next point, so the second point reads the
  // stroke at (11, 11): 10 + 250 is held at 255, and so stays the rest of the line.
  Bytes page = filled_page(0);
  at(page, 11, 11) = 250;
  draw_thick_line_add(10, 12, 12, 10, 10, page.data());
  EXPECT_EQ(at(page, 10, 12), 10);
  EXPECT_EQ(at(page, 11, 11), 255);
  EXPECT_EQ(at(page, 11, 12), 255);
  EXPECT_EQ(at(page, 12, 10), 255);
  EXPECT_EQ(at(page, 10, 13), 10);

  // Along the last row: 10, 20, 40, 80, 160, then 255; blocks reaching past the last
  // byte write only what lies on the page, and (320, 199) lies wholly past it.
  Bytes big(kScreenBytes + 800, 0);
  draw_thick_line_add(310, 199, 320, 199, 10, big.data());
  const uint8_t row[] = {10, 20, 40, 80, 160, 255, 255, 255, 255, 255};
  for (int32_t k = 0; k < 10; ++k) EXPECT_EQ(big[199 * 320 + 310 + k], row[k]) << k;
  EXPECT_EQ(Bytes(big.begin() + kScreenBytes, big.end()), Bytes(800, 0));
  draw_thick_line_add(5, 200, 300, 200, 10, big.data());
  EXPECT_EQ(Bytes(big.begin() + kScreenBytes, big.end()), Bytes(800, 0));
}

}  // namespace
