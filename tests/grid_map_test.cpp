// Grid-mapped texturing: cell interpolation with truncating eighths, wrap-around, and
// the darkened tunnel variant.
#include "gfx/grid_map.h"

#include <gtest/gtest.h>

#include "tests/gfx_test_pages.h"

namespace {

using Grid = std::vector<int32_t>;

int32_t& point(Grid& grid, int32_t column, int32_t row) { return grid[row * kGridStride + column]; }

// Grid point (k, j) holds (8k, 8j) in 16.16: every pixel maps to itself.
void identity_grids(Grid& u, Grid& v) {
  u.assign(kGridInts, 0);
  v.assign(kGridInts, 0);
  for (int32_t j = 0; j < kGridRows; ++j) {
    for (int32_t k = 0; k < kGridColumns; ++k) {
      point(u, k, j) = 8 * k * 65536;
      point(v, k, j) = 8 * j * 65536;
    }
  }
}

// The walk as first written: cell by cell, each line stepped pixel by pixel from its own
// two edges, every step an eighth of the true difference truncated toward zero.
uint32_t reference_eighth(int32_t from, int32_t to) {
  return static_cast<uint32_t>(static_cast<int32_t>((int64_t{to} - from) / 8));
}

template <typename Shade>
Bytes reference_walk(const Grid& cu, const Grid& cv, Shade shade) {
  Bytes page = filled_page(0xEE);
  for (int32_t j = 0; j < kGridRows - 1; ++j) {
    for (int32_t k = 0; k < kGridColumns - 1; ++k) {
      const int32_t t = j * kGridStride + k, b = t + kGridStride;
      uint32_t ul = cu[t], ur = cu[t + 1], vl = cv[t], vr = cv[t + 1];
      for (int32_t y = 0; y < 8; ++y) {
        const uint32_t du = reference_eighth(ul, ur), dv = reference_eighth(vl, vr);
        uint32_t u = ul, v = vl;
        for (int32_t x = 0; x < 8; ++x, u += du, v += dv)
          at(page, 8 * k + x, 8 * j + y) = shade(static_cast<int32_t>(u) >> 16, static_cast<int32_t>(v) >> 16);
        ul += reference_eighth(cu[t], cu[b]);
        ur += reference_eighth(cu[t + 1], cu[b + 1]);
        vl += reference_eighth(cv[t], cv[b]);
        vr += reference_eighth(cv[t + 1], cv[b + 1]);
      }
    }
  }
  return page;
}

// Random grids: small smooth values, whole 32-bit noise, and the extremes side by side.
Grid random_grid(uint32_t seed, int32_t kind) {
  Grid grid(kGridInts, 0);
  uint32_t state = seed;
  for (int32_t i = 0; i < kGridInts; ++i) {
    state = state * 1664525u + 1013904223u;
    if (kind == 0) grid[i] = static_cast<int32_t>(state >> 8) - (1 << 23);
    if (kind == 1) grid[i] = static_cast<int32_t>(state);
    if (kind == 2) grid[i] = (state >> 31) ? INT32_MIN : INT32_MAX - static_cast<int32_t>(state >> 28);
  }
  return grid;
}

TEST(GridMap, LineWalkMatchesTheCellWalk) {
  const Bytes texture = pattern_bytes(65536, 21);
  for (int32_t kind = 0; kind < 3; ++kind) {
    const Grid u = random_grid(100 + kind, kind), v = random_grid(200 + kind, kind);
    const int32_t column_offset = 37 - 300 * kind, row_offset = -5 + 1000 * kind;
    Bytes page = filled_page(0xEE);
    draw_grid_mapped_texture(u.data(), v.data(), texture.data(), page.data(), column_offset, row_offset);
    EXPECT_EQ(page, reference_walk(u, v, [&](int32_t cu, int32_t cv) {
                return texture[((cv + row_offset) & 255) * 256 + ((cu + column_offset) & 255)];
              })) << "plain, grids of kind " << kind;
    draw_grid_mapped_texture_darkened(u.data(), v.data(), texture.data(), page.data(), column_offset, row_offset);
    EXPECT_EQ(page, reference_walk(u, v, [&](int32_t d, int32_t a) {
                const int32_t colour = texture[((a + row_offset) & 255) * 256 + ((d + column_offset) & 255)] - d;
                return static_cast<uint8_t>(colour < 0 ? 0 : colour);
              })) << "darkened, grids of kind " << kind;
  }
}

TEST(GridMap, IdentityGridCopiesTheTextureTiled) {
  Grid u, v;
  identity_grids(u, v);
  const Bytes texture = pattern_bytes(65536, 11);
  Bytes page = filled_page(0xEE);
  draw_grid_mapped_texture(u.data(), v.data(), texture.data(), page.data(), 0, 0);
  for (int32_t y = 0; y < kScreenHeight; ++y)
    for (int32_t x = 0; x < kScreenWidth; ++x)
      ASSERT_EQ(at(page, x, y), texture[(y & 255) * 256 + (x & 255)]) << x << "," << y;

  // Offsets shift the lookup: column + 3, row - 1 (wrapping to 255 on row 0).
  draw_grid_mapped_texture(u.data(), v.data(), texture.data(), page.data(), 3, -1);
  for (int32_t y = 0; y < kScreenHeight; ++y)
    for (int32_t x = 0; x < kScreenWidth; ++x)
      ASSERT_EQ(at(page, x, y), texture[((y - 1) & 255) * 256 + ((x + 3) & 255)]) << x << "," << y;
}

TEST(GridMap, NegativeCoordinatesWrap) {
  Grid u(kGridInts, -65536), v(kGridInts, 0);  // column -1 everywhere
  Bytes texture(65536, 0);
  texture[255] = 42;
  Bytes page = filled_page(0xEE);
  draw_grid_mapped_texture(u.data(), v.data(), texture.data(), page.data(), 0, 0);
  EXPECT_EQ(page, filled_page(42));
}

TEST(GridMap, EighthsAreTruncatedTowardZero) {
  // Grid 0 but for raw -1 at points (1, 0) and (0, 1). Steps of -1/8 are 0, not -1, so:
  // cell (0, 0) runs from 0 to -1 and stays at column 0; cells (1, 0) and (0, 1) start
  // at -1 and step by trunc(1/8) = 0, so they read column 255 (floor of -1/65536)
  // throughout; the rest reads column 0.
  Grid u(kGridInts, 0), v(kGridInts, 0);
  point(u, 1, 0) = -1;
  point(u, 0, 1) = -1;
  Bytes texture(65536, 10);
  texture[255] = 20;
  Bytes page = filled_page(0xEE);
  draw_grid_mapped_texture(u.data(), v.data(), texture.data(), page.data(), 0, 0);
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      const bool edge_cell = (x / 8 == 1 && y / 8 == 0) || (x / 8 == 0 && y / 8 == 1);
      ASSERT_EQ(at(page, x, y), edge_cell ? 20 : 10) << x << "," << y;
    }
  }
}

