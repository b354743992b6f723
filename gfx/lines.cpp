/*
 * Draws lines by walking every integer point from one end to the other and handing each point to a
 * plot rule. The walk swaps the ends so it always runs up the major axis, so the points come in
 * that order whichever end is passed first. draw_line_clipped writes one colour at each point on
 * the page, while draw_thick_line_add carries a running colour from point to point.
 */
#include "gfx/lines.h"

#include <algorithm>
#include <utility>

#include "machine/screen_size.h"

namespace {

template <typename Plot>
void walk_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, Plot plot) {
  // The ends are widened to 64 bits first, so the difference of two 32-bit ends, up to 2^32 - 1,
  // cannot overflow.
  const int64_t dx = x2 > x1 ? x2 - x1 : x1 - x2;
  const int64_t dy = y2 > y1 ? y2 - y1 : y1 - y2;
  const bool x_major = dx >= dy;
  int64_t major1 = x_major ? x1 : y1, minor1 = x_major ? y1 : x1;
  int64_t major2 = x_major ? x2 : y2, minor2 = x_major ? y2 : x2;
  if (major1 > major2) {
    std::swap(major1, major2);
    std::swap(minor1, minor2);
  }
  const int64_t minor_step = minor2 >= minor1 ? 1 : -1;
  const int64_t major_length = x_major ? dx : dy;
  const int64_t minor_length = x_major ? dy : dx;
  int64_t error = 0;
  int64_t minor = minor1;
  for (int64_t major = major1; major <= major2; ++major) {
    // From (0,0) to (4,2), error gains 2 after each point and is tested against 4, giving (0,0),
    // (1,0), (2,1), (3,1), (4,2).
    if (error >= major_length) {
      error -= major_length;
      minor += minor_step;
    }
    if (x_major) {
      plot(major, minor);
    } else {
      plot(minor, major);
    }
    error += minor_length;
  }
}

}  // namespace

void draw_line_clipped(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, uint8_t* page) {
  const uint8_t value = static_cast<uint8_t>(colour);
  walk_line(x1, y1, x2, y2, [=](int64_t x, int64_t y) {
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) page[y * kScreenWidth + x] = value;
  });
}

void draw_thick_line_add(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, uint8_t* page) {
  // Captured by reference, so each point adds its page pixel onto the colour left by the point
  // before it in walk order.
  int64_t running = colour;
  walk_line(x1, y1, x2, y2, [&](int64_t x, int64_t y) {
    if (x <= 0 || x > kScreenWidth || y <= 0 || y > kScreenHeight) return;
    const int64_t o = y * kScreenWidth + x;
    if (o >= kScreenBytes) return;  // the whole block lies past the page
    running = std::min<int64_t>(running + page[o], 255);
    const uint8_t value = static_cast<uint8_t>(running);
    for (const int64_t at : {o, o + 1, o + kScreenWidth, o + kScreenWidth + 1}) {
      if (at < kScreenBytes) page[at] = value;
    }
  });
}
