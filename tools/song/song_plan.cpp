#include "tools/song/song_plan.h"

// A minor, 125 BPM at speed 6; the chorus leans on C major, the finale and the close are a
// whole tone higher (B minor).
namespace {

constexpr Chord kMain[4] = {{9, true}, {5, false}, {0, false}, {7, false}};     // Am F C G
constexpr Chord kVerse[4] = {{9, true}, {4, true}, {2, true}, {7, false}};      // Am Em Dm G
constexpr Chord kAlt[4] = {{2, true}, {7, false}, {0, false}, {4, false}};      // Dm G C E
constexpr Chord kCalm[4] = {{5, false}, {7, false}, {4, true}, {9, true}};      // F G Em Am
constexpr Chord kBridge[4] = {{5, false}, {7, false}, {4, false}, {4, false}};  // F G E E
constexpr Chord kTurn[4] = {{4, false}, {4, false}, {4, false}, {4, false}};    // E
constexpr Chord kTension[4] = {{2, true}, {2, true}, {4, false}, {4, false}};   // Dm Dm E E
constexpr Chord kChorus[4] = {{0, false}, {7, false}, {9, true}, {5, false}};   // C G Am F
constexpr Chord kFinale[4] = {{9, true}, {7, false}, {5, false}, {4, false}};   // Am G F E
constexpr Chord kCadence[4] = {{2, true}, {4, false}, {9, true}, {9, true}};    // Dm E Am Am
constexpr Chord kSilence[4] = {{9, true}, {9, true}, {9, true}, {9, true}};

// Melodies, one step a row: a note, '.' to hold, '-' to release.
constexpr const char* kThemeA1 =
    "E5 . . . A5 . . . G5 . E5 . . . D5 . | C5 . . . . . A4 . C5 . D5 . . . E5 . |"
    "G5 . . . E5 . . . C5 . . . D5 . E5 . | D5 . . . . . . . B4 . . . - . . .";
constexpr const char* kThemeA2 =
    "E5 . . . A5 . . . B5 . C6 . . . B5 . | A5 . . . . . F5 . A5 . C6 . . . A5 . |"
    "G5 . . . E5 . G5 . C6 . . . B5 . G5 . | B5 . . . A5 . . . G5 . . . . . - .";
constexpr const char* kThemeB1 =
    "F5 . . . E5 . D5 . . . A4 . D5 . F5 . | G5 . . . . . F5 . E5 . D5 . . . B4 . |"
    "C5 . . . E5 . G5 . . . C6 . B5 . G5 . | G#5 . . . . . . . B5 . . . E5 . . .";
constexpr const char* kThemeB2 =
    "A5 . . . F5 . . . D5 . F5 . A5 . . . | B5 . . . . . G5 . D5 . . . G5 . . . |"
    "C6 . . . . . G5 . E5 . . . G5 . C6 . | B5 . . . G#5 . . . E5 . . . - . . .";
// Low and close, over Am Em Dm G.
constexpr const char* kVerse1 =
    "A4 . . . C5 . E5 . . . D5 . C5 . . . | B4 . . . . . G4 . . . B4 . E5 . . . |"
    "F5 . . . E5 . D5 . . . A4 . D5 . . . | D5 . . . B4 . . . G4 . . . - . . .";
constexpr const char* kVerse2 =
    "A4 . C5 . E5 . A5 . . . G5 . E5 . . . | G5 . . . E5 . B4 . . . E5 . G5 . . . |"
    "A5 . . . F5 . D5 . . . F5 . A5 . . . | B5 . . . . . G5 . D5 . . . - . . .";
constexpr const char* kCalm1 =
    "A5 . . . . . . . . . . . G5 . . . | F5 . . . . . . . D5 . . . . . . . |"
    "E5 . . . . . . . B4 . . . G5 . . . | A5 . . . . . . . . . . . - . . .";
constexpr const char* kCalm2 =
    "C6 . . . . . . . B5 . . . A5 . . . | B5 . . . . . . . G5 . . . D5 . . . |"
    "E5 . . . G5 . . . B5 . . . E6 . . . | C6 . . . . . B5 . A5 . . . . . - .";
// The chorus, over C G Am F: falling lines that answer each other.
constexpr const char* kChorus1 =
    "C6 . . . B5 . G5 . . . E5 . G5 . . . | B5 . . . A5 . G5 . . . D5 . G5 . . . |"
    "C6 . . . B5 . A5 . . . E5 . A5 . . . | A5 . . . G5 . F5 . . . C5 . - . . .";
constexpr const char* kChorus2 =
    "E6 . . . D6 . C6 . . . G5 . C6 . D6 . | D6 . . . . . B5 . G5 . . . B5 . . . |"
    "C6 . . . E6 . . . A5 . . . C6 . E6 . | F6 . . . E6 . C6 . A5 . . . C6 . - .";
constexpr const char* kChorus3 =
    "G5 . C6 . E6 . . . D6 . C6 . . . G5 . | B5 . D6 . G6 . . . F6 . D6 . . . B5 . |"
    "C6 . . . A5 . C6 . E6 . . . D6 . C6 . | C6 . . . A5 . . . F5 . . . G5 . . .";
// The finale's hook over Am G F E, each bar the same figure a step lower, then the
// dominant climbing.
constexpr const char* kHook1 =
    "A5 . . A5 . . C6 . . . B5 . A5 . . . | G5 . . G5 . . B5 . . . A5 . G5 . . . |"
    "F5 . . F5 . . A5 . . . G5 . F5 . . . | E5 . . . G#5 . . . B5 . . . E6 . . .";
constexpr const char* kHook2 =
    "C6 . . C6 . . E6 . . . D6 . C6 . B5 . | B5 . . B5 . . D6 . . . C6 . B5 . A5 . |"
    "A5 . . A5 . . C6 . . . B5 . A5 . G5 . | G#5 . . . B5 . . . E6 . . . D6 . B5 .";
constexpr const char* kHook3 =
    "A5 . . A5 . . C6 . . . B5 . A5 . . . | G5 . . G5 . . B5 . . . A5 . G5 . . . |"
    "F5 . . F5 . . A5 . . . G5 . F5 . . . | E5 . . . G#5 . . . B5 . . . - . . .";
constexpr const char* kClose1 =
    "A5 . . . . . . . C6 . . . . . . . | B5 . . . . . . . G5 . . . D5 . . . |"
    "E5 . . . . . . . . . . . . . . . | - . . . . . . . . . . . . . . .";
// iv, V and the tonic, let go after six rows so that its echoes end with the position.
constexpr const char* kClose2 =
    "F5 . . . A5 . . . D6 . . . C6 . A5 . | G#5 . . . . . B5 . . . . . E5 . . . |"
    "A5 . . . . . - .";

}  // namespace