TEST(GridMap, InterpolatesInsideACell) {
  // One cell with u from 0 at the left to 8 texels at the right on its top line and to
  // 16 on its bottom corner: the right edge steps by 1 texel per line, the line by
  // (right - left) / 8.
  Grid u(kGridInts, 0), v(kGridInts, 0);
  point(u, 1, 0) = 8 * 65536;
  point(u, 1, 1) = 16 * 65536;
  point(v, 0, 1) = 8 * 65536;
  point(v, 1, 1) = 8 * 65536;
  Bytes texture(65536);
  for (int32_t i = 0; i < 65536; ++i) texture[i] = static_cast<uint8_t>((i >> 8) * 16 + (i & 15));
  Bytes page = filled_page(0xEE);
  draw_grid_mapped_texture(u.data(), v.data(), texture.data(), page.data(), 0, 0);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      const int32_t column = (x * (8 + y)) / 8;  // the line step is (8 + y) / 8 texels
      ASSERT_EQ(at(page, x, y), y * 16 + column) << x << "," << y;
    }
  }
}

TEST(GridMapDarkened, TexelMinusDepthHeldAtZero) {
  struct Case {
    int32_t depth, angle, u_offset, v_offset;
    int32_t column, row;  // where the texel is read
    uint8_t texel, expected;
  };
  const Case cases[] = {
      {5 << 16, 7 << 16, 0, 0, 5, 7, 12, 7},
      {5 << 16, 7 << 16, 0, 0, 5, 7, 3, 0},        // held at 0
      {5 << 16, 7 << 16, 250, 1, 255, 8, 100, 95},  // u_offset moves the column, v_offset the row
      {-2 << 16, 0, 0, 0, 254, 0, 255, 1},          // 255 + 2: the low byte
      {(5 << 16) + 0xFFFF, -1, 0, 0, 5, 255, 9, 4},
  };
  for (const Case& c : cases) {
    Grid depth(kGridInts, c.depth), angle(kGridInts, c.angle);
    Bytes texture(65536, 0);
    texture[c.row * 256 + c.column] = c.texel;
    Bytes page = filled_page(0xEE);
    draw_grid_mapped_texture_darkened(depth.data(), angle.data(), texture.data(), page.data(), c.u_offset,
                                      c.v_offset);
    EXPECT_EQ(page, filled_page(c.expected)) << c.depth << " " << c.angle;
  }
}

TEST(GridMapDarkened, IdentityGridDarkensByTheColumn) {
  Grid depth, angle;
  identity_grids(depth, angle);
  const Bytes texture = pattern_bytes(65536, 12);
  Bytes page = filled_page(0xEE);
  draw_grid_mapped_texture_darkened(depth.data(), angle.data(), texture.data(), page.data(), 0, 0);
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      const int32_t colour = texture[(y & 255) * 256 + (x & 255)] - x;
      ASSERT_EQ(at(page, x, y), colour < 0 ? 0 : colour) << x << "," << y;
    }
  }
}

TEST(GridMapDarkened, ExtremeGridValuesStayInTheTexture) {
  // The tunnel's centre gives -2^31 next to large positive values; differences past
  // 32 bits are taken whole. Here the edge from INT32_MIN to INT32_MAX steps by
  // trunc((2^32 - 1) / 8) = 536870911 per line.
  Grid depth(kGridInts, INT32_MIN), angle(kGridInts, 0);
  for (int32_t k = 0; k < kGridColumns; ++k) point(depth, k, 1) = INT32_MAX;
  Bytes texture(65536);
  for (int32_t i = 0; i < 65536; ++i) texture[i] = static_cast<uint8_t>(i);
  Bytes page = filled_page(0xEE);
  draw_grid_mapped_texture_darkened(depth.data(), angle.data(), texture.data(), page.data(), 0, 0);
  for (int32_t y = 0; y < 8; ++y) {
    const int32_t d = static_cast<int32_t>(static_cast<uint32_t>(INT32_MIN) + y * 536870911u) >> 16;
    const int32_t colour = (d & 255) - d;
    ASSERT_EQ(at(page, 3, y), static_cast<uint8_t>(colour < 0 ? 0 : colour)) << y;
  }
}

}  // namespace
