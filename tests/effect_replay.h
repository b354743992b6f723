#pragma once
// Replays what an effect's per-tick body must have done before each shown frame: how
// many passes ran, the song position and row they saw, which sync marks they found,
// and the palette they stepped. Frame f's passes saw the poll made after frame f - 1,
// which is what the harness recorded with frame f.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "control/frame_clock.h"
#include "tests/effect_harness.h"

// The W value whose flag the first pass of frame f finds raised: the row holding the
// mark has just started (0 when none).
inline int32_t mark_found(const std::vector<ShownFrame>& frames, size_t f, const std::vector<SyncMark>& marks) {
  const ShownFrame& s = frames[f];
  if (f > 0 && frames[f - 1].position == s.position && frames[f - 1].row == s.row) return 0;
  for (const SyncMark& m : marks)
    if (m.position == s.position && m.row == s.row) return m.value;
  return 0;
}

// Target and shown palettes and what was last sent to the colour table, components
// interleaved as the table holds them.
struct PaletteModel {
  std::array<int32_t, 768> target{};
  std::array<int32_t, 768> shown{};
  std::array<int32_t, 768> sent{};

  void set_target(const uint8_t* palette) { std::copy(palette, palette + 768, target.begin()); }
  void clear_target() { target.fill(0); }
  void step_in() {
    for (int32_t i = 0; i < 768; ++i)
      if (shown[i] != target[i]) ++shown[i];
    sent = shown;
  }
  void step() {
    for (int32_t i = 0; i < 768; ++i) shown[i] += (target[i] > shown[i]) - (target[i] < shown[i]);
    sent = shown;
  }
  void brighten(int32_t amount) {
    for (int32_t& c : shown) c = std::min(63, c + amount);
  }
  bool shows(const std::vector<uint8_t>& dac) const {
    for (int32_t i = 0; i < 768; ++i)
      if (dac[i] != sent[i]) return false;
    return true;
  }
};

// Sets every sync flag, so a test sees which ones an effect clears and which it keeps.
inline void raise_all_sync_flags() { sync_hit = sync_flag2 = sync_flag3 = sync_flag4 = sync_flag5 = 1; }

// The flags as {sync_hit, sync_flag2, ..., sync_flag5}.
inline std::array<int32_t, 5> sync_flags() {
  return {sync_hit.load(), sync_flag2.load(), sync_flag3.load(), sync_flag4.load(), sync_flag5.load()};
}
