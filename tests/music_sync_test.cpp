// The music on the offline clock: W commands raise their flags at the tick where their
// row is first heard, and never reach the player as sound.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "backends/offline.h"
#include "control/frame_clock.h"
#include "machine/refresh_clock.h"
#include "music/music_kit.h"
#include "tests/test_support.h"

namespace {

constexpr uint8_t kW = 32;
constexpr int64_t kSamplesPerRow = 882 * 6;  // 44100 Hz, 125 BPM, speed 6

std::vector<int16_t> heard_audio;

// Plays a module on a fresh offline backend from position 0.
class OfflinePlay {
 public:
  OfflinePlay(const XmModule& module, const std::string& name) {
    const std::string path = fresh_test_dir(name) + "/song.xm";
    write_bytes(path, write_xm(module));
    restart_offline_backend();
    heard_audio.clear();
    set_offline_audio_hook([](const int16_t* s, int64_t frames, int32_t channels) {
      heard_audio.insert(heard_audio.end(), s, s + frames * channels);
    });
    music_startup();
    EXPECT_EQ(music_init(), kMusicOk);
    EXPECT_EQ(music_load_module(path.c_str(), &module_), kMusicOk);
    EXPECT_EQ(music_start_timer(on_retrace_tick), kMusicOk);
    EXPECT_EQ(music_play_module(module_, 0), kMusicOk);
    EXPECT_EQ(music_set_sync_callback(on_music_sync), kMusicOk);
    start_tick_ = frame_counter.load();
  }
  ~OfflinePlay() {
    music_stop_module();
    music_free_module(module_);
    music_close();
    set_offline_audio_hook(nullptr);
  }
  int32_t ticks() const { return frame_counter.load() - start_tick_; }

