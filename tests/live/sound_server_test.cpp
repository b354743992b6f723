// The show's sound through a real PulseAudio server of the test's own (with_pulse.sh), as
// the server played it: the music is there, loud, for the whole run, and never drops out;
// and the flashes reach the screen as the server plays their rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "tests/live/window_session.h"

namespace {

constexpr int64_t kRate = 44100;  // what with_pulse.sh records: 16-bit stereo at this rate
constexpr double kTickRate = 70.086;
constexpr int64_t kEscAtTick = 2200;  // about 30 s of the show after its start-up
#ifdef __SANITIZE_ADDRESS__
constexpr bool kInstrumented = true;  // the sanitizer build
#else
constexpr bool kInstrumented = false;
#endif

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
  text += std::to_string(gaps.size()) + " dropout(s)";
  if (!gaps.empty()) text += ", the longest " + std::to_string(longest * 1000) + " ms, at";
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
  const std::string told = describe(gaps) + " in " + std::to_string(music.seconds()) + " s of music";
  std::printf("%s\n", told.c_str());
  // Instrumented, the process stalls now and then on a busy machine, its sound thread with
  // it (a stall of 66 ms, the server's queue, seen once in four runs beside a -j4 build):
  // that tells of the instrumentation, not of the show. The optimized build's run of this
  // test holds the guard; in the sanitizer build it only tells the gaps.
  if (!kInstrumented) {
    EXPECT_TRUE(gaps.empty()) << told;
  }

  // The same music with a 5 ms gap cut in halfway: found.
  Stereo cut = sound;
  const int64_t middle = (music.first + music.end) / 2;
  std::fill(cut.samples.begin() + 2 * middle, cut.samples.begin() + 2 * (middle + kShortestDropout), int16_t{0});
  EXPECT_EQ(silences(cut, music, kShortestDropout).size(), gaps.size() + 1) << "a gap cut in is not seen";
}

// A WAV file's samples (16-bit stereo, as the offline show writes them).
Stereo read_wav(const std::string& path) {
  Stereo sound = read_recording(path);
  const std::string head(reinterpret_cast<const char*>(sound.samples.data()),
                         std::min<size_t>(sound.samples.size() * 2, 512));
  const size_t data = head.find("data");
  if (data == std::string::npos) return {};
  sound.samples.erase(sound.samples.begin(), sound.samples.begin() + static_cast<int64_t>(data + 8) / 2);
  return sound;
}

// Where in `heard` the stream `played` starts (its sample 0; negative when the recording
// began later): the envelopes matched first, in blocks of 100 samples, then the waveforms.
int64_t where_played_starts(const Stereo& heard, const Stereo& played) {
  constexpr int64_t kBlock = 100;
  auto envelope = [](const Stereo& sound) {
    std::vector<double> e(static_cast<size_t>(sound.frames() / kBlock));
    for (size_t b = 0; b < e.size(); ++b)
      for (int64_t i = 0; i < 2 * kBlock; ++i) e[b] += std::abs(sound.samples[b * 2 * kBlock + i]);
    double mean = 0;
    for (double v : e) mean += v / static_cast<double>(e.size());
    for (double& v : e) v -= mean;
    return e;
  };
  const std::vector<double> h = envelope(heard), p = envelope(played);
  const int64_t hn = static_cast<int64_t>(h.size()), pn = static_cast<int64_t>(p.size());
  auto match = [](auto&& product, int64_t from, int64_t to) {
    int64_t best = from;
    double best_sum = -1e300;
    for (int64_t lag = from; lag <= to; ++lag)
      if (const double sum = product(lag); sum > best_sum) best_sum = sum, best = lag;
    return best;
  };
  const int64_t coarse = match(
      [&](int64_t lag) {
        double sum = 0;
        for (int64_t b = std::max<int64_t>(0, -lag); b < pn && b + lag < hn; ++b) sum += p[b] * h[b + lag];
        return sum;
      },
      -pn / 2, hn - 1);
  return match(
      [&](int64_t lag) {
        double sum = 0;
        for (int64_t f = std::max<int64_t>(0, -lag); f < played.frames() && f + lag < heard.frames(); f += 3)
          sum += static_cast<double>(played.samples[2 * f]) * heard.samples[2 * (f + lag)];
        return sum;
      },
      coarse * kBlock - 2 * kBlock, coarse * kBlock + 2 * kBlock);
}

// What drive_window.sh's record wrote: the sound with each sample's time on the wall clock
// (from FFmpeg's stamps of its blocks: the median of their offsets from a steady count),
// and each grab of the window's middle with its time and brightness.
struct Recorded {
  Stereo sound;
  double sound_start = 0;  // seconds, wall clock, of the first sample
  std::vector<double> grab_time, grab_brightness;
};

Recorded read_record_action(const std::string& prefix) {
  Recorded r;
  r.sound = read_recording(prefix + ".raw");
  std::istringstream blocks(read_text(prefix + ".sound"));
  std::vector<double> offsets;
  int64_t count = 0;
  for (std::string line; std::getline(blocks, line);) {
    const size_t at = line.find(" pts:");
    const size_t size_at = line.find("nb_samples:");
    if (line.find("ashowinfo") == std::string::npos || at == std::string::npos || size_at == std::string::npos) continue;
    offsets.push_back((std::stod(line.substr(at + 5)) - static_cast<double>(count)) / kRate);
    count += std::stoll(line.substr(size_at + 11));
  }
  if (!offsets.empty()) {
    std::nth_element(offsets.begin(), offsets.begin() + offsets.size() / 2, offsets.end());
    r.sound_start = offsets[offsets.size() / 2];
  }
  std::istringstream grabs(read_text(prefix + ".video"));
  double time = 0, brightness = 0;
  long long frame = 0, micros = 0;
  for (std::string line; std::getline(grabs, line);) {
    if (std::sscanf(line.c_str(), "frame:%lld pts:%lld", &frame, &micros) == 2) time = static_cast<double>(micros) / 1e6;
    if (std::sscanf(line.c_str(), "lavfi.signalstats.YAVG=%lf", &brightness) == 1) {
      r.grab_time.push_back(time);
      r.grab_brightness.push_back(brightness);
    }
  }
  return r;
}

