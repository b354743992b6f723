/*
 * Fills a texture-mapped triangle in two passes that share the file-scope edge tables.
 * scan_triangle_edge runs once per edge and writes slot 0 or slot 1 of each row it covers,
 * according to the edge's direction. fill_span then walks each row between the two slots, swapping
 * them when slot 0 lies to the right. Each row holds whatever the edges last wrote there, so only
 * rows inside the triangle's vertical range are filled.
 */
#include "three_d/triangle.h"

#include <algorithm>
#include <utility>

#include "three_d/wrap_math.h"

int32_t edge_x[200][2];
int32_t edge_u[200][2];
int32_t edge_v[200][2];

static constexpr int32_t kRows = 200;
static constexpr int32_t kColumns = 320;

// The value a 16.16 walk reaches after `steps` wrapping additions of `step`.
static int32_t advanced(int32_t start, int32_t step, int32_t steps) {
  return wrap_add(start, wrap_mul(step, steps));
}

void scan_triangle_edge(int32_t xs, int32_t ys, int32_t us, int32_t vs, int32_t xe, int32_t ye, int32_t ue,
                        int32_t ve) {
  int32_t slot = 0;
  if (ys > ye) {
    slot = 1;
    std::swap(xs, xe);
    std::swap(ys, ye);
    std::swap(us, ue);
    std::swap(vs, ve);
  }
  const int32_t dy = wrap_sub(ye, ys);
  // A horizontal edge covers no scanline and would divide by zero.
  if (dy == 0) return;
  // Per-row steps in 16.16. Example: x from 0 to 10 over 4 rows steps 163840 (2.5), giving 0, 2,
  // 5, 7 after >> 16.
  const int32_t step_x = div_trunc(wrap_mul(wrap_sub(xe, xs), 65536), dy);
  const int32_t step_u = div_trunc(wrap_mul(wrap_sub(ue, us), 65536), dy);
  const int32_t step_v = div_trunc(wrap_mul(wrap_sub(ve, vs), 65536), dy);
  // Scanlines above the page are stepped over in one go: same values as walking them.
  const int32_t first = std::max(ys, 0);
  const int32_t skipped = wrap_sub(first, ys);
  int32_t x = advanced(wrap_mul(xs, 65536), step_x, skipped);
  int32_t u = advanced(wrap_mul(us, 65536), step_u, skipped);
  int32_t v = advanced(wrap_mul(vs, 65536), step_v, skipped);
  // Rows from 200 on lie outside the tables and are not walked.
  const int32_t last = std::min(ye, kRows);
  for (int32_t y = first; y < last; ++y) {
    edge_x[y][slot] = x >> 16;
    edge_u[y][slot] = u >> 16;
    edge_v[y][slot] = v >> 16;
    x = wrap_add(x, step_x);
    u = wrap_add(u, step_u);
    v = wrap_add(v, step_v);
  }
}

static void fill_span(int32_t y, const uint8_t* texture, uint8_t* target) {
  int32_t xl = edge_x[y][0], xr = edge_x[y][1];
  // An empty span is skipped, since its width of 0 would be the divisor.
  if (xr == xl) return;
  const int32_t width = wrap_sub(xr, xl);
  // Per-pixel texture steps in 16.16, over the span's signed width.
  const int32_t du = div_trunc(wrap_mul(wrap_sub(edge_u[y][1], edge_u[y][0]), 65536), width);
  const int32_t dv = div_trunc(wrap_mul(wrap_sub(edge_v[y][1], edge_v[y][0]), 65536), width);
  int32_t u = wrap_mul(edge_u[y][0], 65536);
  int32_t v = wrap_mul(edge_v[y][0], 65536);
  if (xl > xr) {
    std::swap(xl, xr);
    edge_x[y][0] = xl;
    edge_x[y][1] = xr;
  }
  // Columns left of the page still advance u and v, so clipping keeps the mapping.
  const int32_t first = std::max(xl, 0);
  const int32_t skipped = wrap_sub(first, xl);
  u = advanced(u, du, skipped);
  v = advanced(v, dv, skipped);
  const int32_t last = std::min(xr, kColumns);
  // Rows are 320 bytes, so the target is a 320x200 page stored row after row.
  uint8_t* row = target + y * kColumns;
  for (int32_t x = first; x < last; ++x) {
    // The texture is 256 rows of 256 texels: v picks the row and u the column, each wrapped to
    // 0..255.
    row[x] = texture[((v >> 16) & 255) << 8 | ((u >> 16) & 255)];
    u = wrap_add(u, du);
    v = wrap_add(v, dv);
  }
}

void fill_textured_triangle(int32_t x_a, int32_t y_a, int32_t u_a, int32_t v_a, int32_t x_b, int32_t y_b,
                            int32_t u_b, int32_t v_b, int32_t x_c, int32_t y_c, int32_t u_c, int32_t v_c,
                            const uint8_t* texture, uint8_t* target) {
  scan_triangle_edge(x_a, y_a, u_a, v_a, x_b, y_b, u_b, v_b);
  scan_triangle_edge(x_b, y_b, u_b, v_b, x_c, y_c, u_c, v_c);
  scan_triangle_edge(x_c, y_c, u_c, v_c, x_a, y_a, u_a, v_a);
  const int32_t ymin = std::min({y_a, y_b, y_c}), ymax = std::max({y_a, y_b, y_c});
  const int32_t xmin = std::min({x_a, x_b, x_c}), xmax = std::max({x_a, x_b, x_c});
  // A triangle wholly off the page is rejected only after its edges were scanned, so no span is
  // drawn.
  if (ymax < 0 || xmax < 0 || ymin > kRows - 1 || xmin > kColumns - 1) return;
  // Rows ymin..ymax-1 match those the edges wrote, since each edge covers its top row but not its
  // bottom one.
  const int32_t last = std::min(ymax, kRows);
  for (int32_t y = std::max(ymin, 0); y < last; ++y) fill_span(y, texture, target);
}