 private:
  MusicModule* module_ = nullptr;
  int32_t start_tick_ = 0;
};

// Four channels: W commands on 0 and 1, notes on 2 and 3.
XmModule sync_module(bool with_syncs) {
  XmModule m = tone_module(2, 16, 4, 6, 125);
  for (XmPattern& p : m.patterns) {
    p.at(0, 0) = {};
    p.at(0, 2) = {49, 1, 0, 0, 0};
    for (int row = 0; row < 16; row += 3) p.at(row, 3) = {static_cast<uint8_t>(61 + row % 5), 1, 0x28, 0, 0};
  }
  XmPattern& p0 = m.patterns[0];
  p0.at(6, 1) = {0, 0, 0, 0x0E, 0xE1};  // pattern delay: row 6 lasts two rows
  if (!with_syncs) return m;
  const struct {
    int row, channel, value;
  } marks[] = {{2, 0, 1},  {4, 0, 2},  {4, 1, 3},   {6, 0, 4},   {7, 0, 5},  {8, 0, 17},
               {9, 0, 18}, {10, 0, 0}, {10, 1, 6},  {11, 0, 19}, {11, 1, 255}, {12, 0, 16},
               {13, 3, 1}};
  for (const auto& mark : marks) {
    p0.at(mark.row, mark.channel).effect = kW;
    p0.at(mark.row, mark.channel).param = static_cast<uint8_t>(mark.value);
  }
  m.patterns[1].at(0, 1) = {0, 0, 0, kW, 5};
  return m;
}

// Offline, rows are released the running effect's answer ticks and half a tick before
// they are heard (music_set_answer_ticks; two unless set), so that the picture that
// answers one is seen as it is heard.
int64_t release_lead(int32_t answer_ticks) {
  return samples_until_tick(2 * answer_ticks + 1, 44100, kVgaTickRate) / 2;
}

// The first tick at which a row starting at `sample` is released.
int32_t tick_released(int64_t sample, int32_t answer_ticks = 2) {
  int32_t tick = 0;
  while (samples_until_tick(tick, 44100, kVgaTickRate) + release_lead(answer_ticks) < sample) ++tick;
  return tick;
}

struct Raised {
  int32_t tick;
  int32_t hit, flag2, flag3, flag4, flag5;
  bool operator==(const Raised&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Raised& r) {
  return o << "{tick " << r.tick << ": " << r.hit << r.flag2 << r.flag3 << r.flag4 << r.flag5 << "}";
}

TEST(MusicSync, FlagsRiseTheAnswerTicksAndAHalfBeforeTheirRowIsHeard) {
  for (const int32_t answer_ticks : {2, 1}) {
    SCOPED_TRACE("answer ticks " + std::to_string(answer_ticks));
    music_set_answer_ticks(answer_ticks);
    sync_hit = sync_flag2 = sync_flag3 = sync_flag4 = sync_flag5 = 0;
    OfflinePlay play(sync_module(true), "sync_flags");
    auto at_row = [&](int64_t rows) { return tick_released(rows * kSamplesPerRow, answer_ticks); };
    std::vector<Raised> raised;
    while (play.ticks() < at_row(18)) {
      Raised r{play.ticks(), sync_hit.exchange(0), sync_flag2.exchange(0), sync_flag3.exchange(0),
               sync_flag4.exchange(0), sync_flag5.exchange(0)};
      if (r.hit | r.flag2 | r.flag3 | r.flag4 | r.flag5) raised.push_back(r);
      wait_next_tick();
    }
    // Row 6 is played twice over (pattern delay), so later rows start one row late.
    const std::vector<Raised> expected = {
        {at_row(2), 1, 0, 0, 0, 0},  {at_row(4), 0, 1, 1, 0, 0},  {at_row(6), 0, 0, 0, 1, 0},
        {at_row(8), 0, 0, 0, 0, 1},  {at_row(9), 1, 0, 0, 0, 0},  {at_row(10), 1, 0, 0, 0, 0},
        {at_row(14), 1, 0, 0, 0, 0}, {at_row(17), 0, 0, 0, 0, 1},
    };
    EXPECT_EQ(raised, expected);
  }
  music_set_answer_ticks(2);
}

TEST(MusicSync, SyncCallbackGetsValuesInChannelOrderOnce) {
  OfflinePlay play(sync_module(true), "sync_values");
  static std::vector<std::vector<int32_t>> calls;
  calls.clear();
  music_set_sync_callback([](int32_t value, int32_t position, int32_t row) {
    calls.push_back({frame_counter.load(), value, position, row});
  });
  const int32_t start = frame_counter.load();
  while (play.ticks() < tick_released(18 * kSamplesPerRow)) wait_next_tick();
  std::vector<std::vector<int32_t>> values;
  for (auto& c : calls) values.push_back({c[1], c[2], c[3]});
  const std::vector<std::vector<int32_t>> expected = {
      {1, 0, 2},  {2, 0, 4},   {3, 0, 4},  {4, 0, 6},  {5, 0, 7},  {17, 0, 8}, {18, 0, 9},
      {0, 0, 10}, {6, 0, 10},  {19, 0, 11}, {255, 0, 11}, {16, 0, 12}, {1, 0, 13}, {5, 1, 0}};
  EXPECT_EQ(values, expected);
  ASSERT_EQ(calls.size(), expected.size());
  EXPECT_EQ(calls[3][0] - start, tick_released(6 * kSamplesPerRow));  // under the delay: once
}

TEST(MusicSync, SyncCommandsMakeNoSound) {
  std::vector<int16_t> with, without;
  {
    OfflinePlay play(sync_module(true), "audio_with");
    while (play.ticks() < 600) wait_next_tick();
    with = heard_audio;
  }
  {
    OfflinePlay play(sync_module(false), "audio_without");
    while (play.ticks() < 600) wait_next_tick();
    without = heard_audio;
  }
  ASSERT_EQ(with.size(), without.size());
  EXPECT_GT(with.size(), 600u * 629 * 2);
  EXPECT_TRUE(with == without);
  int peak = 0;
  for (int16_t s : with) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 1000);  // there is something to hear
}

// Five minutes of song: every row is released two and a half ticks before its first
// sample is heard, from the first row to the last, and the audio handed out matches the
// clock (and the ticks rendered ahead) to the sample.
TEST(MusicSync, ClockAndAudioStayInStepOverAWholeSong) {
  OfflinePlay play(tone_module(40, 64, 2, 6, 125), "whole_song");
  int64_t row = 0;
  int32_t late_or_early = 0;
  MusicInfo info{};
  for (;;) {
    wait_next_tick();
    music_get_info(&info);
    if (info.position >= 40) break;
    const int64_t heard = info.position * 64 + info.row;
    if (heard == row) continue;
    ASSERT_EQ(heard, row + 1);
    row = heard;
    if (play.ticks() != tick_released(row * kSamplesPerRow)) ++late_or_early;
  }
  EXPECT_EQ(row, 40 * 64 - 1);
  EXPECT_EQ(late_or_early, 0);
  EXPECT_EQ(play.ticks(), tick_released(40 * 64 * kSamplesPerRow));  // the end, on time
  const int64_t handed_out = static_cast<int64_t>(heard_audio.size() / 2);
  EXPECT_EQ(handed_out, samples_until_tick(play.ticks() + 3, 44100, kVgaTickRate));
}

TEST(MusicSync, FlagTable) {
  struct Case {
    int32_t value;
    int32_t hit, flag2, flag3, flag4, flag5;
  };
  const Case cases[] = {{1, 1, 0, 0, 0, 0},  {2, 0, 1, 0, 0, 0},  {3, 0, 0, 1, 0, 0},
                        {4, 0, 0, 0, 1, 0},  {5, 0, 0, 0, 0, 1},  {17, 1, 0, 0, 0, 0},
                        {18, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},  {6, 0, 0, 0, 0, 0},
                        {16, 0, 0, 0, 0, 0}, {19, 0, 0, 0, 0, 0}, {255, 0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    sync_hit = sync_flag2 = sync_flag3 = sync_flag4 = sync_flag5 = 0;
    on_music_sync(c.value, 0, 0);
    on_music_sync(c.value, 0, 0);  // twice before anyone looks: still one event
    EXPECT_EQ((std::vector<int32_t>{sync_hit, sync_flag2, sync_flag3, sync_flag4, sync_flag5}),
              (std::vector<int32_t>{c.hit, c.flag2, c.flag3, c.flag4, c.flag5}))
        << "W" << c.value;
  }
}

}  // namespace
