// One frame of effects 9 to 12 on the default data set, without waits: one pass of the
// per-tick body (as at full speed) and the drawing of the frame into its page.
// The data set is read from MODE13_DATA_DIR, else from "data" (run from build/).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "control/assets.h"
#include "effects/gold_object.h"
#include "effects/object_on_rings.h"
#include "effects/polar_ripple.h"
#include "effects/ripple_refraction.h"
#include "platform/offline.h"

namespace {

bool show_assets_loaded() {
  static int loaded = -1;
  if (loaded >= 0) return loaded == 1;
  const char* from_environment = std::getenv("MODE13_DATA_DIR");
  const std::string dir = from_environment ? from_environment : "data";
  loaded = std::filesystem::exists(dir + "/raw5.xm") && std::filesystem::exists(dir + "/t.3ds");
  if (!loaded) return false;
  const std::string here = std::filesystem::current_path().string();
  ::setenv("MODE13_BACKEND", "offline", 1);
  restart_offline_backend();
  std::filesystem::current_path(dir);
  load_assets();
  std::filesystem::current_path(here);
  return true;
}

template <class State, void (*set_up)(State&), void (*tick)(State&), void (*draw)(State&)>
void frame_of(benchmark::State& bench) {
  if (!show_assets_loaded()) {
    bench.SkipWithError("the default data set is not there (set MODE13_DATA_DIR)");
    return;
  }
  State s;
  set_up(s);
  for (auto _ : bench) {
    tick(s);
    draw(s);
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(frame_of<GoldObjectState, gold_object_set_up, gold_object_tick, gold_object_draw>)
    ->Name("BM_GoldObjectFrame")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(frame_of<RippleRefractionState, ripple_refraction_set_up, ripple_refraction_tick, ripple_refraction_draw>)
    ->Name("BM_RippleRefractionFrame")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(frame_of<PolarRippleState, polar_ripple_set_up, polar_ripple_tick, polar_ripple_draw>)
    ->Name("BM_PolarRippleFrame")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(frame_of<ObjectOnRingsState, object_on_rings_set_up, object_on_rings_tick, object_on_rings_draw>)
    ->Name("BM_ObjectOnRingsFrame")
    ->Unit(benchmark::kMillisecond);
