#include "tools/song/song_score.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "tools/song/song_instruments.h"
#include "tools/song/song_plan.h"

namespace {

constexpr uint8_t kKeyOff = 97;
constexpr uint8_t kSetPanning = 0x08;

uint8_t volume_column(int32_t volume) { return static_cast<uint8_t>(0x10 + std::clamp(volume, 0, 64)); }

// "G#5" -> XM note number (C-0 = 1).
uint8_t parse_note(const std::string& name) {
  static const int32_t kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  int32_t pitch = kLetters[name[0] - 'A'];
  size_t at = 1;
  if (name[at] == '#') ++pitch, ++at;
  if (name[at] == 'b') --pitch, ++at;
  return static_cast<uint8_t>(12 * (name[at] - '0') + pitch + 1);
}

// Melody text -> 64 steps: a note, 0 to hold, kKeyOff to release.
std::array<uint8_t, kSongRows> parse_melody(const char* text, int32_t transpose) {
  std::array<uint8_t, kSongRows> steps{};
  size_t step = 0;
  std::string token;
  for (const char* p = text;; ++p) {
    if (*p && *p != ' ' && *p != '|') {
      token += *p;
      continue;
    }
    if (!token.empty() && step < steps.size()) {
      if (token == "-") steps[step] = kKeyOff;
      else if (token != ".") steps[step] = static_cast<uint8_t>(parse_note(token) + transpose);
      ++step;
    }
    token.clear();
    if (!*p) break;
  }
  return steps;
}

// The lowest note of pitch class `pitch` at or above XM note `lowest`.
uint8_t place(int32_t pitch, int32_t lowest) {
  int32_t note = lowest + ((pitch - (lowest - 1)) % 12 + 12) % 12;
  return static_cast<uint8_t>(note);
}

std::array<int32_t, 3> chord_pitches(const Chord& c, int32_t transpose) {
  const int32_t root = c.root + transpose;
  return {root, root + (c.minor ? 3 : 4), root + 7};
}

struct DrumBar {
  const char* kick;
  const char* snare;
  const char* hat;  // digit: closed hat, letter: open hat
};

DrumBar drum_bar(Drums style, int32_t bar, bool fill) {
  static const char* kSilent = "................";
  DrumBar b{kSilent, kSilent, kSilent};
  switch (style) {
    case Drums::kNone: break;
    case Drums::kHats: b = {kSilent, kSilent, "..4...5...4...6."}; break;
    case Drums::kFour: b = {"9...9...9...9...", "....8.......8...", "3.6.3.6.3.6.3.e."}; break;
    case Drums::kBreak: b = {"9.....9.9.....9.", "....9.......9..5", "4.6.4.64.6.4.6.e"}; break;
    case Drums::kHalf: b = {"9.........8.....", "........9.......", "4.5.4.5.4.5.4.5."}; break;
    case Drums::kLight: b = {"8.......8.......", "............6...", "..4...5...4...5."}; break;
    case Drums::kBuild: b = {"9...9...9...9...", "....7.......7...", "3535353535353535"}; break;
    case Drums::kRoll: {
      static const char* kRoll[4] = {"6...6...6...6...", "6.6.6.7.7.7.7.7.", "7777777788888888",
                                     "8888999999999..."};
      b = {bar < 3 ? "9...9...9...9..." : kSilent, kRoll[bar], "3535353535353535"};
      break;
    }
  }
  if (fill && bar == 3) {
    b.kick = "9...9...9.....9.";
    b.snare = "....8...6.7.8899";
  }
  return b;
}

const char* bass_bar(Bass style) {
  switch (style) {
    case Bass::kSustain: return "R...............";
    case Bass::kOctave: return "R.O.R.O.R.O.R.O.";
    case Bass::kDrive: return "R..RO.R.R..RO.RF";
    case Bass::kHalf: return "R.......-.R...F.";
    case Bass::kStabs: return "R.....R.....R...";
    default: return nullptr;
  }
}

class Composer {
 public:
  std::vector<XmPattern> patterns;

