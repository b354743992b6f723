#include "gfx/blit.h"

#include <algorithm>

#include "machine/screen_size.h"

namespace {

// Walks the visible part of the rectangle; the sprite index is that of the full walk,
// so clipped pixels still advance it. Every visible pixel is stored, transparent ones
// unchanged: a branch per pixel would mispredict and keep the loop from vectorising.
template <typename Combine>
void blit_visible(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* sprite, uint8_t* page,
                  Combine combine) {
  const int64_t top = std::max<int64_t>(y, 0);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + h, kScreenHeight);
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t right = std::min<int64_t>(int64_t{x} + w, kScreenWidth);
  for (int64_t j = top; j < bottom; ++j) {
    const uint8_t* source = sprite + (j - y) * w + (left - x);
    uint8_t* target = page + j * kScreenWidth + left;
    for (int64_t k = 0; k < right - left; ++k) {
      const uint8_t s = source[k];
      const uint8_t d = target[k];
      target[k] = s != 0 ? combine(d, s) : d;
    }
  }
}

}  // namespace

void blit_keyed(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* sprite, uint8_t* page) {
  blit_visible(x, y, w, h, sprite, page, [](uint8_t, uint8_t s) { return s; });
}

void blit_add_clamped(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* sprite,
                      uint8_t* page, int32_t limit) {
  // A sum is 1 to 510, so sums and limits fit 16 bits, which vectorise twice as wide as 32.
  if (limit < 0) {
    blit_visible(x, y, w, h, sprite, page, [limit](uint8_t, uint8_t) { return static_cast<uint8_t>(limit); });
    return;
  }
  const int16_t held = static_cast<int16_t>(std::min(limit, 510));
  blit_visible(x, y, w, h, sprite, page, [held](uint8_t d, uint8_t s) {
    return static_cast<uint8_t>(std::min(static_cast<int16_t>(d + s), held));
  });
}

void blit_average(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* sprite, uint8_t* page) {
  blit_visible(x, y, w, h, sprite, page,
               // (d + s) >> 1 without leaving 8 bits
               [](uint8_t d, uint8_t s) { return static_cast<uint8_t>((d & s) + ((d ^ s) >> 1)); });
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
