#include "tools/song/song_plan.h"

// A minor, 125 BPM at speed 6; the finale and the close are a whole tone higher (B minor).
namespace {

constexpr Chord kMain[4] = {{9, true}, {5, false}, {0, false}, {7, false}};    // Am F C G
constexpr Chord kAlt[4] = {{2, true}, {7, false}, {0, false}, {4, false}};     // Dm G C E
constexpr Chord kCalm[4] = {{5, false}, {7, false}, {4, true}, {9, true}};     // F G Em Am
constexpr Chord kBridge[4] = {{5, false}, {7, false}, {4, false}, {4, false}}; // F G E E
constexpr Chord kCadence[4] = {{2, true}, {4, false}, {9, true}, {9, true}};  // Dm E Am Am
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
constexpr const char* kCalm1 =
    "A5 . . . . . . . . . . . G5 . . . | F5 . . . . . . . D5 . . . . . . . |"
    "E5 . . . . . . . B4 . . . G5 . . . | A5 . . . . . . . . . . . - . . .";
constexpr const char* kCalm2 =
    "C6 . . . . . . . B5 . . . A5 . . . | B5 . . . . . . . G5 . . . D5 . . . |"
    "E5 . . . G5 . . . B5 . . . E6 . . . | C6 . . . . . B5 . A5 . . . . . - .";
constexpr const char* kClose1 =
    "A5 . . . . . . . C6 . . . . . . . | B5 . . . . . . . G5 . . . D5 . . . |"
    "E5 . . . . . . . . . . . . . . . | - . . . . . . . . . . . . . . .";
// iv, V and the tonic, which rings out from row 32.
constexpr const char* kClose2 =
    "F5 . . . A5 . . . D6 . . . C6 . A5 . | G#5 . . . . . B5 . . . . . E5 . . . |"
    "A5 . . . . . . . . . . . - . . . | . . . . . . . . . . . . . . . .";

}  // namespace

