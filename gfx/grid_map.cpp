#include "gfx/grid_map.h"

#include "gfx/fixed_point.h"
#include "machine/screen_size.h"

namespace {

constexpr int32_t kCells = kGridColumns - 1;

// One eighth of the way between two values, rounded toward zero. The true difference
// can need 33 bits, so its size is taken unsigned and its sign from the comparison.
inline uint32_t eighth_step(uint32_t from, uint32_t to) {
  const bool rising = static_cast<int32_t>(to) >= static_cast<int32_t>(from);
  const uint32_t eighth = (rising ? to - from : from - to) >> 3;
  return rising ? eighth : 0u - eighth;
}

// One grid interpolated down a row of cells: the value on the current line at every
// grid column, and its step to the next line. Neighbouring cells share the column
// between them, so each is walked once.
struct GridLine {
  uint32_t at[kGridColumns];
  uint32_t down[kGridColumns];

  GridLine(const int32_t* grid, int32_t j) {
    const int32_t* top = grid + j * kGridStride;
    for (int32_t k = 0; k < kGridColumns; ++k) {
      at[k] = static_cast<uint32_t>(top[k]);
      down[k] = eighth_step(at[k], static_cast<uint32_t>(top[k + kGridStride]));
    }
  }
  void next_line() {
    for (int32_t k = 0; k < kGridColumns; ++k) at[k] += down[k];
  }
};

// One line across the 40 cells, pixel by pixel: the values of pixel x of every cell,
// each cell stepping from its left edge by an eighth of the way to its right edge.
// Walked this way round, each step runs over whole rows of 40 cells.
struct LineWalk {
  uint32_t u[kCells], u_step[kCells];
  uint32_t v[kCells], v_step[kCells];

  LineWalk(const GridLine& columns, const GridLine& rows) {
    for (int32_t k = 0; k < kCells; ++k) {
      u[k] = columns.at[k];
      u_step[k] = eighth_step(columns.at[k], columns.at[k + 1]);
      v[k] = rows.at[k];
      v_step[k] = eighth_step(rows.at[k], rows.at[k + 1]);
    }
  }
  void next_pixel() {
    for (int32_t k = 0; k < kCells; ++k) {
      u[k] += u_step[k];
      v[k] += v_step[k];
    }
  }
};

// Texture indices of a line, pixel x of cell k at [x][k]; read back cell by cell.
using LineIndices = uint32_t[8][kCells];

// Walks the 200 lines of the 40x25 cells; for each, `shade_line(walk, line)` is called
// with the walk at pixel 0 of every cell.
template <typename ShadeLine>
void draw_lines(const int32_t* column_grid, const int32_t* row_grid, uint8_t* page, ShadeLine shade_line) {
  for (int32_t j = 0; j < kGridRows - 1; ++j) {
    GridLine columns(column_grid, j);
    GridLine rows(row_grid, j);
    for (int32_t y = 0; y < 8; ++y) {
      LineWalk walk(columns, rows);
      shade_line(walk, page + (8 * j + y) * kScreenWidth);
      columns.next_line();
      rows.next_line();
    }
  }
}

// Row (whole v + row_offset) & 255, column (whole u + column_offset) & 255. An offset
// added to the whole part is added above the 16 fraction bits (the shifts), and only
// the low 8 bits of the sum count, so the sign of the whole part needs no care.
inline uint32_t texture_index(uint32_t u, uint32_t v, uint32_t column_shift, uint32_t row_shift) {
  return (((v + row_shift) >> 8) & 0xFF00u) | (((u + column_shift) >> 16) & 0xFFu);
}

}  // namespace

void draw_grid_mapped_texture(const int32_t* u_grid, const int32_t* v_grid, const uint8_t* texture,
                              uint8_t* page, int32_t column_offset, int32_t row_offset) {
  const uint32_t column_shift = static_cast<uint32_t>(column_offset) << 16;
  const uint32_t row_shift = static_cast<uint32_t>(row_offset) << 16;
  draw_lines(u_grid, v_grid, page, [=](LineWalk& walk, uint8_t* line) {
    alignas(16) LineIndices index;
    for (int32_t x = 0; x < 8; ++x, walk.next_pixel())
      for (int32_t k = 0; k < kCells; ++k) index[x][k] = texture_index(walk.u[k], walk.v[k], column_shift, row_shift);
    for (int32_t k = 0; k < kCells; ++k)
      for (int32_t x = 0; x < 8; ++x) line[8 * k + x] = texture[index[x][k]];
  });
}

void draw_grid_mapped_texture_darkened(const int32_t* depth_grid, const int32_t* angle_grid,
                                       const uint8_t* texture, uint8_t* page, int32_t u_offset,
                                       int32_t v_offset) {
  const uint32_t column_shift = static_cast<uint32_t>(u_offset) << 16;
  const uint32_t row_shift = static_cast<uint32_t>(v_offset) << 16;
  draw_lines(depth_grid, angle_grid, page, [=](LineWalk& walk, uint8_t* line) {
    alignas(16) LineIndices index;
    alignas(16) int32_t depth[8][kCells];
    for (int32_t x = 0; x < 8; ++x, walk.next_pixel()) {
      for (int32_t k = 0; k < kCells; ++k) {
        index[x][k] = texture_index(walk.u[k], walk.v[k], column_shift, row_shift);
        depth[x][k] = fixed_whole(walk.u[k]);
      }
    }
    for (int32_t k = 0; k < kCells; ++k) {
      for (int32_t x = 0; x < 8; ++x) {
        const int32_t colour = texture[index[x][k]] - depth[x][k];
        line[8 * k + x] = static_cast<uint8_t>(colour < 0 ? 0 : colour);
      }
    }
  });
}
