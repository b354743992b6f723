// The show's sound through a real PulseAudio server of the test's own (with_pulse.sh), as
// the server played it: the music is there, loud, for the whole run, and never drops out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/live/window_session.h"

namespace {

constexpr int64_t kRate = 44100;  // what with_pulse.sh records: 16-bit stereo at this rate
constexpr double kTickRate = 70.086;
constexpr int64_t kEscAtTick = 2200;  // about 30 s of the show after its start-up

// A sample louder than this (-30 dBFS) is music; the first and last such bound it.
constexpr int32_t kLoud = 1000;
// Both channels within this of zero: digital silence, or the last bits of it. The server
// fills a stretch its client failed to deliver with exact zeros. The song from effect 9 on
// has no such stretch of even half a millisecond (its offline render, checked by hand), so
// one of 5 ms inside the music is a dropout, not the song.
constexpr int32_t kSilent = 4;
constexpr int64_t kShortestDropout = kRate * 5 / 1000;

struct Stereo {
  std::vector<int16_t> samples;  // left, right, left, ...
  int64_t frames() const { return static_cast<int64_t>(samples.size() / 2); }
  bool loud(int64_t f) const { return std::abs(samples[2 * f]) > kLoud || std::abs(samples[2 * f + 1]) > kLoud; }
  bool silent(int64_t f) const {
    return std::abs(samples[2 * f]) <= kSilent && std::abs(samples[2 * f + 1]) <= kSilent;
  }
};

Stereo read_recording(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Stereo sound;
  sound.samples.resize(bytes.size() / 4 * 2);
  for (size_t i = 0; i < sound.samples.size(); ++i)
    sound.samples[i] =
        static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
  return sound;
}

struct Span {
  int64_t first = 0, end = 0;  // frames, `end` excluded
  double seconds() const { return static_cast<double>(end - first) / kRate; }
};

Span music_span(const Stereo& sound) {
  Span span;
  int64_t f = 0;
  while (f < sound.frames() && !sound.loud(f)) ++f;
  span.first = f;
  for (int64_t g = f; g < sound.frames(); ++g)
    if (sound.loud(g)) span.end = g + 1;
  return span;
}

double level_dbfs(const Stereo& sound, const Span& span) {
  double sum = 0;
  for (int64_t i = 2 * span.first; i < 2 * span.end; ++i)
    sum += static_cast<double>(sound.samples[i]) * sound.samples[i];
  const double rms = std::sqrt(sum / static_cast<double>(std::max<int64_t>(1, 2 * (span.end - span.first))));
  return 20 * std::log10(std::max(rms, 1e-9) / 32768);
}

// The stretches of silence of at least `shortest` frames inside `span`.
std::vector<Span> silences(const Stereo& sound, const Span& span, int64_t shortest) {
  std::vector<Span> found;
  int64_t start = -1;
  for (int64_t f = span.first; f <= span.end; ++f) {
    const bool silent = f < span.end && sound.silent(f);
    if (silent && start < 0) start = f;
    if (!silent && start >= 0) {
      if (f - start >= shortest) found.push_back({start, f});
      start = -1;
    }
  }
  return found;
}

std::string describe(const std::vector<Span>& gaps) {
  std::string text;
  double longest = 0;
  for (const Span& gap : gaps) longest = std::max(longest, gap.seconds());
  text += std::to_string(gaps.size()) + " dropout(s), the longest " + std::to_string(longest * 1000) + " ms, at";
  for (size_t i = 0; i < gaps.size() && i < 10; ++i)
    text += " " + std::to_string(static_cast<double>(gaps[i].first) / kRate) + " s";
  return text;
}

// The frame counter the music started at, from the record.
int64_t music_start_tick(const std::string& record) {
  const size_t at = record.find("music from position ");
  int position = 0;
  long long tick = -1;
  if (at != std::string::npos)
    std::sscanf(record.c_str() + at, "music from position %d frame_counter %lld", &position, &tick);
  return tick;
}

TEST(SoundServer, TheMusicReachesTheServerWholeWithoutDropouts) {
  const std::string dir = fresh_show_dir("sound_server");
  const std::string recording = dir + "/recording.raw";
  const std::string with_pulse = std::filesystem::path(MODE13_DRIVE_WINDOW).parent_path() / "live/with_pulse.sh";
  const std::vector<std::string> env =
      live_env({"SDL_AUDIODRIVER=pulseaudio", "MODE13_START_EFFECT=9",
                "MODE13_ESC_AT_TICK=" + std::to_string(kEscAtTick), "MODE13_RECORD=record.txt"});
  const std::string launcher = with_pulse + " '" + recording + "' " + MODE13_DRIVE_WINDOW + " ''";
  const RunResult r = run_show_binary(dir, {"a", "b"}, env, "", launcher);
  ASSERT_EQ(r.status, 0) << r.err;

  const Stereo sound = read_recording(recording);
  const Span music = music_span(sound);
  ASSERT_LT(music.first, music.end) << "nothing loud reached the server in " << sound.frames() << " frames";
  EXPECT_GT(level_dbfs(sound, music), -24.0) << "the music at its level (about -18 dBFS)";

  // From the music's start to the Esc, less the start-up: the sound neither stopped early
  // nor went missing for a while.
  const int64_t start_tick = music_start_tick(read_text(dir + "/record.txt"));
  ASSERT_GE(start_tick, 0) << "no music start in the record";
  const double expected = static_cast<double>(kEscAtTick - start_tick) / kTickRate;
  EXPECT_NEAR(music.seconds(), expected, 1.0)
      << "music heard from " << static_cast<double>(music.first) / kRate << " s";

  const std::vector<Span> gaps = silences(sound, music, kShortestDropout);
  EXPECT_TRUE(gaps.empty()) << describe(gaps) << " in " << music.seconds() << " s of music";

  // The same music with a 5 ms gap cut in halfway: found.
  Stereo cut = sound;
  const int64_t middle = (music.first + music.end) / 2;
  std::fill(cut.samples.begin() + 2 * middle, cut.samples.begin() + 2 * (middle + kShortestDropout), int16_t{0});
  EXPECT_EQ(silences(cut, music, kShortestDropout).size(), gaps.size() + 1) << "a gap cut in is not seen";
}

}  // namespace