// Sections follow the show: intro 0-1, groove 2-3, credits 4-6, verse 7-8, theme B 9-10,
// theme 11-12, bridge 13, interlude 14-16, theme B 17-18, first breakdown 19, drop 20-24,
// a short snare run under the fade to black 25, rebuild 26-27, build-up 28-29, chorus
// 30-33, finale 34-36 a tone higher, close 37-38 ending on a cadence that has died away
// before position 39, where the show ends; 39 is silent. Positions 1, 19, 22, 25 and 38
// end as the picture's fade to black completes.
const PositionPlan kSongPlan[kPlannedPositions] = {
    // chords  tr rows drums           fill   crack bass           bv  pad           pv  melody     lv  arp            av  shk crash  riser  lvl release
    {kMain,    0, 64, Drums::kNone,    false, -1, Bass::kNone,    0,  Pad::kFadeIn, 44, nullptr,   0,  Arp::kEighths, 18,  0, false, false, 100, kNoRelease},
    {kMain,    0, 55, Drums::kTicks,   true,  -1, Bass::kSustain, 36, Pad::kHold,   44, nullptr,   0,  Arp::kEighths, 26,  0, false, true,  100, kNoRelease},
    {kMain,    0, 64, Drums::kFour,    false, -1, Bass::kOctave,  40, Pad::kHold,   40, nullptr,   0,  Arp::kUp,      26, 10, true,  false,  86, kNoRelease},
    {kMain,    0, 64, Drums::kSkip,    true,  -1, Bass::kOctave,  40, Pad::kHold,   40, nullptr,   0,  Arp::kUp,      28, 10, false, false,  86, kNoRelease},
    {kMain,    0, 64, Drums::kSkip,    false, -1, Bass::kDrive,   40, Pad::kHold,   38, nullptr,   0,  Arp::kUpDown,  32, 12, true,  false,  88, kNoRelease},
    {kMain,    0, 64, Drums::kFour,    false, -1, Bass::kDrive,   40, Pad::kHold,   38, kThemeA1,  44, Arp::kUpDown,  26, 12, true,  false,  88, kNoRelease},
    {kMain,    0, 64, Drums::kSkip,    true,  -1, Bass::kDrive,   40, Pad::kHold,   38, kThemeA2,  44, Arp::kUpDown,  26, 12, false, false,  88, kNoRelease},
    {kVerse,   0, 64, Drums::kVerse,   false, -1, Bass::kHalf,    40, Pad::kHold,   40, kVerse1,   48, Arp::kEighths, 26,  0, true,  false,  78, kNoRelease},
    {kVerse,   0, 64, Drums::kVerse,   true,  -1, Bass::kHalf,    40, Pad::kHold,   40, kVerse2,   48, Arp::kEighths, 26,  8, false, false,  78, kNoRelease},
    {kAlt,     0, 64, Drums::kBreak,   false, 16, Bass::kDrive,   40, Pad::kHold,   38, kThemeB1,  48, Arp::kUpDown,  26, 10, true,  false,  84, kNoRelease},
    {kAlt,     0, 64, Drums::kBreak,   true,  40, Bass::kDrive,   40, Pad::kHold,   38, kThemeB2,  48, Arp::kUpDown,  26, 10, false, false,  84, kNoRelease},
    {kMain,    0, 64, Drums::kFour,    false, 16, Bass::kDrive,   42, Pad::kHold,   38, kThemeA1,  48, Arp::kHigh,    24, 14, true,  false,  90, kNoRelease},
    {kMain,    0, 64, Drums::kDrop,    true,  -1, Bass::kDrive,   42, Pad::kHold,   38, kThemeA2,  48, Arp::kHigh,    24, 14, false, true,   90, kNoRelease},
    {kBridge,  0, 64, Drums::kHalf,    true,  -1, Bass::kStabs,   40, Pad::kStabs,  46, nullptr,   0,  Arp::kUp,      30,  0, true,  false,  92, kNoRelease},
    {kCalm,    0, 64, Drums::kLight,   false, -1, Bass::kSustain, 36, Pad::kHold,   40, nullptr,   0,  Arp::kUpDown,  28,  0, false, false,  50, kNoRelease},
    {kCalm,    0, 64, Drums::kLight,   false, -1, Bass::kHalf,    36, Pad::kHold,   38, kCalm1,    44, Arp::kEighths, 24,  0, false, false,  56, kNoRelease},
    {kCalm,    0, 64, Drums::kLight,   true,  -1, Bass::kHalf,    36, Pad::kHold,   38, kCalm2,    44, Arp::kEighths, 24,  6, false, true,   62, kNoRelease},
    {kAlt,     0, 64, Drums::kAccent,  false, -1, Bass::kDrive,   40, Pad::kHold,   38, kThemeB1,  48, Arp::kUp,      26, 12, true,  false,  86, kNoRelease},
    {kAlt,     0, 64, Drums::kAccent,  true,  -1, Bass::kDrive,   40, Pad::kHold,   38, kThemeB2,  48, Arp::kUp,      26, 12, false, false,  86, kNoRelease},
    {kVerse,   0, 56, Drums::kNone,    false, -1, Bass::kSustain, 36, Pad::kHold,   44, kVerse2,   40, Arp::kUpDown,  28,  0, false, true,   76, kNoRelease},
    {kMain,    0, 64, Drums::kDrop,    false, -1, Bass::kDrive,   50, Pad::kHold,   22, kThemeA1,  40, Arp::kUpDown,  18, 60, true,  false,  90, kNoRelease},
    {kMain,    0, 64, Drums::kDrop,    true,  -1, Bass::kDrive,   50, Pad::kHold,   22, kThemeA2,  40, Arp::kUpDown,  18, 60, false, false,  90, kNoRelease},
    {kAlt,     0, 52, Drums::kBreak,   true,  -1, Bass::kDrive,   48, Pad::kHold,   32, kThemeB1,  44, Arp::kHigh,    24, 52, true,  false,  92, kNoRelease},
    {kMain,    0, 64, Drums::kDrop,    false, -1, Bass::kDrive,   48, Pad::kHold,   32, kThemeA1,  44, Arp::kUp,      26, 52, true,  false,  92, kNoRelease},
    {kAlt,     0, 64, Drums::kFour,    true,  -1, Bass::kDrive,   48, Pad::kHold,   32, kThemeB2,  44, Arp::kUp,      26, 52, false, false,  92, kNoRelease},
    {kTurn,    0, 12, Drums::kRush,    false, -1, Bass::kPulse,   44, Pad::kHold,   34, nullptr,   0,  Arp::kNone,     0, 16, true,  true,   84, kNoRelease},
    {kCalm,    0, 64, Drums::kHalf,    false, -1, Bass::kHalf,    40, Pad::kHold,   38, kCalm1,    44, Arp::kEighths, 24,  8, false, false,  80, kNoRelease},
    {kCalm,    0, 64, Drums::kHalf,    true,  -1, Bass::kHalf,    40, Pad::kHold,   38, kCalm2,    44, Arp::kEighths, 24,  8, false, false,  80, kNoRelease},
    {kVerse,   0, 64, Drums::kBuild,   false, -1, Bass::kOctave,  40, Pad::kHold,   36, nullptr,   0,  Arp::kUp,      26, 12, false, false,  84, kNoRelease},
    {kTension, 0, 64, Drums::kRoll,    false, -1, Bass::kPulse,   42, Pad::kHold,   36, nullptr,   0,  Arp::kUp,      28, 16, false, true,   88, kNoRelease},
    {kChorus,  0, 64, Drums::kChorus,  false, -1, Bass::kDrive,   44, Pad::kHold,   38, kChorus1,  46, Arp::kUpDown,  26, 16, true,  false,  90, kNoRelease},
    {kChorus,  0, 64, Drums::kChorus,  true,  -1, Bass::kDrive,   44, Pad::kHold,   38, kChorus2,  46, Arp::kUpDown,  26, 16, false, false,  90, kNoRelease},
    {kChorus,  0, 64, Drums::kChorus,  false, -1, Bass::kOctave,  44, Pad::kHold,   38, kChorus1,  46, Arp::kHigh,    24, 16, true,  false,  90, kNoRelease},
    {kChorus,  0, 64, Drums::kChorus,  true,  -1, Bass::kOctave,  44, Pad::kHold,   38, kChorus3,  46, Arp::kHigh,    24, 16, false, true,   90, kNoRelease},
    {kFinale,  2, 64, Drums::kPush,    false, -1, Bass::kPulse,   52, Pad::kHold,   38, kHook1,    50, Arp::kUpDown,  26, 24, true,  false, 100, kNoRelease},
    {kFinale,  2, 64, Drums::kPush,    true,  -1, Bass::kPulse,   52, Pad::kHold,   38, kHook2,    50, Arp::kUpDown,  26, 24, true,  false, 100, kNoRelease},
    {kFinale,  2, 64, Drums::kPush,    true,  -1, Bass::kPulse,   52, Pad::kHold,   38, kHook3,    50, Arp::kHigh,    24, 24, true,  false, 100, kNoRelease},
    {kCalm,    2, 64, Drums::kNone,    false, -1, Bass::kSustain, 36, Pad::kHold,   46, kClose1,   40, Arp::kEighths, 26,  0, true,  false,  88, kNoRelease},
    {kCadence, 2, 50, Drums::kLastHit, false, -1, Bass::kSustain, 36, Pad::kHold,   46, kClose2,   40, Arp::kEighths, 22,  0, false, false,  88, 44},
    {kSilence, 2, 64, Drums::kNone,    false, -1, Bass::kNone,    0,  Pad::kNone,    0, nullptr,   0,  Arp::kNone,     0,  0, false, false,   0, kNoRelease},
};

double position_start_seconds(int32_t position) {
  int32_t rows = 0;
  for (int32_t p = 0; p < position && p < kPlannedPositions; ++p) rows += kSongPlan[p].rows;
  return rows * kRowSeconds;
}
