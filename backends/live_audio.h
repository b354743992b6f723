#pragma once
// The live backend's sound: an audio device whose callback renders the music, or, where
// no device opens, a silent clock that takes the music at a device's pace, so the show
// keeps its timing either way.
#include <SDL.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "backends/audio_ramp.h"
#include "machine/backend.h"

class ModulePlayer;

class LiveAudio {
 public:
  ~LiveAudio() { close(); }

  // The chosen device, else the one the system offers, else the silent clock.
  void open(const AudioSettings& settings, ModulePlayer* player, double latency_seconds);
  using Clock = std::chrono::steady_clock;
  // The sample heard now: handed out, less what is still queued and the latency.
  int64_t heard_sample();
  // The same at moment `at` (now or before; paused: as now).
  int64_t heard_sample_at(Clock::time_point at);
  void close();

  // The viewer's controls. Paused, the music stays where it is and the device plays
  // silence; `step` lets that many more sample frames of it play. The volume (0..100)
  // scales only what is heard. Every change of level ramps over a few milliseconds (see
  // AudioRamp): a pause fades out on music it does not take, so the music goes on at the
  // very sample it stopped at.
  // What has been heard stands still while paused (but for the steps), and goes on from
  // there after: the music already queued in the device plays out meanwhile, and its
  // rows count as heard at the ticks the paused clock gives them.
  void set_paused(bool paused);
  void step(int64_t frames);
  void set_volume(int32_t percent) { volume_.store(percent); }
  int64_t frames_per_seconds(double seconds) const { return static_cast<int64_t>(seconds * rate_ + 0.5); }
  // While held the device takes no music (the player is started again meanwhile);
  // released, the heard sample counts from the player's new start.
  void hold();
  void release();
  static void list_devices(void (*each)(int32_t index, const char* name));

 private:
  bool open_device(const char* name, int32_t rate);
  void start_silent_clock(int32_t rate);
  void fill(int16_t* out, int32_t frames);
  int32_t take_step_frames(int32_t frames);
  void configure_ramp();

  SDL_AudioDeviceID device_ = 0;
  bool audio_subsystem_ = false;
  std::thread silent_clock_;
  std::atomic<bool> silent_running_{false};
  std::vector<int16_t> silent_buffer_;
  std::mutex silent_fill_;

  ModulePlayer* player_ = nullptr;
  AudioRamp ramp_;  // the audio thread's, but while held
  int32_t channels_ = 2;
  int32_t rate_ = 44100;
  int64_t buffer_frames_ = 1024;
  // How much of what a fill hands out is queued ahead of the ear when the fill is asked
  // for: a whole buffer, but for a sound server (see open_device).
  int64_t queued_at_fill_ = 1024;
  double latency_ = 0.0;
  const Clock::time_point epoch_ = Clock::now();
  std::atomic<int64_t> samples_after_fill_{0};
  // When, on the clock since `epoch_`, the device would have begun sample 0 of the music
  // had it played steadily, as each fill tells it: the fill's time less what came before
  // it. A device asks at its own pace, late now and then but never early (a sound server
  // asks in whole blocks of its own), so the earliest of the last few fills is the
  // steadiest; 0: no fill yet. The audio thread's ring of them; the earliest, for all.
  static constexpr int32_t kFillsKept = 8;
  std::array<int64_t, kFillsKept> fill_origins_ns_{};
  int32_t fills_kept_ = 0, next_fill_ = 0;
  std::atomic<bool> forget_fills_{false};
  std::atomic<int64_t> origin_ns_{0};
  int64_t now_ns() const;
  int64_t heard_ = -1;
  std::atomic<bool> paused_{false};
  std::atomic<int64_t> step_frames_{0};
  int64_t heard_while_paused_ = -1;  // main thread only
  std::atomic<int32_t> volume_{100};
};
