#pragma once
// Where a module's song is when: the start of every order position, from the player's
// scan of the module at load, and where its sync commands sit.
#include <cstdint>
#include <vector>

#include "music/xm_sync_scan.h"

struct PositionTime {
  double seconds;
  int32_t pattern;
  int32_t rows;
};
struct SongMap {
  std::vector<PositionTime> positions;  // one per order position
  double seconds = 0;                   // the whole song
  std::vector<SyncCell> syncs;          // every W, in pattern, row and channel order
};

// The song time at `position`, `row` (rows of a position taken as equally long);
// positions past the last are the song's end.
double song_seconds_at(const SongMap& map, int32_t position, int32_t row);
