#pragma once
// Filling the coordinate grids of draw_grid_mapped_texture point by point. What a grid
// needs of a point that never changes (its distance from the screen centre, its angle,
// their sines) is worked out once into a table of terms; each frame then fills the
// grids from the terms.
#include <array>
#include <cmath>
#include <cstdint>

#include "gfx/fixed_point.h"
#include "gfx/grid_map.h"

// A grid point's column and row, 16.16.
struct GridPoint {
  int32_t u, v;
};

// Grid point (k, j) at j * kGridColumns + k.
template <class Terms>
using GridTerms = std::array<Terms, kGridRows * kGridColumns>;

// terms(dx, dy, r) for the grid point at pixel (160 + dx, 100 + dy), r being its
// distance from the centre.
template <class Terms, class PointTerms>
GridTerms<Terms> grid_terms(PointTerms terms) {
  GridTerms<Terms> all;
  for (int32_t j = 0; j < kGridRows; ++j) {
    for (int32_t k = 0; k < kGridColumns; ++k) {
      const int32_t dx = 8 * k - 160, dy = 8 * j - 100;
      all[j * kGridColumns + k] = terms(dx, dy, std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    }
  }
  return all;
}

// point(terms) gives each grid point from its terms.
template <class Terms, class Point>
void fill_grid_from_terms(int32_t* u_grid, int32_t* v_grid, const GridTerms<Terms>& terms, Point point) {
  for (int32_t j = 0; j < kGridRows; ++j) {
    for (int32_t k = 0; k < kGridColumns; ++k) {
      const GridPoint p = point(terms[j * kGridColumns + k]);
      u_grid[j * kGridStride + k] = p.u;
      v_grid[j * kGridStride + k] = p.v;
    }
  }
}

// The angle of (dx, dy) about the centre in 256ths of a turn, -64..64 from the
// arctangent, plus 127 on the right half (dx >= 0), so that the halves meet with a step
// of one row on the vertical through the centre; `zero_dx` stands in for dx = 0.
inline double polar_angle_rows(int32_t dx, int32_t dy, double zero_dx) {
  const double x = dx == 0 ? zero_dx : dx;
  return std::atan(dy / x) * 256.0 / 6.283185307179586 + (dx >= 0 ? 127 : 0);
}

// 16.16 of a value, truncated toward zero.
inline int32_t to_fixed(double value) { return trunc_to_int32(value * 65536.0); }
