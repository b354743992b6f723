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

// Stereo places (0 left, 255 right) and loudness of the parts: most of them sit well to
// one side, balanced by another part on the other, so that the song is wide.
constexpr uint8_t kClosedHatPan = 0xD8;
constexpr uint8_t kOpenHatPan = 0x28;
// The third voice of a chord sits left in one bank, right in the other.
constexpr uint8_t kPadPan[2][3] = {{0x10, 0xF0, 0x48}, {0xF0, 0x10, 0xB8}};
constexpr uint8_t kLeadPan = 0x30;
constexpr uint8_t kLayerPan = 0xD0;
constexpr uint8_t kEchoPan = 0xF0;
constexpr uint8_t kEcho2Pan = 0x10;
constexpr uint8_t kDoublePan = 0xD0;
constexpr uint8_t kArpPan[2] = {0x18, 0xE8};
// The root a little left, its octave and fifth to the right: the low end moves too.
constexpr uint8_t kBassPan[3] = {0x68, 0xC0, 0xA8};
constexpr uint8_t kShakerPan[2] = {0x18, 0xE8};
constexpr int32_t kKickGain = 5, kSnareGain = 7, kHatGain = 8;  // volume per step of a drum digit

struct DrumBar {
  const char* kick;
  const char* snare;
  const char* hat;  // digit: closed hat, letter: open hat
};

// Hats leave gaps: off-beats and a few ghosts, never two rows in a row.
DrumBar drum_bar(Drums style, int32_t bar) {
  static const char* kSilent = "................";
  const bool odd = bar % 2 == 1;
  switch (style) {
    case Drums::kNone: return {kSilent, kSilent, kSilent};
    case Drums::kTicks: return {kSilent, kSilent, "..4...5...4...6."};
    case Drums::kVerse: return {"9.......9.....7.", "....7.......7...", "..5...5...5...5."};
    case Drums::kFour: return {"9...9...9...9...", "....8.......8...", "..6...6...6.3.e."};
    case Drums::kSkip: return {odd ? "9...9...9..59..." : "9...9...9...9...", "....8.......8...", "..6...6.4...6.e."};
    case Drums::kDrop: return {odd ? "9...9..69...9..." : "9...9...9...9.6.", "....9.......9...", "..7...7...7.3.f."};
    case Drums::kPush: return {odd ? "9...9...9.7.9..." : "9...9...9...9..7", "....9.......9..5", "..7...7...7...g."};
    case Drums::kChorus: return {odd ? "9...9...9...9.6." : "9...9...9...9...", "....9.......9...", "..6...6...6.4.f."};
    case Drums::kAccent: {
      // Doubles and a run of three, two rows apart, for flashes that differ.
      static const char* kKick[4] = {"9...9...9...9...", "9...9...9.9.9...", "9...9...9...9...", "9...9...9...9..."};
      static const char* kSnare[4] = {"....8.......8...", "....8.......8...", "....8.......8...", "....8...7.7.8..."};
      return {kKick[bar], kSnare[bar], "..6...6...6...6."};
    }
    case Drums::kBreak: return {"9.....9.9.....9.", "....9.......9..5", "..6.3...6.3...e."};
    case Drums::kHalf: return {"9.........8.....", "........9.......", "..5.......5....."};
    case Drums::kLight: return {"8.......8.......", "............6...", "..4.......5....."};
    case Drums::kBuild: return {"9...9...9...9...", "....7.......7...", "..5...5...5...5."};
    case Drums::kRoll: {
      static const char* kRoll[4] = {"6...6...6...6...", "6.6.6.7.7.7.7.7.", "7777777788888888",
                                     "8888999999999..."};
      return {bar < 3 ? "9...9...9...9..." : kSilent, kRoll[bar], bar < 2 ? "..5...5...5...5." : kSilent};
    }
    case Drums::kRush: return {"9...9...9.......", "..5.5.6.7789....", kSilent};
    case Drums::kHit: return {bar == 0 ? "9..............." : kSilent, kSilent, kSilent};
    case Drums::kLastHit: return {bar == 2 ? "7..............." : kSilent, kSilent, kSilent};
  }
  return {kSilent, kSilent, kSilent};
}

constexpr DrumBar kFill = {"9...9...9.....9.", "....8...6.7.8899", "..6...6........."};

