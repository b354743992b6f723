#include "output/vga_scaler.h"

#include <algorithm>
#include <cstring>

#include "machine/screen_size.h"

// The share of each source pixel an output pixel covers, in 256ths that add up to 256
// (the largest share takes what rounding leaves over).
std::vector<std::vector<VgaScaler::Tap>> VgaScaler::area_taps(int32_t source_size, int32_t size) {
  std::vector<std::vector<Tap>> taps(size);
  for (int32_t i = 0; i < size; ++i) {
    const int64_t from = static_cast<int64_t>(i) * source_size, to = from + source_size;  // in 1/size of a pixel
    uint32_t total = 0;
    for (int64_t s = from / size; s < source_size && s * size < to; ++s) {
      const int64_t covered = std::min<int64_t>(to, (s + 1) * size) - std::max<int64_t>(from, s * size);
      const auto weight = static_cast<uint32_t>((covered * 256 + source_size / 2) / source_size);
      if (weight > 0) taps[i].push_back({static_cast<int32_t>(s), weight});
      total += weight;
    }
    auto largest = std::max_element(taps[i].begin(), taps[i].end(),
                                    [](const Tap& a, const Tap& b) { return a.weight < b.weight; });
    largest->weight += 256 - total;
  }
  return taps;
}

void VgaScaler::resize(int32_t width, int32_t height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  columns_ = area_taps(kScreenWidth, width);
  rows_ = area_taps(kScreenHeight, height);
  widened_.assign(static_cast<size_t>(kScreenHeight) * width * 4, 0);
}

void VgaScaler::scale(const uint8_t* page, const uint32_t* argb, uint32_t* out, int32_t pitch_bytes) {
  const size_t row_bytes = static_cast<size_t>(width_) * 4;
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    const uint8_t* source = page + y * kScreenWidth;
    auto* widened = reinterpret_cast<uint32_t*>(&widened_[y * row_bytes]);
    for (int32_t x = 0; x < width_; ++x) {
      const std::vector<Tap>& taps = columns_[x];
      if (taps.size() == 1) {
        widened[x] = argb[source[taps[0].source]];
        continue;
      }
      uint32_t sum[4] = {128, 128, 128, 128};
      for (const Tap& tap : taps) {
        const uint32_t pixel = argb[source[tap.source]];
        for (int c = 0; c < 4; ++c) sum[c] += ((pixel >> (8 * c)) & 0xFF) * tap.weight;
      }
      widened[x] = (sum[0] >> 8) | (sum[1] >> 8) << 8 | (sum[2] >> 8) << 16 | (sum[3] >> 8) << 24;
    }
  }
  std::vector<uint32_t> sum(row_bytes);
  for (int32_t y = 0; y < height_; ++y) {
    uint8_t* line = reinterpret_cast<uint8_t*>(out) + static_cast<size_t>(y) * pitch_bytes;
    const std::vector<Tap>& taps = rows_[y];
    if (taps.size() == 1) {
      std::memcpy(line, &widened_[taps[0].source * row_bytes], row_bytes);
      continue;
    }
    std::fill(sum.begin(), sum.end(), 128u);
    for (const Tap& tap : taps) {
      const uint8_t* widened = &widened_[tap.source * row_bytes];
      for (size_t i = 0; i < row_bytes; ++i) sum[i] += widened[i] * tap.weight;
    }
    for (size_t i = 0; i < row_bytes; ++i) line[i] = static_cast<uint8_t>(sum[i] >> 8);
  }
}
