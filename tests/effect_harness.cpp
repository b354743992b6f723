/*
 * Runs a test's song in-process on the offline backend and records what each presented frame
 * showed. The constructor writes the song to a fresh directory, restarts the backend at the chosen
 * ticks per frame, installs the frame hook, and starts playback wired to the retrace tick and the
 * sync callback. The destructor undoes these steps in reverse. The captureless hook reaches the
 * live harness through a file-scope pointer, so a newer harness takes over recording.
 */
#include "tests/effect_harness.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "platform/music_kit.h"
#include "platform/offline.h"
#include "tests/test_support.h"

namespace {
EffectHarness* current = nullptr;
MusicModule* module = nullptr;
}  // namespace

void load_default_assets() {
  static bool loaded = false;
  if (loaded) return;
  char here[4096];
  const bool saved = ::getcwd(here, sizeof here) != nullptr;
  // Assets are loaded from inside MODE13_DATA_DIR, and the old working directory is restored when
  // it could be read; any failed chdir aborts.
  if (::chdir(MODE13_DATA_DIR) != 0) std::abort();
  load_assets();
  if (saved && ::chdir(here) != 0) std::abort();
  loaded = true;
}

EffectHarness::EffectHarness(const XmModule& song, int32_t first_position, const std::string& name,
                             bool keep_frames, int32_t ticks_per_frame) {
  const std::string path = fresh_test_dir(name) + "/song.xm";
  write_bytes(path, write_xm(song));
  ::setenv("MODE13_TICKS_PER_FRAME", std::to_string(ticks_per_frame).c_str(), 1);
  restart_offline_backend();
  current = this;
  // Each kept frame copies the 320x200 page and the 768-byte colour table, stamped with
  // frame_counter and the song position and row last polled.
  set_offline_frame_hook(keep_frames ? [](const uint8_t* video, const uint8_t* dac, int64_t) {
    current->frames.push_back({frame_counter.load(), song_position, song_row,
                               std::vector<uint8_t>(video, video + 64000), std::vector<uint8_t>(dac, dac + 768)});
  } : FrameHook(nullptr));
  // Flags are cleared before the music starts, so any flag a test sees was raised by this song.
  sync_hit = sync_flag2 = sync_flag3 = sync_flag4 = sync_flag5 = 0;
  music_startup();
  music_init();
  if (music_load_module(path.c_str(), &module) != kMusicOk) std::abort();
  music_start_timer(on_retrace_tick);
  music_play_module(module, first_position);
  music_set_sync_callback(on_music_sync);
  poll_music_state();
  start_tick = frame_counter.load();
}

EffectHarness::~EffectHarness() {
  set_offline_frame_hook(nullptr);
  music_stop_module();
  music_free_module(module);
  music_close();
  current = nullptr;
}

XmModule song_with_marks(int32_t positions, const std::vector<SyncMark>& marks) {
  XmModule m = tone_module(positions, 64, 4, 6, 125);
  for (const SyncMark& mark : marks) {
    XmCell& cell = m.patterns[mark.position].at(mark.row, 3);
    cell.effect = 32;
    cell.param = static_cast<uint8_t>(mark.value);
  }
  return m;
}

int32_t passes_before_frame(const std::vector<ShownFrame>& frames, size_t f, int32_t start_tick) {
  if (f == 0) return 1;
  // Example: start_tick 10 and frame ticks 11 and 13 give 1, 1 and 2 passes; a zero gap between
  // frames still counts as one pass.
  return std::max(1, frames[f - 1].tick - (f == 1 ? start_tick : frames[f - 2].tick));
}

std::vector<int32_t> tick_passes(const std::vector<ShownFrame>& frames, int32_t start_tick) {
  std::vector<int32_t> passes;
  int32_t total = 0;
  for (size_t f = 0; f < frames.size(); ++f) passes.push_back(total += passes_before_frame(frames, f, start_tick));
  return passes;
}
