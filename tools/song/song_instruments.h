#pragma once
// The song's instruments, synthesised in code. Numbers are the module's instrument numbers.
#include <cstdint>
#include <vector>

#include "tools/song/xm_writer.h"

enum SongInstrument : uint8_t {
  kKick = 1,
  kSnare,
  kClosedHat,
  kOpenHat,
  kCrash,
  kRiser,
  kBass,
  kPad,
  kLead,
  kPluck,
  kLeadLayer,  // a thinner, slightly sharper voice that doubles the lead on the other side
  kShaker,     // short bright noise for sixteenths
  kLastInstrument = kShaker,
};

// Drums and effects sound at their recorded pitch on this note (C-4).
constexpr uint8_t kDrumNote = 49;

std::vector<XmInstrument> make_song_instruments();
