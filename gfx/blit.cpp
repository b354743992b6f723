#include "gfx/blit.h"

#include <algorithm>

#include "platform/screen_size.h"

namespace {

// Walks the visible part of the rectangle; the sprite index is that of the full walk,
// so clipped pixels still advance it.
template <typename Combine>
void blit_visible(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* sprite, uint8_t* page,
                  Combine combine) {
  const int64_t top = std::max<int64_t>(y, 0);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + h, kScreenHeight);
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t right = std::min<int64_t>(int64_t{x} + w, kScreenWidth);
  for (int64_t j = top; j < bottom; ++j) {
    const uint8_t* source = sprite + (j - y) * w + (left - x);
    uint8_t* target = page + j * kScreenWidth;
    for (int64_t k = left; k < right; ++k, ++source) {
      if (*source != 0) target[k] = combine(target[k], *source);
    }
  }
}

}  // namespace

void blit_keyed(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* sprite, uint8_t* page) {
  blit_visible(x, y, w, h, sprite, page, [](uint8_t, uint8_t s) { return s; });
}

void blit_add_clamped(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* sprite,
                      uint8_t* page, int32_t limit) {
  blit_visible(x, y, w, h, sprite, page, [limit](uint8_t d, uint8_t s) {
    const int32_t sum = d + s;
    return static_cast<uint8_t>(sum <= limit ? sum : limit);
  });
}

void blit_average(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* sprite, uint8_t* page) {
  blit_visible(x, y, w, h, sprite, page,
               [](uint8_t d, uint8_t s) { return static_cast<uint8_t>((d + s) >> 1); });
}

void cut_rect(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t* sprite, const uint8_t* page) {
  if (w <= 0 || h <= 0) return;
  for (int64_t r = 0; r < h; ++r) {
    for (int64_t c = 0; c < w; ++c) {
      const int64_t offset = (y + r) * kScreenWidth + x + c;
      *sprite++ = offset >= 0 && offset < kScreenBytes ? page[offset] : 0;
    }
  }
}
