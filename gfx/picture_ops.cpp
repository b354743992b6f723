#include "gfx/picture_ops.h"

#include "platform/screen_size.h"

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

namespace {

// Per mask value: the bank's first colour, and whether the value selects a bank at all.
struct ColourBanks {
  uint8_t first_colour[256] = {};
  bool selects[256] = {};
  constexpr ColourBanks() {
    const uint8_t masks[] = {40, 96, 160, 224};
    for (int32_t bank = 0; bank < 4; ++bank) {
      first_colour[masks[bank]] = static_cast<uint8_t>(bank * 64);
      selects[masks[bank]] = true;
    }
  }
};
constexpr ColourBanks kColourBanks;

}  // namespace

void select_colour_bank(const uint8_t* source, uint8_t* destination, const uint8_t* mask) {
  // Written without a branch per pixel: the mask changes too often to predict.
  for (int32_t i = 0; i < kScreenBytes; ++i) {
    const uint8_t s = source[i];
    const uint8_t m = mask[i];
    const bool lit = (s != 0) & kColourBanks.selects[m];
    destination[i] = lit ? static_cast<uint8_t>(s + kColourBanks.first_colour[m]) : destination[i];
  }
}
