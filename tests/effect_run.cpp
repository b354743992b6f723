/*
 * Plays a test's song in-process on the offline backend and keeps or hands over every presented
 * frame, stamped with the clock tick and the last polled song row. Helpers derive from those
 * stamps how many per-tick passes ran before each frame and which sync marks they met. A palette
 * model steps the way an effect's fade does, so tests can compare it with the recorded colour
 * tables. Small geometry and pixel helpers build a test square and measure what a page shows.
 */
#include "tests/effect_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "backends/offline.h"
#include "control/assets.h"
#include "control/frame_clock.h"
#include "music/music_kit.h"
#include "tests/test_support.h"
#include "three_d/transform.h"

namespace {
// on_frame is static, so it reaches the live run only through this pointer, and a newer run takes
// it over.
EffectRun* current = nullptr;
MusicModule* module = nullptr;
}  // namespace

// Assets are loaded from inside MODE13_DATA_DIR, and the old working directory is restored when it
// could be read; any failed chdir aborts.
void load_default_assets() {
  static bool loaded = false;
  if (loaded) return;
  char here[4096];
  const bool saved = ::getcwd(here, sizeof here) != nullptr;
  if (::chdir(MODE13_DATA_DIR) != 0) std::abort();
  load_assets();
  if (saved && ::chdir(here) != 0) std::abort();
  loaded = true;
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

// Each pattern from `position` to the end keeps only its first `rows` rows, copied from the old
// pattern, so `rows` must not exceed a pattern's own row count. Earlier patterns are left
// unchanged.
void shorten_positions(XmModule& song, int32_t position, int32_t rows) {
  for (size_t p = position; p < song.patterns.size(); ++p) {
    XmPattern shorter(rows, song.patterns[p].channels);
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < shorter.channels; ++c) shorter.at(r, c) = song.patterns[p].at(r, c);
    song.patterns[p] = shorter;
  }
}

// The globals are read at call time, so inside the hook they give the poll that preceded the
// frame.
FrameMoment frame_moment() { return {frame_counter.load(), song_position, song_row}; }

