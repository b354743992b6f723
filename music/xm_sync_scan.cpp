/*
 * Checks an FT2 extended module's header, walks each pattern's packed cells to record and zero
 * every cell carrying one chosen effect, then checks that the instrument and sample headers after
 * the patterns lie inside the buffer. strip_xm_effect reads the header and steps a running offset
 * through patterns and instruments. scan_pattern decodes one pattern's packed cells and appends
 * matches to `cells`. The little-endian readers below do no bounds checks of their own; every
 * offset passed to them is checked first.
 */
#include "music/xm_sync_scan.h"

#include <cstring>

#include "music/music_result.h"

namespace {

uint32_t read_u16(const std::vector<uint8_t>& d, size_t at) { return d[at] | (d[at + 1] << 8); }

uint32_t read_u32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}

// Walks one packed pattern; stops quietly where its data runs short.
void scan_pattern(std::vector<uint8_t>& d, size_t begin, size_t end, int32_t pattern,
                  int32_t rows, int32_t channels, uint8_t effect, std::vector<SyncCell>& cells) {
  size_t p = begin;
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t channel = 0; channel < channels; ++channel) {
      if (p >= end) return;
      // A cell whose first byte lacks the high bit has all five fields stored and its first byte
      // is field 0 itself; with the bit set, that byte is a mask of which fields follow.
      uint8_t flags = 0x1F;
      if (d[p] & 0x80) flags = d[p++];
      size_t effect_at = 0, param_at = 0;
      for (int field = 0; field < 5; ++field) {
        if (!(flags & (1 << field))) continue;
        if (p >= end) return;
        // Field 3 is the effect number and field 4 its parameter; a cell may carry either one
        // alone.
        if (field == 3) effect_at = p;
        if (field == 4) param_at = p;
        ++p;
      }
      // An offset of 0 means the field was absent; real offsets are never 0, because pattern data
      // starts after the module header.
      if (effect_at && d[effect_at] == effect) {
        cells.push_back({pattern, row, channel, param_at ? d[param_at] : 0});
        // The bytes are zeroed in place, not removed, so the pattern's packed size and every later
        // offset stay valid.
        d[effect_at] = 0;
        if (param_at) d[param_at] = 0;
      }
    }
  }
}

}  // namespace

int32_t strip_xm_syncs(std::vector<uint8_t>& d, std::vector<SyncCell>& cells) {
  return strip_xm_effect(d, kXmEffectSync, cells);
}

int32_t strip_xm_effect(std::vector<uint8_t>& d, uint8_t effect, std::vector<SyncCell>& cells) {
  cells.clear();
  const size_t size = d.size();
  // 80 bytes covers the ID text and every header field read below, the last one at offset 72.
  if (size < 80 || std::memcmp(d.data(), "Extended Module: ", 17) != 0) return kMusicNotAModule;
  const uint32_t version = read_u16(d, 58);
  const uint32_t header_size = read_u32(d, 60);
  const uint32_t channels = read_u16(d, 68);
  const uint32_t patterns = read_u16(d, 70);
  const uint32_t instruments = read_u16(d, 72);
  if (header_size < 20 || channels == 0 || channels > 64 || patterns > 256 || instruments > 128)
    return kMusicNotAModule;
  // The header size is counted from offset 60, where it is stored, so the first pattern header
  // starts at 60 + header_size.
  size_t at = 60 + static_cast<size_t>(header_size);
  if (at > size) return kMusicTruncatedModule;

  const bool old_layout = version < 0x0103;  // rows stored as one byte, minus one
  for (uint32_t pattern = 0; pattern < patterns; ++pattern) {
    // 9 bytes is the new layout's shortest pattern header; it also covers the old layout's reads,
    // which end at at + 7.
    if (at + 9 > size) return kMusicTruncatedModule;
    const uint32_t header_length = read_u32(d, at);
    const uint32_t rows = old_layout ? d[at + 5] + 1u : read_u16(d, at + 5);
    const uint32_t packed_size = old_layout ? read_u16(d, at + 6) : read_u16(d, at + 7);
    // The check is written as `header_length > size - at` rather than `at + header_length > size`,
    // so a huge 32-bit length cannot wrap the sum.
    if (header_length < (old_layout ? 8u : 9u) || header_length > size - at)
      return kMusicTruncatedModule;
    const size_t data = at + header_length;
    if (packed_size > size - data) return kMusicTruncatedModule;
    scan_pattern(d, data, data + packed_size, static_cast<int32_t>(pattern),
                 static_cast<int32_t>(rows), static_cast<int32_t>(channels), effect, cells);
    at = data + packed_size;
  }

  // The instruments follow; only their headers must be there (short sample data is
  // played as far as it goes).
  for (uint32_t instrument = 0; instrument < instruments; ++instrument) {
    if (at + 29 > size) return kMusicTruncatedModule;
    const uint32_t instrument_size = read_u32(d, at);
    const uint32_t samples = read_u16(d, at + 27);
    if (instrument_size < 29 || instrument_size > size - at) return kMusicTruncatedModule;
    if (samples == 0) {
      at += instrument_size;
      continue;
    }
    // The sample header size is stored at offset 29, so the instrument header must reach at least
    // byte 32.
    if (instrument_size < 33) return kMusicTruncatedModule;
    const uint32_t sample_header_size = read_u32(d, at + 29);
    at += instrument_size;
    uint64_t sample_bytes = 0;
    for (uint32_t s = 0; s < samples; ++s) {
      if (sample_header_size < 4 || sample_header_size > size - at) return kMusicTruncatedModule;
      sample_bytes += read_u32(d, at);
      at += sample_header_size;
    }
    // Sample data that reaches or runs past the end moves `at` to the end, which only the last
    // instrument may do. Example: with 3 instruments, if the second one's samples overrun, the
    // result is kMusicTruncatedModule.
    if (sample_bytes >= size - at) {
      at = size;
      if (instrument + 1 < instruments) return kMusicTruncatedModule;
    } else {
      at += sample_bytes;
    }
  }
  return kMusicOk;
}