const char* bass_bar(Bass style) {
  switch (style) {
    case Bass::kSustain: return "R...............";
    case Bass::kOctave: return "R.O.R.O.R.O.R.O.";
    case Bass::kDrive: return "R..RO.R.R..RO.RF";
    case Bass::kHalf: return "R.......-.R...F.";
    case Bass::kStabs: return "R.....R.....R...";
    case Bass::kPulse: return "R.RO.RR.R.RO.RRF";
    default: return nullptr;
  }
}

// Volume at `row` of a part played at `volume`: it falls to nothing over the 16 rows
// before the position's release row.
int32_t faded(int32_t volume, int32_t row, const PositionPlan& plan) {
  const int32_t left = plan.release_row - row;
  return left >= 16 ? volume : std::max(0, volume * left / 16);
}

// Headroom: at full level the loudest hits peak some 2 dB below full scale.
constexpr int32_t kMasterPercent = 90;

// Scales every volume of the pattern by the position's level.
void apply_level(XmPattern& p, int32_t level) {
  for (XmCell& c : p.cells)
    if (c.volume >= 0x10 && c.volume <= 0x50)
      c.volume = volume_column((c.volume - 0x10) * level * kMasterPercent / 10000);
}

// The riser sample lasts two bars.
constexpr int32_t kRiserRows = 32;

class Composer {
 public:
  std::vector<XmPattern> patterns;

  void compose(int32_t position) {
    const PositionPlan& plan = kSongPlan[position];
    XmPattern& p = patterns.emplace_back(plan.rows, kSongChannels);
    for (const Carried& c : carried_) p.at(c.row, c.channel) = c.cell;
    carried_.clear();
    drums(p, plan);
    shaker(p, plan);
    bass(p, plan);
    pad(p, plan);
    lead(p, plan);
    arp(p, plan);
    if (plan.crash) p.at(0, kChFx) = {kDrumNote, kCrash, volume_column(36), 0, 0};
    if (plan.riser) place_riser(position);
  }

  void apply_levels() {
    for (size_t position = 0; position < patterns.size(); ++position)
      apply_level(patterns[position], kSongPlan[position].level);
  }

 private:
  struct Carried {
    int32_t row, channel;
    XmCell cell;
  };
  std::vector<Carried> carried_;  // echoes that fall into the next position
  std::array<uint8_t, 3> pad_notes_{};  // the sounding chord, zeros when none
  int32_t pad_bank_ = 0;
  bool lead_sounding_ = false;

  // The riser ends as the position does; in a short position it starts in the one before.
  void place_riser(int32_t position) {
    int32_t at = kSongPlan[position].rows - kRiserRows;
    size_t in = static_cast<size_t>(position);
    if (at < 0 && position > 0) at += patterns[--in].rows;
    patterns[in].at(std::max(at, 0), kChFx) = {kDrumNote, kRiser, volume_column(44), 0, 0};
  }

  static void drum_row(XmPattern& p, int32_t row, char kick, char snare, char hat) {
    if (kick != '.') p.at(row, kChKick) = {kDrumNote, kKick, volume_column((kick - '0') * kKickGain), 0, 0};
    if (snare != '.') p.at(row, kChSnare) = {kDrumNote, kSnare, volume_column((snare - '0') * kSnareGain), 0, 0};
    if (hat >= '1' && hat <= '9')
      p.at(row, kChHat) = {kDrumNote, kClosedHat, volume_column((hat - '0') * kHatGain), kSetPanning, kClosedHatPan};
    if (hat >= 'a' && hat <= 'i')
      p.at(row, kChHat) = {kDrumNote, kOpenHat, volume_column((hat - 'a' + 1) * kHatGain), kSetPanning, kOpenHatPan};
  }

  // Bars from row 0; a fill takes the last 16 rows, so that it leads into the next
  // position even when this one is short; a crack is three snares on consecutive rows.
  static void drums(XmPattern& p, const PositionPlan& plan) {
    const int32_t fill_from = plan.fill ? plan.rows - 16 : plan.rows;
    for (int32_t row = 0; row < plan.rows; ++row) {
      const DrumBar b = row >= fill_from ? kFill : drum_bar(plan.drums, row / 16);
      const int32_t step = row >= fill_from ? row - fill_from : row % 16;
      drum_row(p, row, b.kick[step], b.snare[step], b.hat[step]);
    }
    if (plan.crack_row >= 0)
      for (int32_t i = 0; i < 3; ++i) drum_row(p, plan.crack_row + i, i == 0 ? '9' : '.', static_cast<char>('9' - i), '.');
  }

