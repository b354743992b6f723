// The parts of the effects' frames that are their own code: the coordinate grids of the
// grid-mapped effects, filled each frame, and the refraction through a height page.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "effects/box_over_ripples.h"
#include "effects/object_on_rings.h"
#include "effects/polar_ripple.h"
#include "effects/ripple_refraction.h"
#include "effects/swirl_tunnel.h"
#include "gfx/grid_map.h"
#include "machine/screen_size.h"

namespace {

// One fill per iteration, the time (or zoom) moving as in the show.
template <int Grid>
void BM_FillGrid(benchmark::State& state) {
  std::vector<int32_t> u(kGridInts), v(kGridInts);
  BoxOverRipplesState box;
  box.u_grid.assign(kGridInts, 0);
  box.v_grid.assign(kGridInts, 0);
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.01f;
    if (Grid == 0) compute_swirl_grid(t, u.data(), v.data());
    if (Grid == 1) ripple_warp_grid(u.data(), v.data(), t, 0.9f);
    if (Grid == 2) polar_ripple_grid(u.data(), v.data(), t, 0.9f);
    if (Grid == 3) polar_rings_grid(u.data(), v.data(), t);
    if (Grid == 4) {
      box.ripple_phase = t;
      box_over_ripples_fill_grids(box);
    }
    benchmark::DoNotOptimize(u.data());
    benchmark::DoNotOptimize(box.u_grid.data());
  }
}
BENCHMARK(BM_FillGrid<0>)->Name("BM_FillGrid/swirl_tunnel");
BENCHMARK(BM_FillGrid<1>)->Name("BM_FillGrid/ripple_warp");
BENCHMARK(BM_FillGrid<2>)->Name("BM_FillGrid/polar_ripple");
BENCHMARK(BM_FillGrid<3>)->Name("BM_FillGrid/polar_rings");
BENCHMARK(BM_FillGrid<4>)->Name("BM_FillGrid/box_over_ripples");

void BM_RefractThroughHeights(benchmark::State& state) {
  std::vector<uint8_t> heights(kScreenBytes), picture(65536), page(kScreenBytes);
  uint32_t seed = 9;
  for (uint8_t& b : heights) b = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
  for (uint8_t& b : picture) b = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
  int32_t slide = 0;
  for (auto _ : state) {
    refract_through_heights(heights.data(), picture.data(), page.data(), slide & 255, (slide * 3) & 255);
    ++slide;
    benchmark::DoNotOptimize(page.data());
  }
}
BENCHMARK(BM_RefractThroughHeights);

}  // namespace
