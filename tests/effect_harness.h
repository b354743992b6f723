#pragma once
// Plays effects in-process on the offline backend, with a song of the test's own and
// the show's assets loaded from the generated default data set.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/song/xm_writer.h"

struct ShownFrame {
  int32_t tick;  // frame_counter when it was shown
  int32_t position;
  int32_t row;
  std::vector<uint8_t> video;  // 64000 palette indices
  std::vector<uint8_t> dac;    // 768 components, 0..63
};

// Loads every asset from the default data set (once per process).
void load_default_assets();

class EffectHarness {
 public:
  // Starts `song` at `first_position` on a fresh offline backend (ticks_per_frame > 1:
  // every frame costs that many ticks). Frames are kept when `keep_frames`.
  EffectHarness(const XmModule& song, int32_t first_position, const std::string& name,
                bool keep_frames = true, int32_t ticks_per_frame = 1);
  ~EffectHarness();
  EffectHarness(const EffectHarness&) = delete;
  EffectHarness& operator=(const EffectHarness&) = delete;

  std::vector<ShownFrame> frames;
  int32_t start_tick = 0;  // frame_counter when the music started
};

// Points an asset pointer at a buffer of the test's own for the scope, then back.
template <class T>
class AssetSwap {
 public:
  AssetSwap(T& global, T replacement) : global_(global), saved_(global) { global = replacement; }
  ~AssetSwap() { global_ = saved_; }
  AssetSwap(const AssetSwap&) = delete;
  AssetSwap& operator=(const AssetSwap&) = delete;

 private:
  T& global_;
  T saved_;
};

// Passes of the per-tick body before frame f: the ticks that passed while frame f - 1
// was presented, and at least one (the first frame's catch-up finds no tick passed).
// `start_tick` is frame_counter when the effect began.
int32_t passes_before_frame(const std::vector<ShownFrame>& frames, size_t f, int32_t start_tick);
// For every frame, the passes run up to and including its catch-up.
std::vector<int32_t> tick_passes(const std::vector<ShownFrame>& frames, int32_t start_tick);

// A song of `positions` positions of 64 rows at speed 6, 125 BPM, as the show's is,
// with W commands put in by the test: {position, row, value} each.
struct SyncMark {
  int32_t position, row, value;
};
XmModule song_with_marks(int32_t positions, const std::vector<SyncMark>& marks);
