#include "backends/live_audio.h"

#include <algorithm>
#include <string_view>

#include "backends/quiet_stderr.h"
#include "music/module_player.h"

void LiveAudio::open(const AudioSettings& s, ModulePlayer* player, double latency_seconds) {
  close();
  player_ = player;
  channels_ = s.stereo ? 2 : 1;
  latency_ = latency_seconds;
  heard_ = -1;
  if (s.device != -2) {
    QuietStderr quiet;
    audio_subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (audio_subsystem_) {
      const char* chosen = s.device >= 0 ? SDL_GetAudioDeviceName(s.device, 0) : nullptr;
      if ((chosen && open_device(chosen, s.rate)) || open_device(nullptr, s.rate)) return;
    }
  }
  start_silent_clock(s.rate);
}

bool LiveAudio::open_device(const char* name, int32_t rate) {
  SDL_AudioSpec want{}, have{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(channels_);
  // 93 ms a buffer: a sound server (PulseAudio) keeps about that much queued, enough to
  // ride out a busy machine's stalls; at 1024 frames it kept 19 ms and dropped out.
  want.samples = 4096;
  want.callback = [](void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<LiveAudio*>(self);
    audio->fill(reinterpret_cast<int16_t*>(stream), bytes / (2 * audio->channels_));
  };
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(name, 0, &want, &have, 0);
  if (!device_) return false;
  rate_ = have.freq;
  buffer_frames_ = have.samples;
  // PulseAudio, asked for a buffer this size, keeps about three quarters of it queued
  // when it asks for the next (its own figures for our stream: 66 ms queued and 8 ms in
  // the sink of a 93 ms buffer), and a recording of what it played puts the rows 22 ms
  // earlier than a whole buffer would.
  const char* driver = SDL_GetCurrentAudioDriver();
  queued_at_fill_ = driver && std::string_view(driver) == "pulseaudio" ? buffer_frames_ * 3 / 4 : buffer_frames_;
  configure_ramp();
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

// No device: a thread hands out a device buffer's worth of music whenever a device
// would have asked for it, and the sound goes nowhere.
void LiveAudio::start_silent_clock(int32_t rate) {
  rate_ = rate;
  buffer_frames_ = 1024;
  queued_at_fill_ = buffer_frames_;
  silent_buffer_.assign(static_cast<size_t>(buffer_frames_) * channels_, 0);
  configure_ramp();
  silent_running_ = true;
  silent_clock_ = std::thread([this] {
    const auto start = Clock::now();
    for (int64_t block = 0; silent_running_; ++block) {
      {
        std::lock_guard<std::mutex> lock(silent_fill_);
        fill(silent_buffer_.data(), static_cast<int32_t>(buffer_frames_));
      }
      const double next = static_cast<double>((block + 1) * buffer_frames_) / rate_;
      std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(next)));
    }
  });
}

void LiveAudio::configure_ramp() { ramp_.configure(channels_, static_cast<int32_t>(frames_per_seconds(0.005))); }

// Paused, how much of a device buffer of `frames` may be music: what is left of the steps.
int32_t LiveAudio::take_step_frames(int32_t frames) {
  int64_t left = step_frames_.load();
  int64_t taken = 0;
  do {
    taken = std::min<int64_t>(left, frames);
  } while (!step_frames_.compare_exchange_weak(left, left - taken));
  return static_cast<int32_t>(taken);
}

// The audio thread: no lock and no allocation here.
void LiveAudio::fill(int16_t* out, int32_t frames) {
  if (!player_) {
    std::fill(out, out + static_cast<size_t>(frames) * channels_, int16_t{0});
    return;
  }
  const bool paused = paused_.load();
  const int32_t music = paused ? take_step_frames(frames) : frames;
  const SoundSource source{player_, [](void* player, int16_t* to, int32_t n, int32_t channels) {
                             static_cast<ModulePlayer*>(player)->render(to, n, channels);
                           }};
  // Only what the ramp takes from the look-ahead counts as heard, not what it rendered.
  const int64_t before = player_->samples_rendered() - ramp_.frames_ahead();
  const RampedBlock block = ramp_.play(out, frames, music, static_cast<float>(volume_.load()) / 100.0f, source);
  if (paused) step_frames_.fetch_add(music - block.consumed);  // a fade-out's end left no room
  if (block.consumed == 0) return;  // paused: the music and what has been heard of it stay
  samples_after_fill_.store(before + block.consumed);
  if (forget_fills_.exchange(false)) fills_kept_ = 0;
  const int64_t heard_at_fill = before - block.lead_in - queued_at_fill_;
  fill_origins_ns_[next_fill_] = now_ns() - heard_at_fill * 1000000000 / rate_;
  next_fill_ = (next_fill_ + 1) % kFillsKept;
  fills_kept_ = std::min(fills_kept_ + 1, kFillsKept);
  int64_t earliest = fill_origins_ns_[(next_fill_ + kFillsKept - 1) % kFillsKept];
  for (int32_t i = 1; i <= fills_kept_; ++i)
    earliest = std::min(earliest, fill_origins_ns_[(next_fill_ + kFillsKept - i) % kFillsKept]);
  origin_ns_.store(earliest);
}

int64_t LiveAudio::now_ns() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - epoch_).count();
}

void LiveAudio::hold() {
  if (device_) SDL_LockAudioDevice(device_);
  if (silent_running_) silent_fill_.lock();
}

void LiveAudio::release() {
  ramp_.restart();  // the player starts again
  heard_ = -1;
  origin_ns_ = 0;
  forget_fills_ = true;
  if (silent_running_) silent_fill_.unlock();
  if (device_) SDL_UnlockAudioDevice(device_);
}

void LiveAudio::set_paused(bool paused) {
  if (paused == paused_.load()) return;
  if (paused) {
    heard_while_paused_ = heard_sample();
    paused_.store(true);
    return;
  }
  // The estimate below comes to what was heard at the pause, until the fills after it
  // tell the device's pace again.
  if (heard_while_paused_ >= 0 && origin_ns_.load() != 0) {
    forget_fills_ = true;
    origin_ns_.store(now_ns() - static_cast<int64_t>((static_cast<double>(heard_while_paused_) / rate_ + latency_) * 1e9));
  }
  heard_while_paused_ = -1;
  paused_.store(false);
}

void LiveAudio::step(int64_t frames) {
  step_frames_.fetch_add(frames);
  if (heard_while_paused_ >= 0) heard_while_paused_ += frames;
}

int64_t LiveAudio::heard_sample() {
  const int64_t heard = heard_sample_at(Clock::now());
  if (heard < 0) return -1;
  heard_ = std::max(heard_, heard);
  return heard_;
}

int64_t LiveAudio::heard_sample_at(Clock::time_point at) {
  if (paused_.load() && heard_while_paused_ >= 0) return std::min(heard_while_paused_, samples_after_fill_.load());
  const int64_t origin = origin_ns_.load();
  if (origin == 0) return -1;
  const auto at_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(at - epoch_).count();
  const double since = static_cast<double>(at_ns - origin) * 1e-9;
  return std::min(static_cast<int64_t>((since - latency_) * rate_), samples_after_fill_.load());
}

void LiveAudio::close() {
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  silent_running_ = false;
  if (silent_clock_.joinable()) silent_clock_.join();
  if (audio_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio_subsystem_ = false;
  player_ = nullptr;
  origin_ns_ = 0;
  forget_fills_ = true;
}

void LiveAudio::list_devices(void (*each)(int32_t, const char*)) {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  const int n = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < n; ++i) {
    const char* name = SDL_GetAudioDeviceName(i, 0);
    each(i, name ? name : "audio device");
  }
}
