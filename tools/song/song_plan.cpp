#include "tools/song/song_plan.h"

// A minor, 125 BPM at speed 6; the finale and the close are a whole tone higher (B minor).
namespace {

constexpr Chord kMain[4] = {{9, true}, {5, false}, {0, false}, {7, false}};    // Am F C G
constexpr Chord kAlt[4] = {{2, true}, {7, false}, {0, false}, {4, false}};     // Dm G C E
constexpr Chord kCalm[4] = {{5, false}, {7, false}, {4, true}, {9, true}};     // F G Em Am
constexpr Chord kBridge[4] = {{5, false}, {7, false}, {4, false}, {4, false}}; // F G E E
constexpr Chord kClose[4] = {{5, false}, {7, false}, {9, true}, {9, true}};    // F G Am Am
constexpr Chord kTail[4] = {{9, true}, {9, true}, {9, true}, {9, true}};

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
constexpr const char* kClose2 =
    "E5 . . . A5 . . . G5 . E5 . . . D5 . | C5 . . . . . . . . . . . . . . . |"
    "B4 . . . . . . . . . . . . . . . | A4 . . . . . . . . . . . . . . .";

}  // namespace

// Sections follow the show: intro 0-1, groove 2-3, credits 4-6, theme 7-12, bridge 13,
// interlude 14-16, theme B 17-18, breakdown 19, drop 20-25, calm 26-27, build-up 28-29,
// chorus 30-33, finale 34-36, close 37-38 and the last chord ringing out in 39.
const PositionPlan kSongPlan[40] = {
    // chords  tr drums         fill   bass           pad           pv  melody    lv  arp            av  crash  riser
    {kMain,    0, Drums::kNone,  false, Bass::kNone,    Pad::kFadeIn, 44, nullptr,  0,  Arp::kEighths, 18, false, false},
    {kMain,    0, Drums::kHats,  true,  Bass::kSustain, Pad::kHold,   44, nullptr,  0,  Arp::kEighths, 26, false, true},
    {kMain,    0, Drums::kFour,  false, Bass::kOctave,  Pad::kHold,   34, nullptr,  0,  Arp::kUp,      22, true,  false},
    {kMain,    0, Drums::kFour,  true,  Bass::kOctave,  Pad::kHold,   34, nullptr,  0,  Arp::kUp,      24, false, false},
    {kMain,    0, Drums::kFour,  false, Bass::kDrive,   Pad::kHold,   32, nullptr,  0,  Arp::kUpDown,  28, true,  false},
    {kMain,    0, Drums::kFour,  false, Bass::kDrive,   Pad::kHold,   28, kThemeA1, 44, Arp::kUpDown,  20, true,  false},
    {kMain,    0, Drums::kFour,  true,  Bass::kDrive,   Pad::kHold,   28, kThemeA2, 44, Arp::kUpDown,  20, false, false},
    {kMain,    0, Drums::kFour,  false, Bass::kDrive,   Pad::kHold,   28, kThemeA1, 48, Arp::kUp,      20, true,  false},
    {kMain,    0, Drums::kFour,  true,  Bass::kDrive,   Pad::kHold,   28, kThemeA2, 48, Arp::kUp,      20, false, false},
    {kAlt,     0, Drums::kBreak, false, Bass::kDrive,   Pad::kHold,   28, kThemeB1, 48, Arp::kUpDown,  20, true,  false},
    {kAlt,     0, Drums::kBreak, true,  Bass::kDrive,   Pad::kHold,   28, kThemeB2, 48, Arp::kUpDown,  20, false, false},
    {kMain,    0, Drums::kFour,  false, Bass::kDrive,   Pad::kHold,   28, kThemeA1, 48, Arp::kHigh,    18, true,  false},
    {kMain,    0, Drums::kFour,  true,  Bass::kDrive,   Pad::kHold,   28, kThemeA2, 48, Arp::kHigh,    18, false, true},
    {kBridge,  0, Drums::kHalf,  true,  Bass::kStabs,   Pad::kStabs,  40, nullptr,  0,  Arp::kUp,      22, true,  false},
    {kCalm,    0, Drums::kLight, false, Bass::kSustain, Pad::kHold,   40, nullptr,  0,  Arp::kUpDown,  28, false, false},
    {kCalm,    0, Drums::kLight, false, Bass::kHalf,    Pad::kHold,   38, kCalm1,   44, Arp::kEighths, 22, false, false},
    {kCalm,    0, Drums::kLight, true,  Bass::kHalf,    Pad::kHold,   38, kCalm2,   44, Arp::kEighths, 22, false, true},
    {kAlt,     0, Drums::kFour,  false, Bass::kDrive,   Pad::kHold,   28, kThemeB1, 48, Arp::kUp,      20, true,  false},
    {kAlt,     0, Drums::kFour,  true,  Bass::kDrive,   Pad::kHold,   28, kThemeB2, 48, Arp::kUp,      20, false, false},
    {kMain,    0, Drums::kNone,  false, Bass::kSustain, Pad::kHold,   46, kThemeA1, 40, Arp::kUpDown,  28, false, true},
    {kMain,    0, Drums::kFour,  false, Bass::kDrive,   Pad::kHold,   28, kThemeA1, 48, Arp::kUpDown,  20, true,  false},
    {kMain,    0, Drums::kFour,  true,  Bass::kDrive,   Pad::kHold,   28, kThemeA2, 48, Arp::kUpDown,  20, false, false},
    {kAlt,     0, Drums::kBreak, true,  Bass::kDrive,   Pad::kHold,   28, kThemeB1, 48, Arp::kHigh,    18, true,  false},
    {kMain,    0, Drums::kFour,  false, Bass::kDrive,   Pad::kHold,   28, kThemeA1, 48, Arp::kUp,      20, true,  false},
    {kAlt,     0, Drums::kFour,  true,  Bass::kDrive,   Pad::kHold,   28, kThemeB2, 48, Arp::kUp,      20, false, false},
    {kMain,    0, Drums::kHalf,  false, Bass::kHalf,    Pad::kHold,   36, nullptr,  0,  Arp::kUpDown,  26, false, false},
    {kCalm,    0, Drums::kHalf,  false, Bass::kHalf,    Pad::kHold,   36, kCalm1,   44, Arp::kEighths, 22, true,  false},
    {kCalm,    0, Drums::kHalf,  true,  Bass::kHalf,    Pad::kHold,   36, kCalm2,   44, Arp::kEighths, 22, false, false},
    {kMain,    0, Drums::kBuild, false, Bass::kOctave,  Pad::kHold,   32, nullptr,  0,  Arp::kUp,      24, false, false},
    {kMain,    0, Drums::kRoll,  false, Bass::kOctave,  Pad::kHold,   32, nullptr,  0,  Arp::kUp,      26, false, true},
    {kMain,    0, Drums::kFour,  false, Bass::kDrive,   Pad::kHold,   28, kThemeA1, 48, Arp::kUpDown,  20, true,  false},
    {kMain,    0, Drums::kFour,  true,  Bass::kDrive,   Pad::kHold,   28, kThemeA2, 48, Arp::kUpDown,  20, false, false},
    {kAlt,     0, Drums::kBreak, false, Bass::kDrive,   Pad::kHold,   28, kThemeB1, 48, Arp::kHigh,    18, true,  false},
    {kAlt,     0, Drums::kBreak, true,  Bass::kDrive,   Pad::kHold,   28, kThemeB2, 48, Arp::kHigh,    18, false, true},
    {kMain,    2, Drums::kFour,  false, Bass::kDrive,   Pad::kHold,   28, kThemeA1, 50, Arp::kUpDown,  20, true,  false},
    {kMain,    2, Drums::kFour,  true,  Bass::kDrive,   Pad::kHold,   28, kThemeA2, 50, Arp::kUpDown,  20, true,  false},
    {kAlt,     2, Drums::kFour,  true,  Bass::kDrive,   Pad::kHold,   28, kThemeB2, 50, Arp::kHigh,    18, true,  false},
    {kClose,   2, Drums::kNone,  false, Bass::kSustain, Pad::kHold,   46, kClose1,  40, Arp::kEighths, 26, true,  false},
    {kClose,   2, Drums::kNone,  false, Bass::kSustain, Pad::kHold,   44, kClose2,  38, Arp::kEighths, 20, false, false},
    {kTail,    2, Drums::kNone,  false, Bass::kFade,    Pad::kFade,   44, nullptr,  0,  Arp::kNone,     0, false, false},
};
