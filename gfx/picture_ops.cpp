#include "gfx/picture_ops.h"

#include "platform/display.h"

void average_with_picture(uint8_t* page, const uint8_t* picture) {
  for (int32_t i = 0; i < kScreenBytes; ++i) page[i] = static_cast<uint8_t>((page[i] + picture[i]) >> 1);
}

void morph_picture_step(uint8_t* picture, const uint8_t* goal) {
  for (int32_t i = 0; i < kScreenBytes; ++i) {
    uint8_t p = picture[i];
    if (goal[i] < p) --p;
    if (p < goal[i]) ++p;
    picture[i] = p;
  }
}

void select_colour_bank(const uint8_t* source, uint8_t* destination, const uint8_t* mask) {
  for (int32_t i = 0; i < kScreenBytes; ++i) {
    const uint8_t s = source[i];
    if (s == 0) continue;
    switch (mask[i]) {
      case 40: destination[i] = s; break;
      case 96: destination[i] = static_cast<uint8_t>(s + 64); break;
      case 160: destination[i] = static_cast<uint8_t>(s + 128); break;
      case 224: destination[i] = static_cast<uint8_t>(s + 192); break;
      default: break;
    }
  }
}
