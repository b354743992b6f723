// One full-screen pass of each 2D drawing routine per iteration.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "gfx/blit.h"
#include "gfx/bump_light.h"
#include "gfx/grid_map.h"
#include "gfx/pages.h"
#include "gfx/picture_ops.h"
#include "gfx/rotozoom.h"
#include "machine/display.h"

namespace {

// A linear congruential generator: each byte is the top 8 bits of the next state, because the low
// bits of a power-of-two-modulus generator repeat on short cycles. The same seed always gives the
// same bytes, so every run times the same input.
std::vector<uint8_t> noise(size_t size, uint32_t seed) {
  std::vector<uint8_t> out(size);
  for (uint8_t& b : out) {
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(seed >> 24);
  }
  return out;
}

// A tunnel-like pair of grids: depth from the distance to the centre, angle around it.
void tunnel_grids(std::vector<int32_t>& depth, std::vector<int32_t>& angle) {
  depth.assign(kGridInts, 0);
  angle.assign(kGridInts, 0);
  for (int32_t j = 0; j < kGridRows; ++j) {
    for (int32_t k = 0; k < kGridColumns; ++k) {
      // Grid points are 8 pixels apart and offset from the centre; for example, k = 0 and j = 0
      // give the point (-164, -104).
      const double x = 8 * k - 164.0, y = 8 * j - 104.0;
      // Depth is 2500 over the distance in 16.16 fixed point, and the +1 keeps it finite at the
      // centre. For example, a distance of 99 gives 25.0, stored as 1638400.
      depth[j * kGridStride + k] = static_cast<int32_t>(2500.0 / (std::sqrt(x * x + y * y) + 1) * 65536);
      // atan2 gives -pi..pi radians; scaled to 256 steps a turn and shifted by 128, the angle
      // lands in 0..256 before the 16.16 shift. A point straight left of the centre (y = 0, x < 0)
      // gives 128 + 128 = 256.
      angle[j * kGridStride + k] = static_cast<int32_t>((std::atan2(y, x) * 256 / 6.283185307179586 + 128) * 65536);
    }
  }
}

void BM_RotozoomScreenKeyed(benchmark::State& state) {
  const auto source = noise(kScreenBytes, 1);
  std::vector<uint8_t> page(kScreenBytes);
  float angle = 0.0f;
  for (auto _ : state) {
    rotozoom_screen_keyed(0.94f, angle, source.data(), page.data(), 0);
    // A new angle each pass, so the timing covers many orientations rather than one repeated
    // picture.
    angle += 0.01f;
    // Keeps the page writes from being removed as unused results.
    benchmark::DoNotOptimize(page.data());
  }
}
BENCHMARK(BM_RotozoomScreenKeyed);

// Zoomed out and turning: much of every row falls outside the source.
void BM_RotozoomScreenKeyedZoomedOut(benchmark::State& state) {
  const auto source = noise(kScreenBytes, 1);
  std::vector<uint8_t> page(kScreenBytes);
  float angle = 0.5f;
  for (auto _ : state) {
    // Unlike the benchmark above, this one uses a zoom of 1.7 and a starting angle of 0.5, as the
    // comment above describes.
    rotozoom_screen_keyed(1.7f, angle, source.data(), page.data(), 0);
    angle += 0.01f;
    benchmark::DoNotOptimize(page.data());
  }
}
BENCHMARK(BM_RotozoomScreenKeyedZoomedOut);

void BM_RotozoomTextureRect(benchmark::State& state) {
  const auto texture = noise(65536, 2);
  std::vector<uint8_t> page(kScreenBytes);
  float angle = 0.0f;
  for (auto _ : state) {
    rotozoom_texture_rect(0.7f, angle, page.data(), texture.data(), 20, 180, 20, 300);
    angle += 0.01f;
    benchmark::DoNotOptimize(page.data());
  }
}
BENCHMARK(BM_RotozoomTextureRect);

void BM_DrawGridMappedTexture(benchmark::State& state) {
  std::vector<int32_t> u, v;
  tunnel_grids(u, v);
  const auto texture = noise(65536, 3);
  std::vector<uint8_t> page(kScreenBytes);
  int32_t n = 0;
  for (auto _ : state) {
    // n grows by one each pass, so consecutive calls do not repeat the same arguments.
    draw_grid_mapped_texture(u.data(), v.data(), texture.data(), page.data(), n++, 0);
    benchmark::DoNotOptimize(page.data());
  }
}
BENCHMARK(BM_DrawGridMappedTexture);

void BM_DrawGridMappedTextureDarkened(benchmark::State& state) {
  std::vector<int32_t> depth, angle;
  tunnel_grids(depth, angle);
  const auto texture = noise(65536, 4);
  std::vector<uint8_t> page(kScreenBytes);
  int32_t n = 0;
  for (auto _ : state) {
    draw_grid_mapped_texture_darkened(depth.data(), angle.data(), texture.data(), page.data(), n++, 0);
    benchmark::DoNotOptimize(page.data());
  }
}
BENCHMARK(BM_DrawGridMappedTextureDarkened);

void BM_BumpLightTableMasked(benchmark::State& state) {
  auto height = noise(kScreenBytes, 5);
  // Every third height byte is set to 0, so the map mixes zero and non-zero pixels instead of
  // being wholly random.
  for (size_t i = 0; i < height.size(); i += 3) height[i] = 0;
  const auto table = noise(65536, 6);
  std::vector<uint8_t> page(kScreenBytes);
  int32_t t = 0;
  for (auto _ : state) {
    // The light's x sweeps 160..209 and repeats; for example, t = 57 gives 167. Its y stays at 99.
    bump_light_table_masked(height.data(), page.data(), 160 + t % 50, 99, table.data());
    ++t;
    benchmark::DoNotOptimize(page.data());
  }
}
BENCHMARK(BM_BumpLightTableMasked);

// A 320x200 picture with about a third of its pixels 0, drawn whole at (0, 0).
template <int Rule>
void BM_BlitPicture(benchmark::State& state) {
  auto picture = noise(kScreenBytes, 7);
  for (size_t i = 0; i < picture.size(); i += 3) picture[i] = 0;
  // The page starts at 20 rather than 0, so adding and averaging have a non-zero background to
  // work with.
  std::vector<uint8_t> page(kScreenBytes, 20);
  for (auto _ : state) {
    // Rule is a template constant, so each instantiation makes exactly one of these three calls.
    if (Rule == 0) blit_keyed(0, 0, 320, 200, picture.data(), page.data());
    if (Rule == 1) blit_add_clamped(0, 0, 320, 200, picture.data(), page.data(), 255);
    if (Rule == 2) blit_average(0, 0, 320, 200, picture.data(), page.data());
    benchmark::DoNotOptimize(page.data());
  }
}
// Each instantiation gets its own readable name in the results.
BENCHMARK(BM_BlitPicture<0>)->Name("BM_BlitKeyed320x200");
BENCHMARK(BM_BlitPicture<1>)->Name("BM_BlitAddClamped320x200");
BENCHMARK(BM_BlitPicture<2>)->Name("BM_BlitAverage320x200");

void BM_AverageWithPicture(benchmark::State& state) {
  const auto picture = noise(kScreenBytes, 8);
  // The page is averaged in place, so each pass starts from the result of the one before.
  auto page = noise(kScreenBytes, 9);
  for (auto _ : state) {
    average_with_picture(page.data(), picture.data());
    benchmark::DoNotOptimize(page.data());
  }
}
BENCHMARK(BM_AverageWithPicture);

void BM_MorphPictureStep(benchmark::State& state) {
  const auto goal = noise(kScreenBytes, 10);
  const auto start = noise(kScreenBytes, 11);
  auto picture = start;
  int32_t steps = 0;
  for (auto _ : state) {
    morph_picture_step(picture.data(), goal.data());
    if (++steps == 200) {  // keep most bytes still moving
      // The reset copy is taken out of the measured time; only the morph steps count.
      state.PauseTiming();
      picture = start;
      steps = 0;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(picture.data());
  }
}
BENCHMARK(BM_MorphPictureStep);

void BM_SelectColourBank(benchmark::State& state) {
  auto source = noise(kScreenBytes, 12);
  // Source values are kept to 0..63, and each mask byte becomes one of the four bank values chosen
  // by its low two bits.
  for (uint8_t& b : source) b &= 63;
  auto mask = noise(kScreenBytes, 13);
  const uint8_t banks[] = {40, 96, 160, 224};
  for (uint8_t& m : mask) m = banks[m & 3];
  std::vector<uint8_t> page(kScreenBytes);
  for (auto _ : state) {
    select_colour_bank(source.data(), page.data(), mask.data());
    benchmark::DoNotOptimize(page.data());
  }
}
BENCHMARK(BM_SelectColourBank);

// The feedback smear over a noise page, started afresh every 20 passes so the page
// does not fade to black.
void BM_SmearPage(benchmark::State& state) {
  const auto start = noise(kScreenBytes, 14);
  auto page = start;
  int32_t passes = 0;
  for (auto _ : state) {
    smear_page(page.data());
    if (++passes == 20) {
      // As in the morph benchmark, restoring the start page is not timed.
      state.PauseTiming();
      page = start;
      passes = 0;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(page.data());
  }
}
BENCHMARK(BM_SmearPage);

}  // namespace
