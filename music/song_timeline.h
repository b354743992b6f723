#pragma once
// The song as the native player hears it, written at build time for a build that has no
// module player (the web page): every row start with its sample and syncs, and the
// start time of every order position; its last line, "end rows N", marks it whole.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "music/module_player.h"

struct SongTimeline {
  int32_t rate = 44100;
  int32_t channels = 2;
  int32_t order_count = 0;
  double seconds = 0;
  std::vector<PositionTime> positions;
  std::vector<RowStart> rows;  // the last one, at position `order_count`, is the song's end
};

constexpr const char* kSongTimelineName = "mode13.timeline";

void write_song_timeline(std::FILE* out, const SongTimeline& timeline);
// False when the file is not a whole timeline (cut short, even at a line's end, included).
bool read_song_timeline(std::FILE* in, SongTimeline& timeline);
