#include "backends/audio_ramp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {
constexpr int32_t kChunkFrames = 256;  // rendered into the look-ahead at a time

int16_t scaled(int16_t sample, float gain) { return static_cast<int16_t>(std::lrint(sample * gain)); }
}  // namespace

void AudioRamp::configure(int32_t channels, int32_t ramp_frames) {
  channels_ = channels;
  ramp_frames_ = std::max(0, ramp_frames);
  shape_.assign(static_cast<size_t>(ramp_frames_) + 1, 1.0f);
  for (int32_t i = 0; i < ramp_frames_; ++i)
    shape_[i] = static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / ramp_frames_));
  ahead_.assign(static_cast<size_t>(ramp_frames_ + kChunkFrames) * channels_, 0);
  volume_from_ = volume_to_ = 1.0f;
  volume_step_ = ramp_frames_;
  restart();
}

void AudioRamp::restart() {
  ahead_frames_ = 0;
  fade_ = 0;
  peeked_ = 0;
}

float AudioRamp::next_volume() {
  volume_step_ = std::min(volume_step_ + 1, ramp_frames_);
  return volume_from_ + (volume_to_ - volume_from_) * shape_[volume_step_];
}

void AudioRamp::top_up(SoundSource source) {
  if (ahead_frames_ >= ramp_frames_) return;
  source.render(source.context, ahead_.data() + static_cast<size_t>(ahead_frames_) * channels_,
                ramp_frames_ - ahead_frames_, channels_);
  ahead_frames_ = ramp_frames_;
}

// Renders `frames` (up to a chunk) behind the look-ahead and plays as many from its head,
// fading in where the music was silent.
int32_t AudioRamp::take(int16_t* out, int32_t frames, SoundSource source) {
  frames = std::min(frames, kChunkFrames);
  int16_t* behind = ahead_.data() + static_cast<size_t>(ahead_frames_) * channels_;
  source.render(source.context, behind, frames, channels_);
  for (int32_t i = 0; i < frames; ++i) {
    fade_ = std::min(fade_ + 1, ramp_frames_);
    const float gain = shape_[fade_] * next_volume();
    for (int32_t c = 0; c < channels_; ++c) out[i * channels_ + c] = scaled(ahead_[i * channels_ + c], gain);
  }
  std::memmove(ahead_.data(), ahead_.data() + static_cast<size_t>(frames) * channels_,
               static_cast<size_t>(ahead_frames_) * channels_ * sizeof(int16_t));
  return frames;
}

// Plays the look-ahead, without taking it, down to silence (at most `frames` of it).
int32_t AudioRamp::fade_out(int16_t* out, int32_t frames) {
  const int32_t played = std::min(fade_, frames);
  for (int32_t i = 0; i < played; ++i, ++peeked_) {
    --fade_;
    const float gain = shape_[fade_] * next_volume();
    for (int32_t c = 0; c < channels_; ++c) out[i * channels_ + c] = scaled(ahead_[peeked_ * channels_ + c], gain);
  }
  if (fade_ == 0) peeked_ = 0;
  return played;
}

RampedBlock AudioRamp::play(int16_t* out, int32_t frames, int32_t music_frames, float volume, SoundSource source) {
  if (volume != volume_to_) {
    volume_from_ = volume_from_ + (volume_to_ - volume_from_) * shape_[volume_step_];
    volume_to_ = volume;
    volume_step_ = 0;
  }
  top_up(source);
  RampedBlock block{0, 0};
  // Music that goes on while a fade-out is under way waits for its end, and then starts
  // where the fade-out started: the look-ahead's head.
  if (peeked_ > 0) block.lead_in = fade_out(out, frames);
  int32_t at = block.lead_in;
  if (peeked_ == 0)
    while (at < frames && block.consumed < music_frames) {
      const int32_t taken = take(out + static_cast<size_t>(at) * channels_,
                                 std::min(frames - at, music_frames - block.consumed), source);
      at += taken;
      block.consumed += taken;
    }
  at += fade_out(out + static_cast<size_t>(at) * channels_, frames - at);
  std::fill(out + static_cast<size_t>(at) * channels_, out + static_cast<size_t>(frames) * channels_, int16_t{0});
  volume_step_ = std::min(volume_step_ + (frames - at), ramp_frames_);
  return block;
}
