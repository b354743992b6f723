#pragma once
// Small aids for effect tests: asset buffers of the test's own, and the number of
// per-tick passes the frame clock ran before each shown frame.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/effect_harness.h"

// A buffer owned by the test that a global asset pointer points at, and back at the end.
class OwnAsset {
 public:
  OwnAsset(uint8_t*& slot, size_t size, uint8_t fill = 0) : data_(size, fill), swap_(slot, data_.data()) {}
  uint8_t& operator[](size_t i) { return data_[i]; }
  uint8_t* data() { return data_.data(); }

 private:
  std::vector<uint8_t> data_;
  AssetSwap<uint8_t*> swap_;
};

// Whether the catch-up of frame f has seen the W command of `mark`: a sync raised while
// a row starts is seen by the next catch-up, which runs after the poll that reports
// that row, and a frame records the poll its catch-up ran with.
inline bool mark_seen_by(const SyncMark& mark, const ShownFrame& f) {
  return mark.position < f.position || (mark.position == f.position && mark.row <= f.row);
}