EffectRun::EffectRun(const XmModule& song, int32_t first_position, const std::string& name, bool keep_frames,
                     int32_t ticks_per_frame)
    : keep_frames_(keep_frames) {
  const std::string path = fresh_test_dir(name) + "/song.xm";
  write_bytes(path, write_xm(song));
  ::setenv("MODE13_TICKS_PER_FRAME", std::to_string(ticks_per_frame).c_str(), 1);
  restart_offline_backend();
  current = this;
  set_offline_frame_hook(on_frame);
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

EffectRun::~EffectRun() {
  set_offline_frame_hook(nullptr);
  music_stop_module();
  music_free_module(module);
  music_close();
  current = nullptr;
}

// An empty function turns watching off, after which frames are kept again if keep_frames was set.
void EffectRun::watch(FrameWatch watch) { watch_ = std::move(watch); }

// A watched frame is never added to `frames`, so the pass helpers see only the frames kept outside
// watching.
void EffectRun::on_frame(const uint8_t* video, const uint8_t* dac, int64_t) {
  if (current->watch_) {
    current->watch_(video, dac);
  } else if (current->keep_frames_) {
    current->frames.push_back({frame_moment(), std::vector<uint8_t>(video, video + 64000), std::vector<uint8_t>(dac, dac + 768)});
  }
}

int32_t passes_before_frame(const EffectRun& run, size_t f) {
  if (f == 0) return 1;
  const std::vector<ShownFrame>& frames = run.frames;
  // Example: start_tick 10 and frame ticks 11 and 13 give 1, 1 and 2 passes; a zero gap still
  // counts as one.
  return std::max(1, frames[f - 1].tick - (f == 1 ? run.start_tick : frames[f - 2].tick));
}

std::vector<int32_t> tick_passes(const EffectRun& run) {
  std::vector<int32_t> passes;
  int32_t total = 0;
  for (size_t f = 0; f < run.frames.size(); ++f) passes.push_back(total += passes_before_frame(run, f));
  return passes;
}

void expect_steady_clock(const EffectRun& run, int32_t ticks_per_frame) {
  const std::vector<int32_t> passes = tick_passes(run);
  ASSERT_GT(passes.size(), 10u);
  // Frames 0 and 1 are skipped because frame 0 is fixed at one pass and frame 1 is measured from
  // start_tick. At 3 ticks per frame, the totals must run 1, 4, 7 and so on from index 1, and the
  // run needs more than 10 frames.
  for (size_t k = 2; k < passes.size(); ++k) ASSERT_EQ(passes[k] - passes[k - 1], ticks_per_frame) << "frame " << k;
}

void expect_fade_in(const EffectRun& run, const uint8_t* palette) {
  const std::vector<int32_t> passes = tick_passes(run);
  size_t k = 0;
  for (; k < passes.size() && passes[k] <= 64; ++k) {
    for (int32_t i = 0; i < 768; ++i)
      ASSERT_EQ(run.frames[k].dac[i], std::min<int32_t>(palette[i], 1 + passes[k])) << "frame " << k << " entry " << i;
  }
  // Components top out at 63, so the first frame past 64 passes must exist and must show the full
  // palette.
  ASSERT_LT(k, passes.size());
  EXPECT_TRUE(std::equal(palette, palette + 768, run.frames[k].dac.begin()));
}

bool mark_seen_by(const SyncMark& mark, const FrameMoment& frame) {
  // Example: a mark at {2, 10} is seen by frames at {2, 10} and {3, 0}, but not by one at {2, 9}.
  return mark.position < frame.position || (mark.position == frame.position && mark.row <= frame.row);
}

int32_t mark_found(const EffectRun& run, size_t f, const std::vector<SyncMark>& marks) {
  const ShownFrame& s = run.frames[f];
  // When the previous frame showed the same row, that row's start was already found, so nothing is
  // new. With duplicate marks on one row, the first in the list wins.
  if (f > 0 && run.frames[f - 1].position == s.position && run.frames[f - 1].row == s.row) return 0;
  for (const SyncMark& m : marks)
    if (m.position == s.position && m.row == s.row) return m.value;
  return 0;
}

void raise_all_sync_flags() { sync_hit = sync_flag2 = sync_flag3 = sync_flag4 = sync_flag5 = 1; }

std::array<int32_t, 5> sync_flags() {
  return {sync_hit.load(), sync_flag2.load(), sync_flag3.load(), sync_flag4.load(), sync_flag5.load()};
}

void PaletteModel::set_target(const uint8_t* palette) { std::copy(palette, palette + 768, target.begin()); }

void PaletteModel::clear_target() { target.fill(0); }

void PaletteModel::step_in() {
  for (int32_t i = 0; i < 768; ++i)
    if (shown[i] != target[i]) ++shown[i];
  sent = shown;
}

void PaletteModel::step() {
  // Each component moves by -1, 0 or +1, the sign of target minus shown.
  for (int32_t i = 0; i < 768; ++i) shown[i] += (target[i] > shown[i]) - (target[i] < shown[i]);
  sent = shown;
}

void PaletteModel::brighten(int32_t amount) {
  // Only `shown` changes, capped at 63; `sent` and shows() reflect the change after the next step.
  for (int32_t& c : shown) c = std::min(63, c + amount);
}

bool PaletteModel::shows(const std::vector<uint8_t>& dac) const {
  for (int32_t i = 0; i < 768; ++i)
    if (dac[i] != sent[i]) return false;
  return true;
}

bool all_black(const uint8_t* dac) {
  return std::all_of(dac, dac + 768, [](uint8_t c) { return c == 0; });
}

std::vector<uint8_t> grey_ramp() {
  std::vector<uint8_t> p(768);
  // Component i belongs to entry i / 3; for example, component 30 is entry 10, which gives 2.
  for (int32_t i = 0; i < 768; ++i) p[i] = static_cast<uint8_t>((i / 3) >> 2);
  return p;
}

SquareMesh::SquareMesh(bool facing_viewer) {
  // Corners run 0 to 3; swapping the last two indices of each face reverses its winding. Each
  // construction also rebuilds the sin/cos tables.
  faces[0] = facing_viewer ? MeshFace{0, 3, 2} : MeshFace{0, 2, 3};
  faces[1] = facing_viewer ? MeshFace{0, 2, 1} : MeshFace{0, 1, 2};
  build_sin_cos_tables();
}

ColourArea colour_area(const uint8_t* page, uint8_t colour) {
  ColourArea a;
  for (int32_t y = 0; y < 200; ++y) {
    for (int32_t x = 0; x < 320; ++x) {
      if (page[y * 320 + x] != colour) continue;
      ++a.count;
      a.left = std::min(a.left, x);
      a.top = std::min(a.top, y);
      a.right = std::max(a.right, x + 1);
      // A pixel at (5, 7) yields the box 5, 7, 6, 8. With no match, count stays 0 and left 320
      // exceeds right 0.
      a.bottom = std::max(a.bottom, y + 1);
    }
  }
  return a;
}

float advanced_float(float start, double step, uint32_t n) {
  // Each step is added in double and then rounded to float, so rounding builds up per step, unlike
  // start + n * step.
  for (uint32_t i = 0; i < n; ++i) start = static_cast<float>(start + step);
  return start;
}
