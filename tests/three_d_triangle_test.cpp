/*
 * Tests `fill_textured_triangle` on a 320×200 page with a 256×256 texture. Each filled pixel takes
 * the texel its u and v land on, with both wrapping at 256. The rows and columns owned by the
 * bottom and right edges are left out, so two triangles sharing an edge never draw a pixel twice.
 * The tests also check that the winding order does not matter, that flat triangles draw nothing,
 * and that clipping at the page borders keeps both the mapping and the memory inside the page.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "three_d/triangle.h"

namespace {

// Marks untouched pixels; `texel` never returns it, so every write is visible.
constexpr uint8_t kUntouched = 0xEE;

struct Corner {
  int32_t x, y, u, v;
};

class TriangleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int32_t v = 0; v < 256; ++v)
      for (int32_t u = 0; u < 256; ++u) texture[v * 256 + u] = texel(u, v);
    clear();
  }
  static uint8_t texel(int32_t u, int32_t v) {
    // The colour changes with both u and v, so a wrong row or column shows; the one value that
    // collides with the marker is moved to 1.
    const uint8_t t = static_cast<uint8_t>((u & 255) * 7 + (v & 255) * 13 + 1);
    return t == kUntouched ? 1 : t;
  }
  void clear() { page.assign(64000, kUntouched); }
  void draw(const Corner& a, const Corner& b, const Corner& c) {
    fill_textured_triangle(a.x, a.y, a.u, a.v, b.x, b.y, b.u, b.v, c.x, c.y, c.u, c.v, texture, page.data());
  }
  int32_t drawn() const { return static_cast<int32_t>(64000 - std::count(page.begin(), page.end(), kUntouched)); }

  uint8_t texture[65536];
  std::vector<uint8_t> page;
};

TEST_F(TriangleTest, SmallRightTriangleFillsFiftyFivePixelsWithTheirOwnTexels) {
  // With legs of 10, row y fills x = 0..9 - y for rows 0..9, giving 10 + 9 + … + 1 = 55. Row 10
  // and the hypotenuse's own pixels are not drawn.
  draw({0, 0, 0, 0}, {0, 10, 0, 10}, {10, 0, 10, 0});
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 320; ++x) {
      const bool inside = y <= 9 && x <= 9 - y;
      EXPECT_EQ(page[y * 320 + x], inside ? texel(x, y) : kUntouched) << x << "," << y;
    }
  EXPECT_EQ(drawn(), 55);
}

TEST_F(TriangleTest, ClockwiseCornersCoverTheSamePixelsSteppingFromSlotZero) {
  draw({0, 0, 0, 0}, {10, 0, 10, 0}, {0, 10, 0, 10});
  EXPECT_EQ(drawn(), 55);
  // Slot 0 holds the right edge here: each span starts with the right end's u = 10 - y.
  for (int32_t y = 0; y <= 9; ++y)
    for (int32_t x = 0; x <= 9 - y; ++x) EXPECT_EQ(page[y * 320 + x], texel(10 - y + x, y)) << x << "," << y;
}

TEST_F(TriangleTest, CornersOnOneRowDrawNothing) {
  // All three corners have y = 50, so the triangle has zero height.
  draw({5, 50, 0, 0}, {100, 50, 9, 9}, {200, 50, 3, 3});
  EXPECT_EQ(drawn(), 0);
}

TEST_F(TriangleTest, TexelFetchesWrapAtTheTextureEdges) {
  draw({0, 0, 5, -1}, {0, 10, 5, -1}, {10, 0, 5, -1});  // row -1 is row 255
  EXPECT_EQ(page[0], texel(5, 255));
  EXPECT_EQ(page[5 * 320 + 3], texel(5, 255));
  clear();
  // With u and v the same at every corner, each pixel reads that one texel.
  draw({0, 0, 300, 0}, {0, 10, 300, 0}, {10, 0, 300, 0});  // column 300 is column 44
  EXPECT_EQ(page[2 * 320 + 2], texel(44, 0));
}

TEST_F(TriangleTest, TrianglesSharingAnEdgeMeetWithoutOverlapOrGap) {
  // The second quad reaches past all four page borders, so its halves are clipped as well.
  const Corner quads[][4] = {
      {{30, 20, 0, 0}, {20, 95, 0, 90}, {80, 110, 90, 90}, {90, 35, 90, 0}},
      {{-40, -30, 0, 0}, {10, 230, 0, 255}, {340, 170, 255, 255}, {250, -10, 255, 0}},
      {{100, 100, 3, 3}, {101, 140, 3, 90}, {160, 141, 90, 90}, {161, 99, 90, 3}},
  };
  for (const auto& q : quads) {
    // Both halves of the quad, split along the diagonal 0-2, counter-clockwise.
    clear();
    draw(q[0], q[1], q[2]);
    const std::vector<uint8_t> first = page;
    clear();
    draw(q[0], q[2], q[3]);
    const std::vector<uint8_t> second = page;
    for (int32_t y = 0; y < 200; ++y) {
      // Tracks the leftmost, rightmost and count of pixels drawn by either half. A count equal to
      // the width of that span means there is no hole along the shared diagonal.
      int32_t left = 320, right = -1, count = 0;
      for (int32_t x = 0; x < 320; ++x) {
        const bool in_first = first[y * 320 + x] != kUntouched;
        const bool in_second = second[y * 320 + x] != kUntouched;
        EXPECT_FALSE(in_first && in_second) << "drawn twice at " << x << "," << y;
        if (in_first || in_second) {
          left = std::min(left, x);
          right = std::max(right, x);
          ++count;
        }
      }
      if (count > 0) {
        EXPECT_EQ(count, right - left + 1) << "gap in row " << y;
      }
    }
  }
}

TEST_F(TriangleTest, TrianglesOffThePageLeaveItUntouched) {
  const Corner triangles[][3] = {
      {{10, -50, 0, 0}, {10, -1, 0, 0}, {90, -50, 0, 0}},          // above
      {{10, -50, 0, 0}, {10, 0, 0, 0}, {90, -50, 0, 0}},           // bottom row 0 is not drawn
      {{10, 200, 0, 0}, {10, 260, 0, 0}, {90, 200, 0, 0}},         // below
      {{-90, 10, 0, 0}, {-90, 90, 0, 0}, {-1, 10, 0, 0}},          // left
      {{320, 10, 0, 0}, {320, 90, 0, 0}, {400, 10, 0, 0}},         // right
      {{-2000000000, -2000000000, 0, 0}, {-2000000000, -1, 0, 0}, {-1, -2000000000, 0, 0}},
  };
  for (const auto& t : triangles) {
    draw(t[0], t[1], t[2]);
    EXPECT_EQ(drawn(), 0) << t[0].x << "," << t[0].y;
  }
}

TEST_F(TriangleTest, HugeTrianglesStayInsideThePage) {
  draw({-2000000000, -2000000000, 0, 0}, {-2000000000, 2000000000, 0, 255},
       {2000000000, -2000000000, 255, 0});
  // Extreme corners and u, v values outside 0..255 must neither overflow into stray writes nor
  // leave the page.
  draw({INT32_MIN, INT32_MAX, -1, -1}, {INT32_MAX, INT32_MAX, 999, 0}, {0, INT32_MIN, 0, 999});
  draw({-15000, -5000, 0, 0}, {-15000, 15000, 0, 255}, {15000, -5000, 255, 0});
  // The third triangle's hypotenuse passes far beyond (319, 199), so it covers every pixel.
  EXPECT_EQ(drawn(), 64000);  // the last one covers the whole page
}

TEST_F(TriangleTest, ClippingAtTheLeftBorderKeepsTheMapping) {
  // Moving the corners 100 to the right puts the whole triangle on the page. The left-clipped
  // drawing must then match that shifted drawing column for column, which means clipping advances
  // u and v as if the spans had started off the page.
  const Corner a{-60, 10, 0, 0}, b{-20, 150, 30, 200}, c{120, 40, 250, 20};
  draw(a, b, c);
  const std::vector<uint8_t> clipped = page;
  clear();
  draw({a.x + 100, a.y, a.u, a.v}, {b.x + 100, b.y, b.u, b.v}, {c.x + 100, c.y, c.u, c.v});
  int32_t compared = 0;
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 220; ++x) {
      EXPECT_EQ(clipped[y * 320 + x], page[y * 320 + x + 100]) << x << "," << y;
      compared += clipped[y * 320 + x] != kUntouched;
    }
  // Guards against the comparison passing only because both pictures are empty.
  EXPECT_GT(compared, 1000);
}

}  // namespace
