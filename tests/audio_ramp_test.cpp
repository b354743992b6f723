// The live sound's level changes, played on a 440 Hz tone at -6 dBFS: pause, resume, a
// step, mute, unmute and a volume change each ramp instead of cutting the waveform (no
// jump between samples beyond the tone's own, the millisecond at each edge far quieter
// than a hard cut's), and the music taken goes on sample for sample across them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "backends/audio_ramp.h"

namespace {

constexpr int32_t kRate = 44100;
constexpr int32_t kChannels = 2;
constexpr int32_t kRampFrames = 220;  // 5 ms
constexpr int32_t kMillisecond = kRate / 1000;
constexpr double kAmplitude = 16384.0;  // -6 dBFS

// The tone, left a sine and right a cosine, from frame 0 at each start.
struct Tone {
  int64_t next = 0;
  static int16_t sample(int64_t frame, int32_t channel) {
    const double phase = 2 * std::numbers::pi * 440.0 * static_cast<double>(frame) / kRate;
    return static_cast<int16_t>(std::lrint(kAmplitude * (channel == 0 ? std::sin(phase) : std::cos(phase))));
  }
  static void render(void* self, int16_t* out, int32_t frames, int32_t channels) {
    auto* tone = static_cast<Tone*>(self);
    for (int32_t i = 0; i < frames; ++i, ++tone->next)
      for (int32_t c = 0; c < channels; ++c) out[i * channels + c] = sample(tone->next, c);
  }
  SoundSource source() { return {this, render}; }
};

// One device buffer: `frames` long, up to `music` of them music, at `volume`.
struct Block {
  int32_t frames;
  int32_t music;
  float volume;
};

std::vector<Block> repeat(int32_t times, Block block) { return std::vector<Block>(static_cast<size_t>(times), block); }
std::vector<Block> joined(std::initializer_list<std::vector<Block>> parts) {
  std::vector<Block> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const Block kPlaying{512, 512, 1.0f}, kPaused{512, 0, 1.0f};

struct Played {
  std::vector<int16_t> out;
  std::vector<int64_t> source_frame;  // per output frame: the tone's frame taken, or -1
  std::vector<int32_t> block_start;
};

Played play(const std::vector<Block>& blocks, int32_t ramp_frames) {
  AudioRamp ramp;
  ramp.configure(kChannels, ramp_frames);
  Tone tone;
  Played played;
  int64_t taken = 0;
  for (const Block& b : blocks) {
    const size_t at = played.out.size() / kChannels;
    played.block_start.push_back(static_cast<int32_t>(at));
    played.out.resize((at + b.frames) * kChannels);
    played.source_frame.resize(at + b.frames, -1);
    const RampedBlock r = ramp.play(played.out.data() + at * kChannels, b.frames, b.music, b.volume, tone.source());
    EXPECT_EQ(r.consumed, std::min(b.music, b.frames - r.lead_in)) << "all the music given, but for a lead-in";
    for (int32_t i = 0; i < r.consumed; ++i) played.source_frame[at + r.lead_in + i] = taken++;
  }
  return played;
}

double dbfs(double level) { return 20 * std::log10(std::max(level, 0.5) / 32768.0); }

int32_t sample_at(const Played& p, int64_t frame, int32_t channel) { return p.out[frame * kChannels + channel]; }

double peak(const Played& p, int64_t from, int64_t to) {
  int32_t most = 0;
  for (int64_t f = std::max<int64_t>(from, 0); f < std::min<int64_t>(to, p.source_frame.size()); ++f)
    for (int32_t c = 0; c < kChannels; ++c) most = std::max(most, std::abs(sample_at(p, f, c)));
  return most;
}

bool silent(const Played& p, int64_t from, int64_t to) { return peak(p, from, to) == 0; }

int32_t largest_jump(const Played& p) {
  int32_t most = 0;
  for (size_t f = 1; f < p.source_frame.size(); ++f)
    for (int32_t c = 0; c < kChannels; ++c)
      most = std::max(most, std::abs(sample_at(p, f, c) - sample_at(p, f - 1, c)));
  return most;
}

int32_t tone_jump() {
  int32_t most = 0;
  for (int64_t f = 1; f < kRate / 440 + 2; ++f)
    for (int32_t c = 0; c < kChannels; ++c) most = std::max(most, std::abs(Tone::sample(f, c) - Tone::sample(f - 1, c)));
  return most;
}

// The level of the millisecond of sound at an edge with silence: the last before the
// silence that begins at or after `frame`, or the first after the silence that ends there.
enum class Edge { kSoundStops, kSoundStarts };
double edge_level(const Played& p, int64_t frame, Edge edge) {
  const int64_t end = static_cast<int64_t>(p.source_frame.size());
  if (edge == Edge::kSoundStops) {
    while (frame < end && !silent(p, frame, frame + kMillisecond)) ++frame;
    return peak(p, frame - kMillisecond, frame);
  }
  while (frame < end && silent(p, frame, frame + 1)) ++frame;
  return peak(p, frame, frame + kMillisecond);
}

struct EdgeAt {
  int32_t block;
  int32_t offset;
  Edge edge;
};

struct LevelCase {
  const char* name;
  std::vector<Block> blocks;
  std::vector<EdgeAt> edges;
};

std::vector<LevelCase> level_cases() {
  const Block muted{512, 512, 0.0f}, half{512, 512, 0.5f};
  const Block step{1024, 629, 1.0f}, short_pause{30, 0, 1.0f}, short_play{100, 100, 1.0f};
  return {
      {"pause", joined({repeat(3, kPlaying), repeat(3, kPaused)}), {{3, 0, Edge::kSoundStops}}},
      {"resume", joined({repeat(2, kPlaying), repeat(2, kPaused), repeat(3, kPlaying)}),
       {{2, 0, Edge::kSoundStops}, {4, 0, Edge::kSoundStarts}}},
      {"step", joined({repeat(2, kPlaying), repeat(2, kPaused), {step}, repeat(2, kPaused)}),
       {{2, 0, Edge::kSoundStops}, {4, 0, Edge::kSoundStarts}, {4, 629, Edge::kSoundStops}}},
      {"resume during the fade-out", joined({repeat(2, kPlaying), {short_pause}, repeat(3, kPlaying)}), {}},
      {"pause during the fade-in",
       joined({repeat(2, kPlaying), repeat(2, kPaused), {short_play}, repeat(2, kPaused), repeat(2, kPlaying)}),
       {{2, 0, Edge::kSoundStops}, {4, 0, Edge::kSoundStarts}, {4, 100, Edge::kSoundStops}, {7, 0, Edge::kSoundStarts}}},
      {"mute", joined({repeat(2, kPlaying), repeat(3, muted)}), {{2, 0, Edge::kSoundStops}}},
      {"unmute", joined({repeat(2, kPlaying), repeat(2, muted), repeat(3, kPlaying)}),
       {{2, 0, Edge::kSoundStops}, {4, 0, Edge::kSoundStarts}}},
      {"volume down and up", joined({repeat(2, kPlaying), repeat(2, half), repeat(3, kPlaying)}), {}},
  };
}

// No jump between samples much above the tone's own; the millisecond at each edge with
// silence at least 18 dB under a hard cut's and under -24 dBFS.
TEST(AudioRamp, LevelChangesDoNotClick) {
  const int32_t tone_step = tone_jump();
  for (const LevelCase& c : level_cases()) {
    SCOPED_TRACE(c.name);
    const Played hard = play(c.blocks, 0), ramped = play(c.blocks, kRampFrames);
    EXPECT_LE(largest_jump(ramped), tone_step * 105 / 100 + 2) << "tone's own: " << tone_step;
    for (const EdgeAt& e : c.edges) {
      const int64_t frame = ramped.block_start[e.block] + e.offset;
      const double hard_db = dbfs(edge_level(hard, frame, e.edge)), ramped_db = dbfs(edge_level(ramped, frame, e.edge));
      EXPECT_LE(ramped_db, -24.0) << "at frame " << frame;
      EXPECT_LE(ramped_db, hard_db - 18.0) << "at frame " << frame;
    }
  }
}

// What is taken of the music is played as it is, at full level once a fade-in is over, and
// scaled by a gain between 0 and 1 within it: no frame is skipped or played twice.
TEST(AudioRamp, TheMusicTakenGoesOnSampleForSample) {
  for (const LevelCase& c : level_cases()) {
    if (std::any_of(c.blocks.begin(), c.blocks.end(), [](const Block& b) { return b.volume != 1.0f; })) continue;
    SCOPED_TRACE(c.name);
    const Played p = play(c.blocks, kRampFrames);
    int64_t since_gap = 0, mismatches = 0;
    for (size_t f = 0; f < p.source_frame.size(); ++f) {
      const int64_t source = p.source_frame[f];
      since_gap = source < 0 ? 0 : since_gap + 1;
      if (source < 0) continue;
      for (int32_t c = 0; c < kChannels; ++c) {
        const int32_t heard = sample_at(p, f, c), original = Tone::sample(source, c);
        const bool fading_in = since_gap <= kRampFrames;
        if (fading_in ? (heard * original < 0 || std::abs(heard) > std::abs(original)) : heard != original)
          ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

// A glide ends on the level asked for: silence when muted, the tone's half at 50 %.
TEST(AudioRamp, TheVolumeReachesItsValue) {
  for (const float volume : {0.0f, 0.5f, 0.9f}) {
    const Played p = play(joined({repeat(2, kPlaying), repeat(2, Block{512, 512, volume})}), kRampFrames);
    const int64_t end = static_cast<int64_t>(p.source_frame.size());
    int32_t source_peak = 0;
    for (int64_t f = end - 512 + kRampFrames; f < end; ++f)
      for (int32_t c = 0; c < kChannels; ++c) source_peak = std::max<int32_t>(source_peak, std::abs(Tone::sample(p.source_frame[f], c)));
    EXPECT_NEAR(peak(p, end - 512 + kRampFrames, end), source_peak * volume, 1.0) << volume;
  }
}

// The source started again (the player restarted while the device was held): what was
// looked ahead of the old music is dropped and the new one is heard from its first frame.
TEST(AudioRamp, ARestartDropsTheLookAhead) {
  AudioRamp ramp;
  ramp.configure(kChannels, kRampFrames);
  Tone tone;
  std::vector<int16_t> out(1024 * kChannels);
  ramp.play(out.data(), 1024, 1024, 1.0f, tone.source());
  EXPECT_EQ(ramp.frames_ahead(), kRampFrames);
  tone.next = 0;
  ramp.restart();
  EXPECT_EQ(ramp.frames_ahead(), 0);
  const RampedBlock r = ramp.play(out.data(), 1024, 1024, 1.0f, tone.source());
  EXPECT_EQ(r.consumed, 1024);
  for (int32_t f = kRampFrames + 1; f < 1024; ++f) ASSERT_EQ(out[f * kChannels], Tone::sample(f, 0)) << f;
  EXPECT_EQ(tone.next, 1024 + kRampFrames) << "rendered: what was played and a look-ahead";
}

}  // namespace
