/*
 * Fits the largest centred 4:3 rectangle into the area, then takes the smallest whole-number
 * scales of the source that reach at least that size.
 */
#include "output/vga_fit.h"

#include <algorithm>

VgaFit fit_vga_picture(int32_t area_width, int32_t area_height, int32_t source_width, int32_t source_height) {
  VgaFit f{0, 0, area_width, area_height, 1, 1};
  // The area's shape is compared with 4:3 by cross-multiplying in 64 bits. Example: for 1920x1080,
  // 5760 > 4320, so the width is 1440 and x is 240.
  if (static_cast<int64_t>(area_width) * 3 > static_cast<int64_t>(area_height) * 4) {
    f.width = area_height * 4 / 3;
    f.x = (area_width - f.width) / 2;
  } else {
    f.height = area_width * 3 / 4;
    f.y = (area_height - f.height) / 2;
  }
  // This is a rounded-up division: 1440 wide gives scale_x 5, and 1080 high gives scale_y 6.
  f.scale_x = std::max(1, (f.width + source_width - 1) / source_width);
  f.scale_y = std::max(1, (f.height + source_height - 1) / source_height);
  return f;
}
