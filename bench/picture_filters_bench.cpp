// Each picture filter showing a page through the colour table in its 4:3 place, at the
// window's usual sizes: what the window, the capture and the web page do with every page.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "machine/screen_size.h"
#include "output/vga_scaler.h"

namespace {

void BM_PictureFilter(benchmark::State& state, PictureFilter filter, int32_t width, int32_t height) {
  std::vector<uint8_t> page(kScreenBytes);
  for (int32_t i = 0; i < kScreenBytes; ++i) page[i] = static_cast<uint8_t>(i * 7);
  uint32_t argb[256];
  for (uint32_t c = 0; c < 256; ++c) argb[c] = 0xFF000000u | (c << 16) | ((c * 3 & 255) << 8) | (255 - c);
  std::vector<uint32_t> picture(static_cast<size_t>(width) * height);
  VgaScaler scaler;
  scaler.resize(width, height, filter);
  for (auto _ : state) {
    scaler.scale(page.data(), argb, picture.data(), width * 4);
    benchmark::DoNotOptimize(picture.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(BM_PictureFilter, smooth_960x720, PictureFilter::kSmooth, 960, 720)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PictureFilter, sharp_960x720, PictureFilter::kSharp, 960, 720)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PictureFilter, crt_960x720, PictureFilter::kCrt, 960, 720)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PictureFilter, smooth_1440x1080, PictureFilter::kSmooth, 1440, 1080)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PictureFilter, sharp_1440x1080, PictureFilter::kSharp, 1440, 1080)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PictureFilter, crt_1440x1080, PictureFilter::kCrt, 1440, 1080)->Unit(benchmark::kMicrosecond);

}  // namespace
