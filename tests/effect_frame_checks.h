#pragma once
// Small aids for effect tests: asset buffers of the test's own, and the number of
// per-tick passes the frame clock ran before each shown frame.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/effect_harness.h"

// Points a global asset pointer at a buffer owned by the test, and back at the end.
class OwnAsset {
 public:
  OwnAsset(uint8_t*& slot, size_t size, uint8_t fill = 0) : slot_(slot), saved_(slot), data_(size, fill) {
    slot_ = data_.data();
  }
  ~OwnAsset() { slot_ = saved_; }
  OwnAsset(const OwnAsset&) = delete;
  OwnAsset& operator=(const OwnAsset&) = delete;
  uint8_t& operator[](size_t i) { return data_[i]; }
  uint8_t* data() { return data_.data(); }

 private:
  uint8_t*& slot_;
  uint8_t* saved_;
  std::vector<uint8_t> data_;
};

// For every shown frame, the passes of the per-tick body run up to and including its
// catch-up, for an effect whose set-up takes no tick and that started at `start_tick`:
// one for the first frame, then one per tick between two catch-ups, and at least one.
inline std::vector<int32_t> tick_passes(const std::vector<ShownFrame>& frames, int32_t start_tick) {
  std::vector<int32_t> passes;
  int32_t total = 0;
  int32_t previous = start_tick;
  for (size_t i = 0; i < frames.size(); ++i) {
    total += i == 0 ? 1 : std::max(1, frames[i - 1].tick - previous);
    if (i > 0) previous = frames[i - 1].tick;
    passes.push_back(total);
  }
  return passes;
}

// Whether the catch-up of frame f has seen the W command of `mark`: a sync raised while
// a row starts is seen by the next catch-up, which runs after the poll that reports
// that row, and a frame records the poll its catch-up ran with.
inline bool mark_seen_by(const SyncMark& mark, const ShownFrame& f) {
  return mark.position < f.position || (mark.position == f.position && mark.row <= f.row);
}