  // Sixteenths, accented on the off-beat eighths, alternating a little from side to side.
  static void shaker(XmPattern& p, const PositionPlan& plan) {
    if (plan.shaker_volume == 0) return;
    for (int32_t row = 0; row < plan.rows; ++row) {
      const int32_t step = row % 4;
      const int32_t volume = plan.shaker_volume * (step == 2 ? 4 : step == 0 ? 2 : 3) / 4;
      p.at(row, kChShaker) = {kDrumNote, kShaker, volume_column(volume), kSetPanning, kShakerPan[row % 2]};
    }
  }

  static void bass(XmPattern& p, const PositionPlan& plan) {
    const char* pattern = bass_bar(plan.bass);
    if (!pattern) {
      p.at(0, kChBass).note = kKeyOff;
      return;
    }
    const int32_t v = plan.bass_volume;
    const int32_t end = std::min(plan.rows, plan.release_row);
    for (int32_t row = 0; row < end; ++row) {
      const uint8_t root = place(plan.chords[row / 16].root + plan.transpose, 25);
      XmCell& c = p.at(row, kChBass);
      switch (pattern[row % 16]) {
        case 'R': c = {root, kBass, volume_column(faded(v, row, plan)), kSetPanning, kBassPan[0]}; break;
        case 'O':
          c = {static_cast<uint8_t>(root + 12), kBass, volume_column(faded(v * 5 / 6, row, plan)), kSetPanning, kBassPan[1]};
          break;
        case 'F':
          c = {static_cast<uint8_t>(root + 7), kBass, volume_column(faded(v * 8 / 9, row, plan)), kSetPanning, kBassPan[2]};
          break;
        case '-': c.note = kKeyOff; break;
        default:
          if (row % 2 == 0 && row + 16 > plan.release_row) c.volume = volume_column(faded(v, row, plan));
          break;
      }
    }
    if (plan.release_row < plan.rows) p.at(plan.release_row, kChBass).note = kKeyOff;
  }

  void pad(XmPattern& p, const PositionPlan& plan) {
    if (plan.pad == Pad::kNone || plan.pad == Pad::kStabs) release_pad(p, 0);
    if (plan.pad == Pad::kNone) return;
    if (plan.pad == Pad::kStabs) {
      for (int32_t row = 0; row < plan.rows; ++row) {
        if (row % 16 % 6 != 0) continue;
        const auto pitches = chord_pitches(plan.chords[row / 16], plan.transpose);
        for (int32_t v = 0; v < 3; ++v)
          p.at(row, kChPad + v) = {place(pitches[v], 65), kPluck, volume_column(plan.pad_volume), kSetPanning,
                                   kPadPan[row / 16 % 2][v]};
      }
      return;
    }
    for (int32_t row = 0; row < std::min(plan.rows, plan.release_row); ++row) {
      int32_t volume = faded(plan.pad_volume, row, plan);
      if (plan.pad == Pad::kFadeIn && row < 32) volume = plan.pad_volume * row / 32;
      if (row % 16 == 0) {
        const auto pitches = chord_pitches(plan.chords[row / 16], plan.transpose);
        std::array<uint8_t, 3> notes{};
        for (int32_t v = 0; v < 3; ++v) notes[static_cast<size_t>(v)] = place(pitches[v], 53);
        if (notes != pad_notes_) {
          release_pad(p, row);
          pad_bank_ ^= 1;
          for (int32_t v = 0; v < 3; ++v)
            p.at(row, kChPad + 3 * pad_bank_ + v) = {notes[static_cast<size_t>(v)], kPad, 0, kSetPanning,
                                                     kPadPan[pad_bank_][v]};
          pad_notes_ = notes;
        }
      } else if ((plan.pad == Pad::kHold && row + 16 <= plan.release_row) || row % 2) {
        continue;
      }
      for (int32_t v = 0; v < 3; ++v) p.at(row, kChPad + 3 * pad_bank_ + v).volume = volume_column(volume);
    }
    if (plan.release_row < plan.rows) release_pad(p, plan.release_row);
  }

