#include "gfx/bump_light.h"

#include <algorithm>

#include "machine/screen_size.h"

namespace {

inline int64_t distance_255(int64_t value) { return std::min<int64_t>(value < 0 ? -value : value, 255); }

}  // namespace

void bump_light_table_masked(const uint8_t* height, uint8_t* destination, int32_t light_x,
                             int32_t light_y, const uint8_t* light_table) {
  for (int32_t r = 1; r < kScreenHeight - 1; ++r) {
    const int64_t light_dy = int64_t{light_y} - (r - 1);
    // Columns 0 and 319 take their outer neighbour from the rows above and below, as
    // the bytes lie in memory.
    for (int32_t c = 0, p = r * kScreenWidth; c < kScreenWidth; ++c, ++p) {
      if (height[p] == 0) continue;
      const int64_t dx = distance_255(height[p - 1] - height[p + 1] + int64_t{light_x} - c);
      const int64_t dy = distance_255(height[p + kScreenWidth] - height[p - kScreenWidth] + light_dy);
      destination[p] = light_table[dx + 256 * dy];
    }
  }
}
