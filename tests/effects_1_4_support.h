#pragma once
// Shared by the tests of the first four effects: the show's assets, the count of
// per-tick passes behind each frame, and the fade-in every one of the four effects
// starts with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "control/assets.h"
#include "gfx/palette.h"
#include "tests/effect_harness.h"

namespace effects_1_4 {

// The show's assets from the generated default data set (once per process).
inline void prepare_assets() { load_default_assets(); }

// passes[k]: the per-tick passes run up to frame k, counted from the effect's start.
inline std::vector<int32_t> tick_passes(const EffectHarness& h) { return ::tick_passes(h.frames, h.start_tick); }

// The catch-up of every frame but the first replayed `ticks_per_frame` ticks.
inline void expect_steady_clock(const EffectHarness& h, int32_t ticks_per_frame) {
  const std::vector<int32_t> passes = tick_passes(h);
  ASSERT_GT(passes.size(), 10u);
  for (size_t k = 2; k < passes.size(); ++k) ASSERT_EQ(passes[k] - passes[k - 1], ticks_per_frame) << "frame " << k;
}

// From a clear shown palette, one step at set-up and one per tick: each component of
// frame k is min(target, 1 + passes[k]), checked until the fade is complete.
inline void expect_fade_in(const EffectHarness& h, const uint8_t* palette) {
  const std::vector<int32_t> passes = tick_passes(h);
  size_t k = 0;
  for (; k < passes.size() && passes[k] <= 64; ++k) {
    for (int32_t i = 0; i < 768; ++i)
      ASSERT_EQ(h.frames[k].dac[i], std::min<int32_t>(palette[i], 1 + passes[k])) << "frame " << k << " entry " << i;
  }
  ASSERT_LT(k, passes.size());
  EXPECT_TRUE(std::equal(palette, palette + 768, h.frames[k].dac.begin()));
}

// Patterns from `position` on get `rows` rows, to keep long runs short.
inline void shorten_positions(XmModule& song, int32_t position, int32_t rows) {
  for (size_t p = position; p < song.patterns.size(); ++p) {
    XmPattern shorter(rows, song.patterns[p].channels);
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < shorter.channels; ++c) shorter.at(r, c) = song.patterns[p].at(r, c);
    song.patterns[p] = shorter;
  }
}

}  // namespace effects_1_4
