// The song of the default data set as a file: what three players make of it, its sync
// marks against the pictures that answer them, and its instruments.
#include <gtest/gtest.h>
#include <xmp.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>

#include "music/music_kit.h"
#include "music/xm_sync_scan.h"
#include "tests/test_support.h"
#include "tools/song/song.h"
#include "tools/song/song_instruments.h"
#include "tools/song/song_plan.h"
#include "tools/song/song_score.h"

namespace {

const std::vector<uint8_t>& song() {
  static const std::vector<uint8_t> bytes = make_song_module();
  return bytes;
}

std::string command_output(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = pclose(pipe);
  if (status != 0) out += "\n(exit status " + std::to_string(status) + ")";
  return out;
}

// The first number after `label` in a player's report, or -1.
double reported(const std::string& text, const std::string& pattern) {
  std::smatch m;
  if (!std::regex_search(text, m, std::regex(pattern))) return -1;
  return std::stod(m[1].str());
}

struct PlayerReport {
  double orders = -1, patterns = -1, channels = -1, instruments = -1, seconds = -1;
};

PlayerReport report_of_library() {
  PlayerReport r;
  std::vector<uint8_t> bytes = song();
  std::vector<SyncCell> syncs;
  if (strip_xm_syncs(bytes, syncs) != kMusicOk) return r;
  xmp_context c = xmp_create_context();
  if (xmp_load_module_from_memory(c, bytes.data(), static_cast<long>(bytes.size())) == 0) {
    xmp_module_info info{};
    xmp_get_module_info(c, &info);
    r = {static_cast<double>(info.mod->len), static_cast<double>(info.mod->pat), static_cast<double>(info.mod->chn),
         static_cast<double>(info.mod->ins), info.seq_data[0].duration / 1000.0};
    xmp_release_module(c);
  }
  xmp_free_context(c);
  return r;
}

std::string song_file() {
  const std::string dir = fresh_test_dir("song_players");
  write_bytes(dir + "/raw5.xm", song());
  return dir + "/raw5.xm";
}

TEST(SongModule, ThreePlayersLoadItAndAgree) {
  const std::string path = song_file();
  const PlayerReport lib = report_of_library();
  const std::string mpt = command_output("openmpt123 --info '" + path + "'");
  const std::string xmp = command_output("xmp --load-only '" + path + "'");
  ASSERT_EQ(mpt.find("error"), std::string::npos) << mpt;
  ASSERT_EQ(xmp.find("rror"), std::string::npos) << xmp;

  EXPECT_EQ(lib.orders, kSongPositions);
  EXPECT_EQ(lib.channels, kSongChannels);
  EXPECT_EQ(lib.instruments, kLastInstrument);
  // The library keeps one empty pattern beyond those of the file.
  EXPECT_EQ(lib.patterns, kSongPositions + 1);

  EXPECT_EQ(reported(mpt, R"(Orders\.*: (\d+))"), lib.orders) << mpt;
  EXPECT_EQ(reported(mpt, R"(Patterns\.*: (\d+))"), lib.patterns - 1) << mpt;
  EXPECT_EQ(reported(mpt, R"(Channels\.*: (\d+))"), lib.channels) << mpt;
  EXPECT_EQ(reported(mpt, R"(Instruments: (\d+))"), lib.instruments) << mpt;
  EXPECT_EQ(reported(xmp, R"(Module length: (\d+))"), lib.orders) << xmp;
  EXPECT_EQ(reported(xmp, R"(Patterns +: (\d+))"), lib.patterns) << xmp;
  EXPECT_EQ(reported(xmp, R"(Channels +: (\d+))"), lib.channels) << xmp;
  EXPECT_EQ(reported(xmp, R"(Instruments +: (\d+))"), lib.instruments) << xmp;

  const double mpt_seconds = reported(mpt, R"(Duration\.*: (\d+):)") * 60 + reported(mpt, R"(Duration\.*: \d+:([\d.]+))");
  const double xmp_seconds = reported(xmp, R"(Duration +: (\d+)min)") * 60 + reported(xmp, R"(Duration +: \d+min(\d+)s)");
  for (double seconds : {lib.seconds, mpt_seconds, xmp_seconds}) {
    EXPECT_GE(seconds, 4.5 * 60);
    EXPECT_LE(seconds, 5.5 * 60);
  }
  EXPECT_NEAR(mpt_seconds, lib.seconds, 1.0);
  EXPECT_NEAR(xmp_seconds, lib.seconds, 1.0);
}

TEST(SongModule, TwoRunsGiveTheSameBytes) {
  EXPECT_EQ(make_song_module(), song());
}

TEST(SongModule, EveryCellIsPlayable) {
  const std::vector<XmPattern> patterns = compose_song_patterns();
  ASSERT_EQ(patterns.size(), static_cast<size_t>(kSongPositions));
  for (size_t position = 0; position < patterns.size(); ++position) {
    const XmPattern& p = patterns[position];
    ASSERT_EQ(p.rows, kSongPlan[position].rows);
    for (const XmCell& c : p.cells) {
      EXPECT_LE(c.note, 97);
      EXPECT_LE(c.instrument, kLastInstrument);
      EXPECT_TRUE(c.note == 0 || c.note == 97 || c.instrument != 0);
      EXPECT_TRUE(c.volume == 0 || (c.volume >= 0x10 && c.volume <= 0x50)) << int(c.volume);
    }
  }
}

// The samples of a pitched instrument are band-limited for their own octave: no note may
// play the top sample an octave or more above it.
TEST(SongModule, NoNoteAboveItsInstrumentsRange) {
  const std::vector<XmInstrument> instruments = make_song_instruments();
  for (const XmPattern& p : compose_song_patterns()) {
    for (const XmCell& c : p.cells) {
      if (c.note == 0 || c.note >= 97 || c.instrument == 0) continue;
      const XmInstrument& in = instruments[c.instrument - 1];
      if (in.samples.size() < 2) continue;
      const int32_t note = c.note - 1;
      const uint8_t sample = in.sample_for_note[note];
      if (sample + 1u == in.samples.size() && note >= 12) {
        EXPECT_NE(in.sample_for_note[note - 12], sample) << in.name << " note " << note;
      }
    }
  }
}

// A loop joins its last frame to its first as smoothly as its own neighbouring frames.
TEST(SongModule, LoopsJoinWithoutAStep) {
  for (const XmInstrument& in : make_song_instruments()) {
    for (const XmSample& s : in.samples) {
      if (s.loop_length == 0) continue;
      ASSERT_LE(s.loop_start + s.loop_length, static_cast<int32_t>(s.data.size())) << in.name;
      int32_t largest = 0;
      for (int32_t i = s.loop_start + 1; i < s.loop_start + s.loop_length; ++i)
        largest = std::max(largest, std::abs(s.data[i] - s.data[i - 1]));
      const int32_t join = std::abs(s.data[s.loop_start] - s.data[s.loop_start + s.loop_length - 1]);
      EXPECT_LE(join, largest) << in.name;
    }
  }
}

// Sync marks by order position, read back from the file as the show reads them.
std::map<int32_t, std::vector<SyncCell>> marks_by_position() {
  std::vector<uint8_t> bytes = song();
  std::vector<SyncCell> cells;
  EXPECT_EQ(strip_xm_syncs(bytes, cells), kMusicOk);
  std::map<int32_t, std::vector<SyncCell>> by_position;
  const int32_t orders = bytes[64] | (bytes[65] << 8);
  for (int32_t position = 0; position < orders; ++position)
    for (const SyncCell& c : cells)
      if (c.pattern == bytes[80 + position]) by_position[position].push_back(c);
  return by_position;
}

// First position of each effect and the W values it answers.
struct EffectSpan {
  int32_t first, last;
  std::set<int32_t> values;
};
const EffectSpan kEffects[] = {
    {0, 1, {}},           {2, 3, {1, 2}},        {4, 6, {1, 2, 3, 4, 5}}, {7, 12, {1, 2, 3, 4}},
    {13, 13, {2, 4}},     {14, 16, {}},          {17, 18, {2}},           {19, 19, {}},
    {20, 21, {1, 2, 17, 18}}, {22, 22, {1, 2, 17, 18}}, {23, 25, {1, 2, 17, 18}}, {26, 27, {1, 17, 18}},
    {28, 29, {1, 17, 18}}, {30, 33, {2}},        {34, 36, {1, 17, 18}},   {37, 39, {}},
};

TEST(SongSyncMarks, OnlyValuesThatTheRunningEffectAnswers) {
  const auto marks = marks_by_position();
  for (const EffectSpan& e : kEffects) {
    for (int32_t position = e.first; position <= e.last; ++position) {
      if (!marks.count(position)) continue;
      for (const SyncCell& c : marks.at(position)) {
        EXPECT_TRUE(e.values.count(c.value)) << "position " << position << " row " << c.row << " W" << c.value;
        // The previous effect is still running when the first row of an effect starts.
        EXPECT_FALSE(position == e.first && c.row == 0) << "position " << position;
      }
    }
  }
}

TEST(SongSyncMarks, EnoughForEachReveal) {
  const auto marks = marks_by_position();
  auto count = [&](int32_t first, int32_t last, std::set<int32_t> values, int32_t from_row = 0) {
    int32_t n = 0;
    for (int32_t position = first; position <= last; ++position)
      if (marks.count(position))
        for (const SyncCell& c : marks.at(position))
          n += values.count(c.value) && (position > first || c.row >= from_row);
    return n;
  };
  EXPECT_GE(count(4, 6, {1}), 8);                // credits bands
  EXPECT_GE(count(31, 33, {2}, 14), 5);          // bands after the slide turns, ~9.3 s into 30
  EXPECT_GE(count(34, 36, {1, 17, 18}), 24);     // 20 greetings and flashes
  EXPECT_GE(count(20, 29, {1, 2, 17, 18}), 40);  // hits through the middle effects
}

TEST(SongSyncMarks, NoFlagLeftForTheNextEffect) {
  const auto marks = marks_by_position();
  // An overlay shown by W1 in positions 2-3 is taken away again by a later W2.
  int32_t last_value = 0;
  for (int32_t position : {2, 3})
    for (const SyncCell& c : marks.at(position)) last_value = c.value;
  EXPECT_EQ(last_value, 2);
  // No credits step can be left over from the end of position 3.
  for (const SyncCell& c : marks.at(3)) EXPECT_TRUE(c.value != 1 || c.row < 60) << c.row;
}

// A mark is seen only while the picture is up: none once a fade to black has begun.
TEST(SongSyncMarks, NoneWhileThePictureIsDark) {
  const auto marks = marks_by_position();
  struct DarkFrom {
    int32_t position, row;
  };
  // Effect 5 fades from row 49 of position 13; effect 11 fades during the first 63 ticks
  // (under 8 rows) of position 25 and stays black to its end.
  for (const DarkFrom& d : {DarkFrom{13, 49}, DarkFrom{25, 8}})
    for (const SyncCell& c : marks.at(d.position)) EXPECT_LT(c.row, d.row) << "position " << d.position;
  // A W3 fades effects 3 and 4 out: nothing may follow it in their positions.
  for (const EffectSpan& e : {kEffects[2], kEffects[3]}) {
    bool faded = false;
    for (int32_t position = e.first; position <= e.last; ++position)
      for (const SyncCell& c : marks.at(position)) {
        EXPECT_FALSE(faded) << "position " << position << " row " << c.row;
        faded = faded || c.value == 3;
      }
  }
}

// Every mark sits on an accent: a kick, a snare or a chord stab of the same row.
TEST(SongSyncMarks, EveryMarkOnAHit) {
  const std::vector<XmPattern> patterns = compose_song_patterns();
  int32_t count = 0;
  for (const auto& [position, cells] : marks_by_position()) {
    const XmPattern& p = patterns[static_cast<size_t>(position)];
    for (const SyncCell& c : cells) {
      ++count;
      bool hit = p.at(c.row, kChKick).note != 0 || p.at(c.row, kChSnare).note != 0;
      for (int32_t channel = kChPad; channel < kChPad + 6; ++channel)
        hit = hit || (p.at(c.row, channel).note != 0 && p.at(c.row, channel).instrument == kPluck);
      EXPECT_TRUE(hit) << "position " << position << " row " << c.row << " W" << c.value;
    }
  }
  EXPECT_GE(count, 150);
}

// Effects 7 and 14 show still pictures that only the flashes (W2) bring to life: one at
// least every 15 rows (1.8 s) from the start of the effect to its end.
TEST(SongSyncMarks, FlashesKeepStillPicturesAlive) {
  const auto marks = marks_by_position();
  for (const auto& [first, last] : {std::pair{17, 18}, std::pair{30, 33}}) {
    int32_t since = 0;  // rows since the last flash or the effect's start
    for (int32_t position = first; position <= last; ++position) {
      std::set<int32_t> flash_rows;
      for (const SyncCell& c : marks.at(position))
        if (c.value == 2) flash_rows.insert(c.row);
      for (int32_t row = 0; row < kSongPlan[position].rows; ++row, ++since) {
        if (flash_rows.count(row)) since = 0;
        EXPECT_LE(since, 15) << "position " << position << " row " << row;
      }
    }
  }
}

// Effect 4's lightning is a one-frame line: each comes as a flicker over two or three
// consecutive rows, with a flash on its first row.
TEST(SongSyncMarks, LightningFlickersWithAFlash) {
  const auto marks = marks_by_position();
  int32_t strikes = 0;
  for (int32_t position = 7; position <= 12; ++position) {
    std::set<int32_t> lightning, flashes;
    for (const SyncCell& c : marks.at(position)) (c.value == 4 ? lightning : flashes).insert(c.row);
    for (int32_t row : lightning) {
      if (lightning.count(row - 1)) continue;
      ++strikes;
      int32_t length = 1;
      while (lightning.count(row + length)) ++length;
      EXPECT_TRUE(length == 2 || length == 3) << "position " << position << " row " << row;
      EXPECT_TRUE(flashes.count(row)) << "position " << position << " row " << row;
    }
  }
  EXPECT_GE(strikes, 3);
}

// Drums leave room: the hats never play on two rows in a row and on at most a quarter of
// the rows.
TEST(SongScore, HatsLeaveRoom) {
  int32_t rows = 0, hats = 0;
  bool previous = false;
  for (const XmPattern& p : compose_song_patterns()) {
    for (int32_t row = 0; row < p.rows; ++row, ++rows) {
      const bool hat = p.at(row, kChHat).note != 0;
      EXPECT_FALSE(hat && previous) << "row " << rows;
      hats += hat;
      previous = hat;
    }
  }
  EXPECT_LE(hats * 4, rows) << hats << " of " << rows;
}

}  // namespace
