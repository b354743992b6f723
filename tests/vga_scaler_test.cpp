// The page scaled to its 4:3 place: every output pixel the covered-area average of the
// page, as a plain floating-point reference works it out, to within one step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "machine/screen_size.h"
#include "output/vga_scaler.h"

namespace {

// The reference: output pixel (x, y) of a width x height picture averages the page over
// the rectangle it covers.
double reference(const std::vector<double>& page, int32_t width, int32_t height, int32_t x, int32_t y) {
  const double sx = static_cast<double>(kScreenWidth) / width, sy = static_cast<double>(kScreenHeight) / height;
  double sum = 0;
  for (auto py = static_cast<int32_t>(y * sy); py < kScreenHeight && py < (y + 1) * sy; ++py)
    for (auto px = static_cast<int32_t>(x * sx); px < kScreenWidth && px < (x + 1) * sx; ++px) {
      const double cover_y = std::min<double>(py + 1, (y + 1) * sy) - std::max<double>(py, y * sy);
      const double cover_x = std::min<double>(px + 1, (x + 1) * sx) - std::max<double>(px, x * sx);
      sum += cover_x * cover_y * page[static_cast<size_t>(py) * kScreenWidth + px];
    }
  return sum / (sx * sy);
}

TEST(VgaScaler, EveryPixelIsTheAreaItCovers) {
  std::vector<uint8_t> page(kScreenBytes);
  for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(std::rand());
  uint32_t colours[256];
  for (uint32_t c = 0; c < 256; ++c) colours[c] = 0xFF000000u | (c << 16) | ((255 - c) << 8) | ((c * 7) & 255);
  std::vector<double> red(page.size());
  for (size_t i = 0; i < page.size(); ++i) red[i] = page[i];
  // The window's usual sizes, one that shrinks the page, and odd ones.
  for (const auto& [width, height] : std::vector<std::pair<int32_t, int32_t>>{
           {960, 720}, {1600, 1200}, {640, 480}, {320, 240}, {200, 150}, {1001, 751}, {333, 250}}) {
    VgaScaler scaler;
    scaler.resize(width, height);
    std::vector<uint32_t> out(static_cast<size_t>(width) * height + 1, 0xDEADBEEF);
    scaler.scale(page.data(), colours, out.data(), width * 4);
    EXPECT_EQ(out.back(), 0xDEADBEEF) << "nothing written past the picture";
    int32_t worst = 0;
    for (int32_t y = 0; y < height; y += 7)
      for (int32_t x = 0; x < width; x += 5) {
        const uint32_t pixel = out[static_cast<size_t>(y) * width + x];
        EXPECT_EQ(pixel >> 24, 0xFFu);
        const auto want = static_cast<int32_t>(std::lround(reference(red, width, height, x, y)));
        worst = std::max(worst, std::abs(static_cast<int32_t>((pixel >> 16) & 0xFF) - want));
      }
    EXPECT_LE(worst, 1) << width << "x" << height;
  }
}

TEST(VgaScaler, OneColourStaysExactlyThatColour) {
  const std::vector<uint8_t> page(kScreenBytes, 9);
  uint32_t colours[256] = {};
  colours[9] = 0xFF13579B;
  for (const int32_t width : {960, 1001, 333}) {
    VgaScaler scaler;
    scaler.resize(width, width * 3 / 4);
    std::vector<uint32_t> out(static_cast<size_t>(width) * (width * 3 / 4));
    scaler.scale(page.data(), colours, out.data(), width * 4);
    for (const uint32_t pixel : out) ASSERT_EQ(pixel, 0xFF13579Bu) << width;
  }
}

}  // namespace
