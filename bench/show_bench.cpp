// The built program as a whole on the offline backend: start-up to the first tick, and a
// fixed stretch of the show, each a process of its own (wall time). The default data set
// is read from MODE13_DATA_DIR, else from "data" (run from the build folder).
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string data_dir() {
  const char* from_environment = std::getenv("MODE13_DATA_DIR");
  return std::filesystem::absolute(from_environment ? from_environment : "data").string();
}

// The show from its first effect until Esc at `ticks`, with no window, sound or record.
bool run_offline_show(int64_t ticks) {
  const std::string command = "MODE13_BACKEND=offline MODE13_ESC_AT_TICK=" + std::to_string(ticks) +
                              " MODE13_DATA='" + data_dir() + "' '" MODE13_BINARY "' a b >/dev/null 2>&1";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
}

void BM_OfflineShow(benchmark::State& state) {
  if (!std::filesystem::exists(data_dir() + "/raw5.xm")) {
    state.SkipWithError("the default data set is not there (set MODE13_DATA_DIR)");
    return;
  }
  for (auto _ : state)
    if (!run_offline_show(state.range(0))) state.SkipWithError("the show did not end with Esc");
  // Seconds of show per second of running: ticks at 70.086 Hz.
  if (state.range(0) > 1)
    state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.range(0)) / 70.086 * state.iterations(),
                                                     benchmark::Counter::kIsRate);
}
// Start-up alone (Esc at the first tick), then the first 30 s of the show.
BENCHMARK(BM_OfflineShow)->Arg(1)->Arg(2103)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
