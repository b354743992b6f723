// The per-frame body of effects 13 to 16, without the wait for the display: drawing
// and the copy into video memory, on buffers filled like the show's pictures.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "control/assets.h"
#include "effects/glow_logo.h"
#include "effects/greetings.h"
#include "effects/star_trails.h"
#include "effects/stepwise_reveal.h"
#include "gfx/pages.h"
#include "platform/display.h"
#include "three_d/transform.h"

namespace {

// Every buffer allocated once, the tables and maps computed, pictures filled with a
// mix of transparent and coloured pixels.
void prepare_assets() {
  static bool ready = false;
  if (ready) return;
  allocate_asset_buffers();
  build_sin_cos_tables();
  compute_polar_maps();
  compute_glow_map();
  // Runs of 1 to 32 pixels, half of them transparent, as drawn pictures have.
  uint32_t seed = 12345;
  auto next = [&seed](int32_t range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 16) % static_cast<uint32_t>(range));
  };
  auto fill = [&next](uint8_t* buffer, size_t size, int32_t most) {
    for (size_t i = 0; i < size;) {
      const uint8_t value = next(2) ? static_cast<uint8_t>(1 + next(most)) : 0;
      for (int32_t n = 1 + next(32); n > 0 && i < size; --n) buffer[i++] = value;
    }
  };
  fill(pic_taulup, 144, 63);
  fill(pic_agenta, 618 * 35, 63);
  fill(tex_suatana, 65536, 255);
  fill(img_funkade2, kScreenBytes, 255);
  fill(pic_skynat2, 320 * 650, 255);
  fill(pic_funktek, 216 * 200, 255);
  fill(pic_valo_x, 62 * 62, 100);
  fill(greet_sprites_a, 4675, 255);
  fill(greet_sprites_b, 28465, 255);
  fill(qol_blur_frames, static_cast<size_t>(kScreenBytes) * kBlurFrames, 255);
  fill(img_daqol, kScreenBytes, 255);
  ready = true;
}

void BM_StarTrailsFrame(benchmark::State& state) {
  prepare_assets();
  StarTrailsState s;
  star_trails_set_up(s);
  star_trails_tick(s);
  for (auto _ : state) {
    star_trails_draw(s);
    std::memcpy(video_memory, page2, kScreenBytes);
    std::memset(page2, 0, kScreenBytes);
  }
}
BENCHMARK(BM_StarTrailsFrame)->Unit(benchmark::kMicrosecond);

void BM_StepwiseRevealFrame(benchmark::State& state) {
  prepare_assets();
  // Halfway down, the whole second picture uncovered.
  const StepwiseRevealState s{30, -325, 1, 5};
  for (auto _ : state) {
    stepwise_reveal_draw(s);
    std::memcpy(video_memory, page1, kScreenBytes);
  }
}
BENCHMARK(BM_StepwiseRevealFrame)->Unit(benchmark::kMicrosecond);

void BM_GreetingsFrame(benchmark::State& state) {
  prepare_assets();
  GreetingsState s;
  greetings_set_up(s);
  s.hit_count = kGreetingCount;
  greetings_tick(s);
  for (auto _ : state) {
    greetings_draw(s);
    std::memcpy(video_memory, page2, kScreenBytes);
  }
}
BENCHMARK(BM_GreetingsFrame)->Unit(benchmark::kMicrosecond);

void BM_GlowLogoFrame(benchmark::State& state) {
  prepare_assets();
  GlowLogoState s;
  glow_logo_set_up(s);
  glow_logo_tick(s);
  for (auto _ : state) {
    glow_logo_draw(s);
    std::memcpy(video_memory, page1, kScreenBytes);
  }
}
BENCHMARK(BM_GlowLogoFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