  void compose(int32_t position) {
    const PositionPlan& plan = kSongPlan[position];
    XmPattern& p = patterns.emplace_back(kSongRows, kSongChannels);
    drums(p, plan);
    bass(p, plan);
    pad(p, plan);
    lead(p, plan);
    arp(p, plan);
    if (plan.crash) p.at(0, kChFx) = {kDrumNote, kCrash, volume_column(36), 0, 0};
    if (plan.riser) p.at(32, kChFx) = {kDrumNote, kRiser, volume_column(44), 0, 0};
  }

 private:
  std::array<uint8_t, 3> pad_notes_{};  // the sounding chord, zeros when none
  int32_t pad_bank_ = 0;
  bool lead_sounding_ = false;

  static void drums(XmPattern& p, const PositionPlan& plan) {
    for (int32_t bar = 0; bar < 4; ++bar) {
      const DrumBar b = drum_bar(plan.drums, bar, plan.fill);
      for (int32_t step = 0; step < 16; ++step) {
        const int32_t row = bar * 16 + step;
        if (b.kick[step] != '.') p.at(row, kChKick) = {kDrumNote, kKick, volume_column((b.kick[step] - '0') * 7), 0, 0};
        if (b.snare[step] != '.')
          p.at(row, kChSnare) = {kDrumNote, kSnare, volume_column((b.snare[step] - '0') * 7), 0, 0};
        const char h = b.hat[step];
        if (h >= '1' && h <= '9')
          p.at(row, kChHat) = {kDrumNote, kClosedHat, volume_column((h - '0') * 7), kSetPanning, 0xA0};
        if (h >= 'a' && h <= 'i')
          p.at(row, kChHat) = {kDrumNote, kOpenHat, volume_column((h - 'a' + 1) * 7), kSetPanning, 0xA0};
      }
    }
  }

  static void bass(XmPattern& p, const PositionPlan& plan) {
    if (plan.bass == Bass::kFade) {
      const uint8_t root = place(plan.chords[0].root + plan.transpose, 25);
      p.at(0, kChBass) = {root, kBass, volume_column(44), 0, 0};
      for (int32_t row = 4; row < 48; row += 4) p.at(row, kChBass).volume = volume_column(44 - row);
      p.at(48, kChBass).note = kKeyOff;
      return;
    }
    const char* pattern = bass_bar(plan.bass);
    if (!pattern) {
      p.at(0, kChBass).note = kKeyOff;
      return;
    }
    for (int32_t bar = 0; bar < 4; ++bar) {
      const uint8_t root = place(plan.chords[bar].root + plan.transpose, 25);
      for (int32_t step = 0; step < 16; ++step) {
        XmCell& c = p.at(bar * 16 + step, kChBass);
        switch (pattern[step]) {
          case 'R': c = {root, kBass, volume_column(46), 0, 0}; break;
          case 'O': c = {static_cast<uint8_t>(root + 12), kBass, volume_column(38), 0, 0}; break;
          case 'F': c = {static_cast<uint8_t>(root + 7), kBass, volume_column(40), 0, 0}; break;
          case '-': c.note = kKeyOff; break;
          default: break;
        }
      }
    }
  }

  void pad(XmPattern& p, const PositionPlan& plan) {
    static const uint8_t kPan[3] = {0x50, 0xB0, 0x80};
    if (plan.pad == Pad::kNone || plan.pad == Pad::kStabs) release_pad(p, 0);
    if (plan.pad == Pad::kNone) return;
    if (plan.pad == Pad::kStabs) {
      for (int32_t row = 0; row < kSongRows; ++row) {
        if (row % 16 % 6 != 0) continue;
        const auto pitches = chord_pitches(plan.chords[row / 16], plan.transpose);
        for (int32_t v = 0; v < 3; ++v)
          p.at(row, kChPad + v) = {place(pitches[v], 65), kPluck, volume_column(plan.pad_volume), kSetPanning, kPan[v]};
      }
      return;
    }
    for (int32_t row = 0; row < kSongRows; ++row) {
      int32_t volume = plan.pad_volume;
      if (plan.pad == Pad::kFadeIn && row < 32) volume = plan.pad_volume * row / 32;
      if (plan.pad == Pad::kFade) volume = plan.pad_volume * std::max(0, 48 - row) / 48;
      if (plan.pad == Pad::kFade && row == 48) release_pad(p, row);
      if (plan.pad == Pad::kFade && row >= 48) continue;
      if (row % 16 == 0) {
        const auto pitches = chord_pitches(plan.chords[row / 16], plan.transpose);
        std::array<uint8_t, 3> notes{};
        for (int32_t v = 0; v < 3; ++v) notes[static_cast<size_t>(v)] = place(pitches[v], 53);
        if (notes != pad_notes_) {
          release_pad(p, row);
          pad_bank_ ^= 1;
          for (int32_t v = 0; v < 3; ++v)
            p.at(row, kChPad + 3 * pad_bank_ + v) = {notes[static_cast<size_t>(v)], kPad, 0, kSetPanning, kPan[v]};
          pad_notes_ = notes;
        }
      } else if (plan.pad == Pad::kHold || row % 2) {
        continue;
      }
      for (int32_t v = 0; v < 3; ++v) p.at(row, kChPad + 3 * pad_bank_ + v).volume = volume_column(volume);
    }
  }

