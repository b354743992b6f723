#pragma once
// Finds the sync commands (effect W) in a FastTracker 2 module's patterns. The player
// library would play a W as an arpeggio, so each one is recorded and its effect bytes
// are cleared before the module is handed over.
#include <cstdint>
#include <vector>

struct SyncCell {
  int32_t pattern;
  int32_t row;
  int32_t channel;
  int32_t value;
  bool operator==(const SyncCell&) const = default;
};

constexpr int32_t kXmEffectSync = 32;  // 'W'

// Returns a MusicResult: kMusicOk, kMusicNotAModule or kMusicTruncatedModule. Every
// length and count is checked against the size of `data`; on success `cells` holds
// every W in pattern, row and channel order and `data` has them cleared.
int32_t strip_xm_syncs(std::vector<uint8_t>& data, std::vector<SyncCell>& cells);
// The same walk for any effect number (0..35): strip_xm_syncs is strip_xm_effect with 'W'.
int32_t strip_xm_effect(std::vector<uint8_t>& data, uint8_t effect, std::vector<SyncCell>& cells);
