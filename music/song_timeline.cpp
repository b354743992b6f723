/*
 * Writes and reads the timeline as whitespace-separated text: a version 2 header, then position
 * lines, row lines and a closing end line carrying the row count.
 */
#include "music/song_timeline.h"

#include <cstring>
#include <iterator>

void write_song_timeline(std::FILE* out, const SongTimeline& t) {
  std::fprintf(out, "mode13-timeline 2\nrate %d channels %d orders %d seconds %.6f\n", t.rate, t.channels,
               t.order_count, t.seconds);
  for (const PositionTime& p : t.positions) std::fprintf(out, "position %.6f %d %d\n", p.seconds, p.pattern, p.rows);
  for (const RowStart& r : t.rows) {
    // Each row line lists its sync_count values after the four fixed fields.
    std::fprintf(out, "row %lld %d %d %d", static_cast<long long>(r.first_sample), r.position, r.row, r.sync_count);
    for (int32_t i = 0; i < r.sync_count; ++i) std::fprintf(out, " %d", r.sync_values[i]);
    std::fputc('\n', out);
  }
  std::fprintf(out, "end rows %zu\n", t.rows.size());
}

bool read_song_timeline(std::FILE* in, SongTimeline& t) {
  // Starts from a default timeline, so a refused file leaves whatever was read before the failure.
  t = SongTimeline{};
  int version = 0;
  if (std::fscanf(in, "mode13-timeline %d rate %d channels %d orders %d seconds %lf", &version, &t.rate,
                  &t.channels, &t.order_count, &t.seconds) != 5 || version != 2)
    return false;
  char word[16];
  while (std::fscanf(in, "%15s", word) == 1) {
    if (std::strcmp(word, "position") == 0) {
      PositionTime p{};
      if (std::fscanf(in, "%lf %d %d", &p.seconds, &p.pattern, &p.rows) != 3) return false;
      t.positions.push_back(p);
    } else if (std::strcmp(word, "row") == 0) {
      RowStart r{};
      long long first = 0;
      if (std::fscanf(in, "%lld %d %d %d", &first, &r.position, &r.row, &r.sync_count) != 4) return false;
      // A count above the 64 values a RowStart holds, or below 0, refuses the file.
      if (r.sync_count < 0 || r.sync_count > static_cast<int32_t>(std::size(r.sync_values))) return false;
      r.first_sample = first;
      for (int32_t i = 0; i < r.sync_count; ++i) {
        int v = 0;
        if (std::fscanf(in, "%d", &v) != 1) return false;
        // Only the low byte of each value is kept.
        r.sync_values[i] = static_cast<uint8_t>(v);
      }
      t.rows.push_back(r);
    } else if (std::strcmp(word, "end") == 0) {
      // The last line: a file cut anywhere before it, even at a line's end, is refused.
      unsigned long long rows = 0;
      char rest = 0;
      // The count must match the rows read, and anything but whitespace after it refuses the file.
      return std::fscanf(in, " rows %llu", &rows) == 1 && rows == t.rows.size() && std::fscanf(in, " %c", &rest) == EOF;
    } else {
      return false;
    }
  }
  // Input that runs out before the end line is refused.
  return false;
}