  // Lets the sounding chord fade out from `row` on.
  void release_pad(XmPattern& p, int32_t row) {
    if (pad_notes_[0] != 0)
      for (int32_t v = 0; v < 3; ++v) p.at(row, kChPad + 3 * pad_bank_ + v).note = kKeyOff;
    pad_notes_ = {};
  }

  void lead(XmPattern& p, const PositionPlan& plan) {
    if (!plan.melody) {
      if (lead_sounding_) p.at(0, kChLead).note = p.at(0, kChEcho).note = kKeyOff;
      lead_sounding_ = false;
      return;
    }
    const auto steps = parse_melody(plan.melody, plan.transpose);
    // The finale, a tone higher with drums, doubles the melody an octave down instead of
    // echoing it.
    const bool finale = plan.transpose != 0 && plan.drums != Drums::kNone;
    for (int32_t row = 0; row < kSongRows; ++row) {
      const uint8_t n = steps[static_cast<size_t>(row)];
      if (!n) continue;
      lead_sounding_ = n != kKeyOff;
      const bool off = n == kKeyOff;
      p.at(row, kChLead) = off ? XmCell{kKeyOff, 0, 0, 0, 0}
                               : XmCell{n, kLead, volume_column(plan.lead_volume), kSetPanning, 0x70};
      if (finale)
        p.at(row, kChEcho) = off ? XmCell{kKeyOff, 0, 0, 0, 0}
                                 : XmCell{static_cast<uint8_t>(n - 12), kLead, volume_column(plan.lead_volume * 3 / 5),
                                          kSetPanning, 0xA0};
      else if (row + 3 < kSongRows)
        p.at(row + 3, kChEcho) = off ? XmCell{kKeyOff, 0, 0, 0, 0}
                                     : XmCell{n, kLead, volume_column(plan.lead_volume * 2 / 5), kSetPanning, 0xC0};
    }
  }

  static void arp(XmPattern& p, const PositionPlan& plan) {
    static const int32_t kUp[16] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
    static const int32_t kUpDown[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 1};
    if (plan.arp == Arp::kNone) return;
    const int32_t lowest = plan.arp == Arp::kHigh ? 73 : 61;
    const int32_t first_row = plan.pad == Pad::kFadeIn ? 32 : 0;
    for (int32_t row = first_row; row < kSongRows; ++row) {
      const int32_t step = row % 16;
      if (plan.arp == Arp::kEighths && step % 2) continue;
      const auto pitches = chord_pitches(plan.chords[row / 16], plan.transpose);
      std::array<uint8_t, 4> tones = {place(pitches[0], lowest), place(pitches[1], lowest), place(pitches[2], lowest), 0};
      std::sort(tones.begin(), tones.begin() + 3);
      tones[3] = static_cast<uint8_t>(tones[0] + 12);
      const int32_t index = plan.arp == Arp::kUpDown ? kUpDown[step] : kUp[step];
      const int32_t volume = plan.arp_volume + (step % 4 == 0 ? 6 : 0);
      p.at(row, kChArp) = {tones[static_cast<size_t>(index)], kPluck, volume_column(volume), kSetPanning, 0x40};
    }
  }
};

}  // namespace

std::vector<XmPattern> compose_song_patterns() {
  Composer composer;
  for (int32_t position = 0; position < kSongPositions; ++position) composer.compose(position);
  return std::move(composer.patterns);
}
