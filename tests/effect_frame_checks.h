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

// Whether the catch-up of frame f has seen the W command of `mark`: a sync raised while
// a row starts is seen by the next catch-up, which runs after the poll that reports
// that row, and a frame records the poll its catch-up ran with.
inline bool mark_seen_by(const SyncMark& mark, const ShownFrame& f) {
  return mark.position < f.position || (mark.position == f.position && mark.row <= f.row);
}
