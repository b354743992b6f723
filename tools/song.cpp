#include "tools/song.h"

#include <cmath>

#include "tools/xm_writer.h"

// A plain beat over the 40 positions the show needs, until the real song is written.
std::vector<uint8_t> make_song_module() {
  XmModule m;
  m.name = "raw5";
  m.channels = 4;
  m.speed = 6;
  m.bpm = 125;
  XmInstrument tone;
  tone.name = "tone";
  XmSample s;
  for (int i = 0; i < 64; ++i) s.data.push_back(static_cast<int16_t>(9000 * std::sin(i * 2 * M_PI / 64)));
  s.loop_length = 64;
  tone.samples.push_back(s);
  tone.volume_envelope.points = {{0, 64}, {8, 40}, {40, 0}};
  m.instruments.push_back(tone);
  XmPattern p(64, m.channels);
  for (int row = 0; row < 64; row += 8) {
    p.at(row, 0) = {37, 1, 0, 0, 0};
    p.at(row + 4, 1) = {49, 1, 0x30, 0, 0};
  }
  m.patterns.push_back(p);
  m.orders.assign(40, 0);
  return write_xm(m);
}
