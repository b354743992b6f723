#pragma once
// The arrangement: what plays in each order position.
#include <cstdint>

struct Chord {
  int32_t root;  // pitch class, C = 0
  bool minor;
};

enum class Drums {
  kNone, kTicks, kVerse, kFour, kSkip, kDrop, kPush, kAccent, kChorus, kBreak, kHalf, kLight, kBuild, kRoll,
  kRush, kHit, kLastHit
};
enum class Bass { kNone, kSustain, kOctave, kDrive, kHalf, kStabs, kPulse };
enum class Pad { kNone, kFadeIn, kHold, kStabs };
enum class Arp { kNone, kUp, kUpDown, kEighths, kHigh };

struct PositionPlan {
  const Chord* chords;  // one per bar
  int32_t transpose;
  int32_t rows;         // the pattern's length; a bar is 16 rows
  Drums drums;
  bool fill;            // a snare fill over the last 16 rows
  int32_t crack_row;    // a snare crack on three rows from this one (thunder), or -1
  Bass bass;
  int32_t bass_volume;
  Pad pad;
  int32_t pad_volume;
  const char* melody;   // up to 64 steps, or nullptr
  int32_t lead_volume;
  Arp arp;
  int32_t arp_volume;
  int32_t shaker_volume;  // sixteenths of bright noise, 0 for none
  bool crash;           // on row 0
  bool riser;           // ending with the position
  int32_t level;        // percent: every volume of the position is scaled by it
  int32_t release_row;  // from 16 rows before it the sound fades, at it everything is let go
};

constexpr int32_t kNoRelease = 256;
constexpr int32_t kPlannedPositions = 40;

extern const PositionPlan kSongPlan[kPlannedPositions];

// 125 BPM at speed 6: a row lasts 120 ms.
constexpr double kRowSeconds = 0.12;

// Where position `position` starts in the song (position kPlannedPositions: its end).
double position_start_seconds(int32_t position);
