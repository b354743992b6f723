// Per-frame bodies of effects 5 to 8 (drawing only: no retrace wait, no copy to the
// screen). Run from the build directory, or point MODE13_DATA_DIR at the data set.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>

#include "control/assets.h"
#include "effects/box_over_ripples.h"
#include "effects/object_in_tunnel.h"
#include "effects/rising_picture.h"
#include "effects/twin_tunnel.h"
#include "gfx/pages.h"

namespace {

// Loads the data set once per process: the static flag makes every later call return at once. Any
// failure to read or change the working directory aborts the whole run.
void ensure_assets() {
  static bool loaded = false;
  if (loaded) return;
  ::setenv("MODE13_BACKEND", "offline", 0);
  const char* dir = std::getenv("MODE13_DATA_DIR");
  char here[4096];
  // load_assets runs with the data directory as the working directory; the old one is saved first,
  // and getcwd fails when its path does not fit in 4096 bytes.
  if (!::getcwd(here, sizeof here) || ::chdir(dir ? dir : "data") != 0) std::abort();
  load_assets();
  if (::chdir(here) != 0) std::abort();
  loaded = true;
}

void BM_ObjectInTunnelFrame(benchmark::State& bench) {
  ensure_assets();
  ObjectInTunnelState state;
  object_in_tunnel_set_up(state);
  // The state is stepped here by fixed amounts, so each iteration draws a different frame.
  for (auto _ : bench) {
    state.tumble += 32768;
    state.flow_offset += 3;
    state.spin_offset += 1;
    object_in_tunnel_draw(state);
    benchmark::DoNotOptimize(page1);
  }
}
BENCHMARK(BM_ObjectInTunnelFrame)->Unit(benchmark::kMillisecond);

void BM_BoxOverRipplesFrame(benchmark::State& bench) {
  ensure_assets();
  BoxOverRipplesState state;
  box_over_ripples_set_up(state);
  state.scroll_y = -60;  // picture on the screen, background at full scale
  state.warp_scale = 1.0f;
  for (auto _ : bench) {
    state.ripple_phase += 0.053243f;
    state.box_spin += 32768;
    state.texture_shift += 1;
    box_over_ripples_draw(state);
    benchmark::DoNotOptimize(page1);
  }
}
BENCHMARK(BM_BoxOverRipplesFrame)->Unit(benchmark::kMillisecond);

void BM_RisingPictureFrame(benchmark::State& bench) {
  ensure_assets();
  RisingPictureState state;
  rising_picture_set_up(state);
  state.rise_y = 100;
  // rise_y stays at 100, so every iteration draws the same frame.
  for (auto _ : bench) {
    rising_picture_draw(state);
    benchmark::DoNotOptimize(page1);
  }
}
BENCHMARK(BM_RisingPictureFrame)->Unit(benchmark::kMillisecond);

void BM_TwinTunnelFrame(benchmark::State& bench) {
  ensure_assets();
  TwinTunnelState state;
  twin_tunnel_set_up(state);
  for (auto _ : bench) {
    state.n += 1;
    state.t += 0.01f;
    twin_tunnel_draw(state);
    benchmark::DoNotOptimize(page1);
  }
}
BENCHMARK(BM_TwinTunnelFrame)->Unit(benchmark::kMillisecond);

}  // namespace
