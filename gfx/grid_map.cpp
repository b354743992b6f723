#include "gfx/grid_map.h"

#include "gfx/fixed_point.h"
#include "platform/screen_size.h"

namespace {

// One eighth of the way between two values, rounded toward zero; taken on the true
// difference, which 32 bits cannot always hold.
uint32_t eighth_step(int32_t from, int32_t to) {
  return static_cast<uint32_t>(static_cast<int32_t>((int64_t{to} - from) / 8));
}

// The interpolation of one grid over one cell: left edge, its step down, right edge and
// its step down.
struct CellEdges {
  uint32_t left, left_step, right, right_step;

  CellEdges(const int32_t* grid, int32_t j, int32_t k) {
    const int32_t* top = grid + j * kGridStride + k;
    const int32_t* below = top + kGridStride;
    left = static_cast<uint32_t>(top[0]);
    right = static_cast<uint32_t>(top[1]);
    left_step = eighth_step(top[0], below[0]);
    right_step = eighth_step(top[1], below[1]);
  }
  uint32_t pixel_step() const {
    return eighth_step(static_cast<int32_t>(left), static_cast<int32_t>(right));
  }
  void next_line() {
    left += left_step;
    right += right_step;
  }
};

// Walks all 40x25 cells; `shade(column, row)` gives the pixel from the two
// interpolated values.
template <typename Shade>
void draw_cells(const int32_t* column_grid, const int32_t* row_grid, uint8_t* page, Shade shade) {
  for (int32_t j = 0; j < kGridRows - 1; ++j) {
    for (int32_t k = 0; k < kGridColumns - 1; ++k) {
      CellEdges cu(column_grid, j, k);
      CellEdges cv(row_grid, j, k);
      uint8_t* line = page + (8 * j) * kScreenWidth + 8 * k;
      for (int32_t y = 0; y < 8; ++y, line += kScreenWidth) {
        uint32_t u = cu.left;
        uint32_t v = cv.left;
        const uint32_t du = cu.pixel_step();
        const uint32_t dv = cv.pixel_step();
        for (int32_t x = 0; x < 8; ++x, u += du, v += dv) line[x] = shade(fixed_whole(u), fixed_whole(v));
        cu.next_line();
        cv.next_line();
      }
    }
  }
}

// Wrapping sum of a whole coordinate and an offset, reduced to a texture index 0..255.
inline uint32_t wrap256(int32_t coordinate, int32_t offset) {
  return (static_cast<uint32_t>(coordinate) + static_cast<uint32_t>(offset)) & 255u;
}

}  // namespace

void draw_grid_mapped_texture(const int32_t* u_grid, const int32_t* v_grid, const uint8_t* texture,
                              uint8_t* page, int32_t column_offset, int32_t row_offset) {
  draw_cells(u_grid, v_grid, page, [=](int32_t u, int32_t v) {
    return texture[wrap256(v, row_offset) * 256 + wrap256(u, column_offset)];
  });
}

void draw_grid_mapped_texture_darkened(const int32_t* depth_grid, const int32_t* angle_grid,
                                       const uint8_t* texture, uint8_t* page, int32_t u_offset,
                                       int32_t v_offset) {
  draw_cells(depth_grid, angle_grid, page, [=](int32_t d, int32_t a) {
    const int32_t colour = texture[wrap256(a, v_offset) * 256 + wrap256(d, u_offset)] - d;
    return static_cast<uint8_t>(colour < 0 ? 0 : colour);
  });
}