  // Lets the sounding chord fade out from `row` on.
  void release_pad(XmPattern& p, int32_t row) {
    if (pad_notes_[0] != 0)
      for (int32_t v = 0; v < 3; ++v) p.at(row, kChPad + 3 * pad_bank_ + v).note = kKeyOff;
    pad_notes_ = {};
  }

  // The melody on the left, a thinner voice doubling it on the right, its echoes (three
  // rows later on the right, six rows later on the left, softer each time) and, in the
  // finale (a tone higher, pushed drums), its lower octave.
  void lead(XmPattern& p, const PositionPlan& plan) {
    if (!plan.melody) {
      if (lead_sounding_) {
        p.at(0, kChLead).note = p.at(0, kChLayer).note = p.at(0, kChDouble).note = kKeyOff;
        p.at(3, kChEcho).note = p.at(6, kChEcho2).note = kKeyOff;
      }
      lead_sounding_ = false;
      return;
    }
    const auto steps = parse_melody(plan.melody, plan.transpose);
    const bool finale = plan.drums == Drums::kPush;
    const int32_t v = plan.lead_volume;
    for (int32_t row = 0; row < plan.rows; ++row) {
      const uint8_t n = steps[static_cast<size_t>(row)];
      if (!n) continue;
      lead_sounding_ = n != kKeyOff;
      auto note = [&](int32_t at, int32_t channel, uint8_t pitch, int32_t volume, uint8_t pan,
                      uint8_t instrument = kLead) {
        const XmCell c = n == kKeyOff ? XmCell{kKeyOff, 0, 0, 0, 0}
                                      : XmCell{pitch, instrument, volume_column(volume), kSetPanning, pan};
        if (at < plan.rows) p.at(at, channel) = c;
        else carried_.push_back({at - plan.rows, channel, c});
      };
      note(row, kChLead, n, v * 7 / 8, kLeadPan);
      note(row, kChLayer, n, v * 3 / 8, kLayerPan, kLeadLayer);
      note(row + 3, kChEcho, n, v * 13 / 20, kEchoPan);
      note(row + 6, kChEcho2, n, v * 9 / 20, kEcho2Pan);
      if (finale) note(row, kChDouble, static_cast<uint8_t>(n - 12), v * 3 / 5, kDoublePan);
    }
  }

  static void arp(XmPattern& p, const PositionPlan& plan) {
    static const int32_t kUp[16] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
    static const int32_t kUpDown[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 1};
    if (plan.arp == Arp::kNone) return;
    const int32_t lowest = plan.arp == Arp::kHigh ? 73 : 61;
    const int32_t first_row = plan.pad == Pad::kFadeIn ? 32 : 0;
    for (int32_t row = first_row; row < std::min(plan.rows, plan.release_row - 8); ++row) {
      const int32_t step = row % 16;
      if (plan.arp == Arp::kEighths && step % 2) continue;
      const auto pitches = chord_pitches(plan.chords[row / 16], plan.transpose);
      std::array<uint8_t, 4> tones = {place(pitches[0], lowest), place(pitches[1], lowest), place(pitches[2], lowest), 0};
      std::sort(tones.begin(), tones.begin() + 3);
      tones[3] = static_cast<uint8_t>(tones[0] + 12);
      const int32_t index = plan.arp == Arp::kUpDown ? kUpDown[step] : kUp[step];
      const int32_t volume = faded(plan.arp_volume + (step % 4 == 0 ? 6 : 0), row, plan);
      // Notes bounce between the sides, two by two; the accented first of each beat
      // changes side every bar.
      const uint8_t pan = kArpPan[(row % 4 < 2) ^ (row / 16 % 2)];
      p.at(row, kChArp) = {tones[static_cast<size_t>(index)], kPluck, volume_column(volume), kSetPanning, pan};
    }
  }
};

}  // namespace

std::vector<XmPattern> compose_song_patterns() {
  Composer composer;
  for (int32_t position = 0; position < kSongPositions; ++position) composer.compose(position);
  composer.apply_levels();
  return std::move(composer.patterns);
}
