#include "gfx/rotozoom.h"

#include <algorithm>
#include <cmath>

#include "gfx/fixed_point.h"
#include "platform/screen_size.h"

namespace {

// The per-pixel steps and the start of the walk at the area's first pixel. All 16.16
// sums wrap at 32 bits.
struct RotozoomWalk {
  uint32_t c, s, u_start, v_start;
};

RotozoomWalk set_up_walk(float zoom, float angle, int32_t centre_u, int32_t centre_v,
                         int32_t mult_u, int32_t mult_v) {
  const double scale = 65536.0 * static_cast<double>(zoom);
  const double turn = -static_cast<double>(angle);
  const uint32_t c = static_cast<uint32_t>(trunc_to_int32(scale * std::cos(turn)));
  const uint32_t s = static_cast<uint32_t>(trunc_to_int32(scale * std::sin(turn)));
  const uint32_t u = static_cast<uint32_t>(centre_u) * 65536u - (c + s) * static_cast<uint32_t>(mult_u);
  const uint32_t v = static_cast<uint32_t>(centre_v) * 65536u - (c - s) * static_cast<uint32_t>(mult_v);
  return {c, s, u, v};
}

}  // namespace

void rotozoom_screen_keyed(float zoom, float angle, const uint8_t* source, uint8_t* destination,
                           int32_t key) {
  RotozoomWalk w = set_up_walk(zoom, angle, 160, 100, 160, 100);
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    uint32_t u = w.u_start;
    uint32_t v = w.v_start;
    uint8_t* row = destination + y * kScreenWidth;
    for (int32_t x = 0; x < kScreenWidth; ++x, u += w.c, v -= w.s) {
      const int32_t su = fixed_whole(u);
      const int32_t sv = fixed_whole(v);
      if (su < 1 || su > 319 || sv < 1 || sv > 199) continue;
      const uint8_t texel = source[sv * kScreenWidth + su];
      if (texel != key) row[x] = texel;
    }
    w.u_start += w.s;
    w.v_start += w.c;
  }
}

void rotozoom_texture_rect(float zoom, float angle, uint8_t* page, const uint8_t* texture,
                           int32_t first_row, int32_t end_row, int32_t first_column,
                           int32_t end_column) {
  const RotozoomWalk w = set_up_walk(zoom, angle, 128, 128, 128, 128);
  const int32_t top = std::max(first_row, 0);
  const int32_t bottom = std::min(end_row, kScreenHeight);
  const int32_t left = std::max(first_column, 0);
  const int32_t right = std::min(end_column, kScreenWidth);
  if (top >= bottom || left >= right) return;
  // Clipped rows and columns still count in the walk, so the picture does not shift.
  const uint32_t skipped_rows = static_cast<uint32_t>(int64_t{top} - first_row);
  const uint32_t skipped_columns = static_cast<uint32_t>(int64_t{left} - first_column);
  uint32_t u_row = w.u_start + skipped_rows * w.s + skipped_columns * w.c;
  uint32_t v_row = w.v_start + skipped_rows * w.c - skipped_columns * w.s;
  for (int32_t y = top; y < bottom; ++y, u_row += w.s, v_row += w.c) {
    uint32_t u = u_row;
    uint32_t v = v_row;
    uint8_t* row = page + y * kScreenWidth;
    for (int32_t x = left; x < right; ++x, u += w.c, v -= w.s) {
      const uint8_t texel = texture[(fixed_whole(v) & 255) * 256 + (fixed_whole(u) & 255)];
      if (texel != 0) row[x] = texel;
    }
  }
}
