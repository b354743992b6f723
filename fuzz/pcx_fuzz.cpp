// The input as a PCX file, read by every loader the show uses, into buffers of the
// sizes the show gives them (each its own allocation, so a write past its end is seen).
#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "gfx/pcx.h"
#include "machine/display.h"

namespace {

struct PictureSize {
  int32_t width, height;
};
// The show's pictures that are not a whole screen.
constexpr PictureSize kPictureSizes[] = {{62, 62},   {320, 650}, {256, 500}, {12, 12},
                                         {216, 200}, {618, 35},  {238, 320}, {244, 52}};

bool palette_is_six_bit(const std::vector<uint8_t>& palette) {
  for (uint8_t component : palette)
    if (component > 63) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* name = input_as_file(data, size);

  // Allocated once: every loader writes the whole of its destination.
  static std::vector<uint8_t> screen(kScreenBytes), screen_too(kScreenBytes), texture(256 * 256);
  static std::vector<uint8_t> palette(kPaletteBytes), palette_too(kPaletteBytes);
  static std::vector<std::vector<uint8_t>> pictures = [] {
    std::vector<std::vector<uint8_t>> all;
    for (const PictureSize& s : kPictureSizes) all.emplace_back(static_cast<size_t>(s.width) * s.height);
    return all;
  }();
  load_pcx_screen_at(name, screen.data(), 0);
  load_pcx_screen_with_palette(name, screen_too.data(), palette.data());
  load_pcx_palette(name, palette_too.data());
  load_pcx_texture(name, texture.data());

  // One stream decoded to different lengths: each result is a prefix of the longer.
  FUZZ_CHECK(screen == screen_too);
  FUZZ_CHECK(std::memcmp(texture.data(), screen.data(), kScreenBytes) == 0);
  FUZZ_CHECK(palette == palette_too);
  FUZZ_CHECK(palette_is_six_bit(palette));

  for (size_t k = 0; k < std::size(kPictureSizes); ++k) {
    std::vector<uint8_t>& picture = pictures[k];
    load_pcx_picture(name, picture.data(), kPictureSizes[k].width, kPictureSizes[k].height);
    const size_t shared = std::min<size_t>(picture.size(), kScreenBytes);
    FUZZ_CHECK(std::memcmp(picture.data(), screen.data(), shared) == 0);
  }
  return 0;
}
