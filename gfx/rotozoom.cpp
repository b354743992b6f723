#include "gfx/rotozoom.h"

#include <algorithm>
#include <cmath>

#include "gfx/fixed_point.h"
#include "machine/screen_size.h"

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

int64_t floor_div(int64_t a, int64_t b) { return a >= 0 ? a / b : -((b - 1 - a) / b); }  // b > 0

// The columns x of 0..319 where lo <= start + x * step < hi, as [first, end); empty when
// first >= end. Needs the walk not to wrap along the row.
struct Span {
  int64_t first, end;
};
Span columns_within(int64_t start, int64_t step, int64_t lo, int64_t hi) {
  Span span{0, kScreenWidth};
  if (step > 0) {
    span = {-floor_div(start - lo, step), -floor_div(start - hi, step)};
  } else if (step < 0) {
    span = {floor_div(start - hi, -step) + 1, floor_div(start - lo, -step) + 1};
  } else if (start < lo || start >= hi) {
    span.end = 0;
  }
  return {std::max<int64_t>(span.first, 0), std::min<int64_t>(span.end, kScreenWidth)};
}

// Whether start + x * step stays a 32-bit value for every column, so that the wrapping
// 16.16 sum is the plain one.
bool stays_in_32_bits(int64_t start, int64_t step) {
  const int64_t last = start + step * (kScreenWidth - 1);
  return last >= INT32_MIN && last <= INT32_MAX;
}

}  // namespace

void rotozoom_screen_keyed(float zoom, float angle, const uint8_t* source, uint8_t* destination,
                           int32_t key) {
  RotozoomWalk w = set_up_walk(zoom, angle, 160, 100, 160, 100);
  const int64_t u_step = static_cast<int32_t>(w.c);
  const int64_t v_step = -int64_t{static_cast<int32_t>(w.s)};
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    uint8_t* row = destination + y * kScreenWidth;
    const int64_t u_start = static_cast<int32_t>(w.u_start);
    const int64_t v_start = static_cast<int32_t>(w.v_start);
    // Source columns 1..319 and rows 1..199 are 16.16 values in [1 << 16, 320 << 16) and
    // [1 << 16, 200 << 16): along a row that does not wrap, one span of x for each.
    if (stays_in_32_bits(u_start, u_step) && stays_in_32_bits(v_start, v_step)) {
      const Span across = columns_within(u_start, u_step, int64_t{1} << 16, int64_t{320} << 16);
      const Span down = columns_within(v_start, v_step, int64_t{1} << 16, int64_t{200} << 16);
      const int64_t first = std::max(across.first, down.first);
      const int64_t end = std::min(across.end, down.end);
      uint32_t u = w.u_start + static_cast<uint32_t>(first) * w.c;
      uint32_t v = w.v_start - static_cast<uint32_t>(first) * w.s;
      if (key < 0 || key > 255) {  // no texel matches the key
        for (int64_t x = first; x < end; ++x, u += w.c, v -= w.s) {
          row[x] = source[fixed_whole(v) * kScreenWidth + fixed_whole(u)];
        }
      } else {
        for (int64_t x = first; x < end; ++x, u += w.c, v -= w.s) {
          const uint8_t texel = source[fixed_whole(v) * kScreenWidth + fixed_whole(u)];
          const uint8_t old = row[x];
          row[x] = texel != key ? texel : old;
        }
      }
    } else {  // the sums wrap along the row: each pixel tests its own position
      uint32_t u = w.u_start;
      uint32_t v = w.v_start;
      for (int32_t x = 0; x < kScreenWidth; ++x, u += w.c, v -= w.s) {
        const int32_t su = fixed_whole(u);
        const int32_t sv = fixed_whole(v);
        if (su < 1 || su > 319 || sv < 1 || sv > 199) continue;
        const uint8_t texel = source[sv * kScreenWidth + su];
        if (texel != key) row[x] = texel;
      }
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
