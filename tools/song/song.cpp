/*
 * Assembles the song module from the instruments and composed patterns, adds sync marks to those
 * patterns, orders each position to play its own pattern in turn, then serialises the module.
 */
#include "tools/song/song.h"

#include "tools/song/song_instruments.h"
#include "tools/song/song_score.h"
#include "tools/song/xm_writer.h"

std::vector<uint8_t> make_song_module() {
  XmModule m;
  m.name = "raw5";
  m.channels = kSongChannels;
  m.speed = 6;
  m.bpm = 125;
  m.instruments = make_song_instruments();
  m.patterns = compose_song_patterns();
  place_sync_marks(m.patterns);
  for (int32_t position = 0; position < kSongPositions; ++position)
    m.orders.push_back(static_cast<uint8_t>(position));
  return write_xm(m);
}