// Sections follow the show: intro 0-1, groove 2-3, credits 4-6, verse 7-8, theme B 9-10,
// theme 11-12, bridge 13, interlude 14-16, theme B 17-18, first breakdown 19, drop 20-24,
// the dark breakdown 25 (the picture is black), rebuild 26-27, build-up 28-29, chorus 30-33,
// finale 34-36 a tone higher, close 37-38 ending on a cadence that has died away before
// position 39, where the show ends; 39 is silent.
const PositionPlan kSongPlan[40] = {
    // chords  tr drums            fill   bass           pad           pv  melody    lv  arp            av  crash  riser  lvl release
    {kMain,    0, Drums::kNone,    false, Bass::kNone,    Pad::kFadeIn, 44, nullptr,  0,  Arp::kEighths, 18, false, false, 100, kNoRelease},
    {kMain,    0, Drums::kTicks,   true,  Bass::kSustain, Pad::kHold,   44, nullptr,  0,  Arp::kEighths, 26, false, true,  100, kNoRelease},
    {kMain,    0, Drums::kFour,    false, Bass::kOctave,  Pad::kHold,   42, nullptr,  0,  Arp::kUp,      26, true,  false,  86, kNoRelease},
    {kMain,    0, Drums::kFour,    true,  Bass::kOctave,  Pad::kHold,   42, nullptr,  0,  Arp::kUp,      28, false, false,  86, kNoRelease},
    {kMain,    0, Drums::kFour,    false, Bass::kDrive,   Pad::kHold,   40, nullptr,  0,  Arp::kUpDown,  32, true,  false,  88, kNoRelease},
    {kMain,    0, Drums::kFour,    false, Bass::kDrive,   Pad::kHold,   40, kThemeA1, 44, Arp::kUpDown,  26, true,  false,  88, kNoRelease},
    {kMain,    0, Drums::kFour,    true,  Bass::kDrive,   Pad::kHold,   40, kThemeA2, 44, Arp::kUpDown,  26, false, false,  88, kNoRelease},
    {kMain,    0, Drums::kVerse,   false, Bass::kHalf,    Pad::kHold,   40, kThemeA1, 46, Arp::kEighths, 26, true,  false,  78, kNoRelease},
    {kMain,    0, Drums::kVerse,   true,  Bass::kHalf,    Pad::kHold,   40, kThemeA2, 46, Arp::kEighths, 26, false, false,  78, kNoRelease},
    {kAlt,     0, Drums::kBreak,   false, Bass::kDrive,   Pad::kHold,   40, kThemeB1, 48, Arp::kUpDown,  26, true,  false,  84, kNoRelease},
    {kAlt,     0, Drums::kBreak,   true,  Bass::kDrive,   Pad::kHold,   40, kThemeB2, 48, Arp::kUpDown,  26, false, false,  84, kNoRelease},
    {kMain,    0, Drums::kFour,    false, Bass::kDrive,   Pad::kHold,   40, kThemeA1, 48, Arp::kHigh,    24, true,  false,  90, kNoRelease},
    {kMain,    0, Drums::kFour,    true,  Bass::kDrive,   Pad::kHold,   40, kThemeA2, 48, Arp::kHigh,    24, false, true,   90, kNoRelease},
    {kBridge,  0, Drums::kHalf,    true,  Bass::kStabs,   Pad::kStabs,  46, nullptr,  0,  Arp::kUp,      30, true,  false,  92, kNoRelease},
    {kCalm,    0, Drums::kLight,   false, Bass::kSustain, Pad::kHold,   40, nullptr,  0,  Arp::kUpDown,  28, false, false,  70, kNoRelease},
    {kCalm,    0, Drums::kLight,   false, Bass::kHalf,    Pad::kHold,   38, kCalm1,   44, Arp::kEighths, 24, false, false,  70, kNoRelease},
    {kCalm,    0, Drums::kLight,   true,  Bass::kHalf,    Pad::kHold,   38, kCalm2,   44, Arp::kEighths, 24, false, true,   72, kNoRelease},
    {kAlt,     0, Drums::kFour,    false, Bass::kDrive,   Pad::kHold,   40, kThemeB1, 48, Arp::kUp,      26, true,  false,  86, kNoRelease},
    {kAlt,     0, Drums::kFour,    true,  Bass::kDrive,   Pad::kHold,   40, kThemeB2, 48, Arp::kUp,      26, false, false,  86, kNoRelease},
    {kMain,    0, Drums::kNone,    false, Bass::kSustain, Pad::kHold,   46, kThemeA1, 40, Arp::kUpDown,  28, false, true,   76, kNoRelease},
    {kMain,    0, Drums::kFour,    false, Bass::kDrive,   Pad::kHold,   42, kThemeA1, 48, Arp::kUpDown,  26, true,  false, 100, kNoRelease},
    {kMain,    0, Drums::kFour,    true,  Bass::kDrive,   Pad::kHold,   42, kThemeA2, 48, Arp::kUpDown,  26, false, false, 100, kNoRelease},
    {kAlt,     0, Drums::kBreak,   true,  Bass::kDrive,   Pad::kHold,   42, kThemeB1, 48, Arp::kHigh,    24, true,  false, 100, kNoRelease},
    {kMain,    0, Drums::kFour,    false, Bass::kDrive,   Pad::kHold,   42, kThemeA1, 48, Arp::kUp,      26, true,  false, 100, kNoRelease},
    {kAlt,     0, Drums::kFour,    true,  Bass::kDrive,   Pad::kHold,   42, kThemeB2, 48, Arp::kUp,      26, false, false, 100, kNoRelease},
    {kMain,    0, Drums::kHit,     false, Bass::kSustain, Pad::kHold,   40, nullptr,  0,  Arp::kEighths, 20, true,  false,  40, kNoRelease},
    {kCalm,    0, Drums::kHalf,    false, Bass::kHalf,    Pad::kHold,   38, kCalm1,   44, Arp::kEighths, 24, false, false,  80, kNoRelease},
    {kCalm,    0, Drums::kHalf,    true,  Bass::kHalf,    Pad::kHold,   38, kCalm2,   44, Arp::kEighths, 24, false, false,  80, kNoRelease},
    {kMain,    0, Drums::kBuild,   false, Bass::kOctave,  Pad::kHold,   36, nullptr,  0,  Arp::kUp,      26, false, false,  84, kNoRelease},
    {kMain,    0, Drums::kRoll,    false, Bass::kOctave,  Pad::kHold,   36, nullptr,  0,  Arp::kUp,      28, false, true,   88, kNoRelease},
    {kMain,    0, Drums::kFour,    false, Bass::kDrive,   Pad::kHold,   42, kThemeA1, 48, Arp::kUpDown,  26, true,  false,  90, kNoRelease},
    {kMain,    0, Drums::kFour,    true,  Bass::kDrive,   Pad::kHold,   42, kThemeA2, 48, Arp::kUpDown,  26, false, false,  90, kNoRelease},
    {kAlt,     0, Drums::kBreak,   false, Bass::kDrive,   Pad::kHold,   42, kThemeB1, 48, Arp::kHigh,    24, true,  false,  90, kNoRelease},
    {kAlt,     0, Drums::kBreak,   true,  Bass::kDrive,   Pad::kHold,   42, kThemeB2, 48, Arp::kHigh,    24, false, true,   90, kNoRelease},
    {kMain,    2, Drums::kFour,    false, Bass::kDrive,   Pad::kHold,   44, kThemeA1, 50, Arp::kUpDown,  26, true,  false, 100, kNoRelease},
    {kMain,    2, Drums::kFour,    true,  Bass::kDrive,   Pad::kHold,   44, kThemeA2, 50, Arp::kUpDown,  26, true,  false, 100, kNoRelease},
    {kAlt,     2, Drums::kFour,    true,  Bass::kDrive,   Pad::kHold,   44, kThemeB2, 50, Arp::kHigh,    24, true,  false, 100, kNoRelease},
    {kCalm,    2, Drums::kNone,    false, Bass::kSustain, Pad::kHold,   46, kClose1,  40, Arp::kEighths, 26, true,  false,  88, kNoRelease},
    {kCadence, 2, Drums::kLastHit, false, Bass::kSustain, Pad::kHold,   46, kClose2,  40, Arp::kEighths, 22, false, false,  88, 48},
    {kSilence, 2, Drums::kNone,    false, Bass::kNone,    Pad::kNone,    0, nullptr,  0,  Arp::kNone,     0, false, false,   0, kNoRelease},
};
