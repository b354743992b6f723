#pragma once
// The score of the song: one 64-row pattern per order position, 16 rows a bar in 4/4,
// written from a plan of sections (chords, drums, bass, pad, melody, arpeggio, effects).
#include <cstdint>
#include <vector>

#include "tools/xm_writer.h"

enum SongChannel : int32_t {
  kChKick,
  kChSnare,
  kChHat,
  kChBass,
  kChPad1,
  kChPad2,
  kChPad3,
  kChLead,
  kChEcho,
  kChArp,
  kChFx,
  kChSync,
  kSongChannels,
};

constexpr int32_t kSongPositions = 40;
constexpr int32_t kSongRows = 64;

// The patterns of positions 0..39, without sync marks.
std::vector<XmPattern> compose_song_patterns();

// Writes the sync marks (effect W) of every position into the sync channel.
void place_sync_marks(std::vector<XmPattern>& patterns);
