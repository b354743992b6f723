#include "gfx/picture_ops.h"

#include "machine/screen_size.h"

void average_with_picture(uint8_t* page, const uint8_t* picture) {
  for (int32_t i = 0; i < kScreenBytes; ++i) page[i] = static_cast<uint8_t>((page[i] + picture[i]) >> 1);
}

void morph_picture_step(uint8_t* picture, const uint8_t* goal) {
  for (int32_t i = 0; i < kScreenBytes; ++i) {
    const uint8_t p = picture[i];
    const uint8_t g = goal[i];
    picture[i] = static_cast<uint8_t>(p + (p < g) - (g < p));
  }
}

void select_colour_bank(const uint8_t* source, uint8_t* destination, const uint8_t* mask) {
  // Four comparisons rather than a table look-up, and a store whether lit or not: the
  // mask changes too often for a branch, and this way the loop vectorises.
  for (int32_t i = 0; i < kScreenBytes; ++i) {
    const uint8_t s = source[i];
    const uint8_t m = mask[i];
    const uint8_t d = destination[i];
    const bool selects = (m == 40) | (m == 96) | (m == 160) | (m == 224);
    // The top two bits of these four are their banks' first colours: 0, 64, 128, 192.
    const uint8_t banked = static_cast<uint8_t>(s + (m & 0xC0));
    destination[i] = ((s != 0) & selects) ? banked : d;
  }
}
