#pragma once
// The arrangement: what plays in each order position.
#include <cstdint>

struct Chord {
  int32_t root;  // pitch class, C = 0
  bool minor;
};

enum class Drums { kNone, kTicks, kVerse, kFour, kBreak, kHalf, kLight, kBuild, kRoll, kHit, kLastHit };
enum class Bass { kNone, kSustain, kOctave, kDrive, kHalf, kStabs };
enum class Pad { kNone, kFadeIn, kHold, kStabs };
enum class Arp { kNone, kUp, kUpDown, kEighths, kHigh };

struct PositionPlan {
  const Chord* chords;  // one per bar
  int32_t transpose;
  Drums drums;
  bool fill;            // a snare fill in the last bar
  Bass bass;
  Pad pad;
  int32_t pad_volume;
  const char* melody;   // 64 steps, or nullptr
  int32_t lead_volume;
  Arp arp;
  int32_t arp_volume;
  bool crash;           // on row 0
  bool riser;           // over the last two bars
  int32_t level;        // percent: every volume of the position is scaled by it
  int32_t release_row;  // from 16 rows before it the sound fades, at it everything is let go
};

constexpr int32_t kNoRelease = 64;

extern const PositionPlan kSongPlan[40];
