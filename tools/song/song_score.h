#pragma once
// The score of the song: one pattern per order position (most of them 64 rows), 16 rows a
// bar in 4/4, written from a plan of sections (chords, drums, bass, pad, melody, arpeggio,
// effects).
#include <cstdint>
#include <vector>

#include "tools/song/xm_writer.h"

enum SongChannel : int32_t {
  kChKick = 0,
  kChSnare = 1,
  kChHat = 2,
  kChBass = 3,
  kChPad = 4,  // two banks of three: a new chord starts on one while the other releases
  kChLead = 10,
  kChLayer = 11,   // the melody in another voice, on the other side
  kChEcho = 12,    // the melody again three rows later, on the right
  kChEcho2 = 13,   // and six rows later, on the left
  kChDouble = 14,  // an octave below the melody in the finale
  kChArp = 15,
  kChFx = 16,
  kChSync = 17,
  kChShaker = 18,
  kSongChannels = 19,
};

constexpr int32_t kSongPositions = 40;
constexpr int32_t kSongRows = 64;  // the longest pattern

// The patterns of positions 0..39, without sync marks.
std::vector<XmPattern> compose_song_patterns();

// Writes the sync marks (effect W) of every position into the sync channel.
void place_sync_marks(std::vector<XmPattern>& patterns);