TEST(SoundServer, FlashesReachTheScreenAsTheServerPlaysTheirRows) {
  constexpr int64_t kEscAt = 1200;  // the window recorded for 14 s of it
  const std::string dir = fresh_show_dir("flash_to_beat_heard");
  // The music as the show makes it, from the same start: sample for sample what the live
  // run plays, so that the recording can be matched against it.
  const RunResult offline = run_show_binary(dir, {"a", "b"},
                                            {"MODE13_BACKEND=offline", "MODE13_START_EFFECT=9",
                                             "MODE13_ESC_AT_TICK=" + std::to_string(kEscAt), "MODE13_AUDIO_WAV=made.wav"});
  ASSERT_EQ(offline.status, 0) << offline.err;

  const std::string with_pulse = std::filesystem::path(MODE13_DRIVE_WINDOW).parent_path() / "live/with_pulse.sh";
  const std::vector<std::string> env =
      live_env({"SDL_AUDIODRIVER=pulseaudio", "MODE13_START_EFFECT=9", "MODE13_ESC_AT_TICK=" + std::to_string(kEscAt),
                "MODE13_RECORD=record.txt", "MODE13_WINDOW_SIZE=320x200"});
  const std::string launcher =
      with_pulse + " '" + dir + "/server.raw' " + MODE13_DRIVE_WINDOW + " 'record " + dir + "/seen 14'";
  const RunResult live = run_show_binary(dir, {"a", "b"}, env, "", launcher);
  ASSERT_EQ(live.status, 0) << live.err;

  const Recorded seen = read_record_action(dir + "/seen");
  ASSERT_GT(seen.sound.frames(), 5 * kRate) << "the recording of the sound";
  ASSERT_GT(seen.grab_time.size(), 1000u) << "the recording of the window";
  const int64_t start = where_played_starts(seen.sound, read_wav(dir + "/made.wav"));

  // Each W's row as the server played it, against the grab where the flash after it
  // (looked for from 60 ms before the row to 150 ms after) gets halfway to its peak, as
  // the record's pictures are looked at (flash_picture: 8 of 255 there, 7 in the grabs'
  // video levels, 16 to 235). A grab shows what was presented since the one before: the
  // flash is taken at the middle of that interval, and known to within half of it (a
  // loaded machine grabs less often), so `nearest` is the least it can be off by. A flash
  // where the run's own log shows it lost ticks (a busy machine) tells nothing of the
  // alignment: it is named, and left out. The recording starts once the window is up,
  // late on a busy machine: the first flashes may be missed.
  const std::string record = read_text(dir + "/record.txt");
  std::map<int64_t, LoggedFlash> logged;
  for (const LoggedFlash& f : flash_lateness_ms(record, static_cast<int32_t>(kRate))) logged[f.row_sample] = f;
  int32_t behind = 0;
  std::vector<double> late, nearest;
  std::string each;
  for (const LoggedSync& w : logged_syncs(record)) {
    const double heard = seen.sound_start + static_cast<double>(start + w.sample) / kRate;
    const auto at = [&](double t) {
      return static_cast<size_t>(std::lower_bound(seen.grab_time.begin(), seen.grab_time.end(), t) -
                                 seen.grab_time.begin());
    };
    const int64_t g = flash_picture(seen.grab_brightness, at(heard - 0.06), at(heard + 0.15), 7);
    if (g <= 0) continue;
    const double interval = (seen.grab_time[g] - seen.grab_time[g - 1]) * 1000;
    const double ms = (seen.grab_time[g] - heard) * 1000 - interval / 2;
    const auto own = logged.find(w.sample);
    if (own != logged.end() && !own->second.kept_pace) {
      each += " tick " + std::to_string(w.tick) + ": left out, the run lost ticks there by its own log;";
      ++behind;
      continue;
    }
    late.push_back(ms);
    nearest.push_back(std::max(0.0, std::abs(ms) - interval / 2));
    each += " tick " + std::to_string(w.tick) + ": " + std::to_string(std::lround(ms)) + " (+-" +
            std::to_string(std::lround(interval / 2)) + ");";
  }
  if (late.size() < 6 && behind > 0)
    GTEST_SKIP() << "the machine kept the show from its ticks at " << behind << " flashes: nothing to tell;" << each;
  ASSERT_GE(late.size(), 6u) << "flashes found in the recording of the window:" << each;
  std::sort(late.begin(), late.end());
  std::string all;
  for (double ms : late) all += " " + std::to_string(static_cast<int>(std::lround(ms)));
  std::printf("flash after row, ms, as heard and seen: median %.1f, from %.1f to %.1f, %zu flashes\n",
              late[late.size() / 2], late.front(), late.back(), late.size());
  EXPECT_LE(std::abs(late[late.size() / 2]), 8.0) << "median ms from the row heard to its flash seen; all:" << all;
  // An instrumented build on a busy machine keeps real time only roughly.
  const double most_ms = (kInstrumented ? 2000.0 : 1000.0) / kTickRate;
  EXPECT_LE(*std::max_element(nearest.begin(), nearest.end()), most_ms)
      << "ms from row to flash, by the tick each row was released at:" << each;
}

}  // namespace
