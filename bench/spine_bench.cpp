// The per-frame costs every effect pays: a palette step, showing a page through the
// colour table, and the feedback smear.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gfx/pages.h"
#include "gfx/palette.h"
#include "machine/display.h"
#include "output/media_files.h"
#include "output/vga_scaler.h"

static void BM_StepShownTowardTarget(benchmark::State& state) {
  for (int i = 0; i < 256; ++i) target_palette.red[i] = target_palette.green[i] = target_palette.blue[i] = i >> 2;
  for (auto _ : state) {
    clear_shown_palette();
    step_shown_toward_target();
    benchmark::DoNotOptimize(dac_table[767]);
  }
}
BENCHMARK(BM_StepShownTowardTarget);

// What the window does with every page: through the colour table into its 4:3 place.
static void BM_ShowPageThroughColourTable(benchmark::State& state) {
  std::vector<uint32_t> picture(960 * 720);
  for (int i = 0; i < kScreenBytes; ++i) page1[i] = static_cast<uint8_t>(i * 7);
  VgaScaler scaler;
  scaler.resize(960, 720);
  for (auto _ : state) {
    std::copy(page1, page1 + kScreenBytes, video_memory);
    uint32_t argb[256];
    build_argb_table(dac_table, argb);
    scaler.scale(video_memory, argb, picture.data(), 960 * 4);
    benchmark::DoNotOptimize(picture.data());
  }
}
BENCHMARK(BM_ShowPageThroughColourTable);

static void BM_SmearPage(benchmark::State& state) {
  for (int i = 0; i < kScreenBytes; ++i) page1[i] = static_cast<uint8_t>(i * 13);
  for (auto _ : state) {
    smear_page(page1);
    benchmark::DoNotOptimize(page1);
  }
}
BENCHMARK(BM_SmearPage);
