/*
 * Interpolates song time between the scanned position starts.
 */
#include "music/song_map.h"

double song_seconds_at(const SongMap& map, int32_t position, int32_t row) {
  const auto count = static_cast<int32_t>(map.positions.size());
  if (position < 0) return 0;
  if (position >= count) return map.seconds;
  const PositionTime& at = map.positions[position];
  const double next = position + 1 < count ? map.positions[position + 1].seconds : map.seconds;
  // A 64-row position at 10 s with the next at 18 s gives 14 s at row 32.
  return at.rows > 0 ? at.seconds + (next - at.seconds) * row / at.rows : at.seconds;
}
