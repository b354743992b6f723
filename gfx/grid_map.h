#pragma once
// Whole-page texturing from a coarse grid: 41x26 grid points, one per 8x8-pixel cell
// corner, interpolated in 16.16 over each cell. Grid point (column k, row j) belongs to
// pixel (8k, 8j) and is element j*kGridStride + k of a grid.
#include <cstdint>

constexpr int32_t kGridStride = 64;
constexpr int32_t kGridRows = 26;
constexpr int32_t kGridColumns = 41;
constexpr int32_t kGridInts = kGridStride * kGridRows;

// Every page pixel = texture[((v >> 16) + row_offset) & 255][((u >> 16) + column_offset) & 255].
void draw_grid_mapped_texture(const int32_t* u_grid, const int32_t* v_grid, const uint8_t* texture,
                              uint8_t* page, int32_t column_offset, int32_t row_offset);

// The tunnel variant: d = depth >> 16 picks the texture column, a = angle >> 16 the row,
// and the texel is darkened by d (held at 0; the low byte of the result is written).
void draw_grid_mapped_texture_darkened(const int32_t* depth_grid, const int32_t* angle_grid,
                                       const uint8_t* texture, uint8_t* page, int32_t u_offset,
                                       int32_t v_offset);
