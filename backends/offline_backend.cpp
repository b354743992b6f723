// The offline backend: no window, no audio device. Time is virtual and moves in whole
// ticks, only when the program waits or shows a frame; the music is rendered in
// lockstep with it, so every run is the same.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "backends/offline.h"
#include "machine/backend.h"
#include "machine/display.h"
#include "machine/keyboard.h"
#include "machine/refresh_clock.h"
#include "machine/settings.h"
#include "machine/ticks.h"
#include "music/module_player.h"
#include "music/music_kit.h"
#include "output/media_files.h"
#include "viewer/viewer.h"

namespace {

FrameHook frame_hook = nullptr;
AudioHook audio_hook = nullptr;

class OfflineBackend final : public Backend {
 public:
  OfflineBackend() : settings_(platform_settings()) {
    if (!settings_.record_file.empty()) open_show_record(settings_.record_file.c_str());
  }

  void set_mode(int32_t mode) override { record_line("mode %d tick %lld\n", mode, (long long)tick_); }

  void present() override {
    while (tick_ < last_copy_tick_ + settings_.ticks_per_frame) advance();
    last_copy_tick_ = tick_;
    record_frame(frames_, tick_);
    if (!settings_.frames_dir.empty() && frames_ % settings_.frames_every == 0) {
      std::vector<uint8_t> rgb(kScreenBytes * 3);
      indexed_to_rgb(video_memory, dac_table, rgb.data(), kScreenBytes);
      char name[64];
      std::snprintf(name, sizeof name, "/frame%06lld.png", (long long)frames_);
      if (!write_png_rgb(settings_.frames_dir + name, rgb.data(), kScreenWidth, kScreenHeight) && !frames_failed_) {
        frames_failed_ = true;
        report_unwritable("the frame pictures into", settings_.frames_dir, errno);
      }
    }
    if (frame_hook) frame_hook(video_memory, dac_table, tick_);
    ++frames_;
  }

  void forget_last_copy() override { last_copy_tick_ = INT64_MIN / 2; }
  void text_changed() override {}
  void sleep_pumping(double) override {}
  int32_t take_key() override { return -1; }
  bool has_window() override { return false; }
  void hold_text_screen(int32_t) override {}

  void wait_vertical_retrace() override { advance(); }
  void wait_next_tick() override { advance(); }
  void sleep_one_second() override {
    for (int i = 0; i < 70; ++i) advance();
  }

  void pump() override { check_injected_esc(); }

  bool measure_refresh(double* period) override {
    *period = kVgaTickRate.period();
    return !settings_.refresh_fails;
  }

  void start_ticks(double period, void (*callback)()) override {
    rate_ = tick_rate_of_period(period);
    tick_callback_ = callback;
  }
  void stop_ticks() override { tick_callback_ = nullptr; }

  int32_t open_audio(const AudioSettings& s, ModulePlayer* player) override {
    audio_ = s;
    player_ = player;
    if (!settings_.audio_file.empty() && !wav_.open(settings_.audio_file, s.rate, s.stereo ? 2 : 1))
      report_unwritable("the music", settings_.audio_file, errno);
    return 0;
  }

  void hold_audio() override {}
  void release_audio() override {}
  void start_audio() override {
    audio_start_tick_ = tick_;
    rendered_ = 0;
    audio_running_ = true;
    render_until(samples_until_tick(1 + kTicksRenderedAhead, audio_.rate, rate_));
    music_release_heard();
  }

  // The music is rendered this far past the coming tick, enough for the earliest
  // release (music_set_answer_ticks: two and a half ticks ahead at most).
  static constexpr int64_t kTicksRenderedAhead = 2;

  // A row released during the wait before the copy at tick T is answered by the next
  // frame, shown at T + 1, or, where the effect's palette reaches the display a tick
  // after its flash is asked for, at T + 2; nothing more.
  int64_t picture_delay_samples(int32_t half_ticks) override {
    return samples_until_tick(half_ticks, audio_.rate, rate_) / 2;
  }

  int64_t heard_sample() override {
    if (!audio_running_) return -1;
    return samples_until_tick(tick_ - audio_start_tick_, audio_.rate, rate_);
  }

  void close_audio() override {
    audio_running_ = false;
    player_ = nullptr;
    if (!wav_.close()) report_unwritable("the music", settings_.audio_file, errno);
  }

  void list_audio_devices(void (*)(int32_t, const char*)) override {}

  void shutdown() override {
    close_audio();
    tick_callback_ = nullptr;
    close_show_record();
  }

  int64_t tick() const { return tick_; }

 private:
  // One retrace: the timer's callback runs, the audio of the coming tick is rendered
  // and the rows heard from now on are released.
  void advance() {
    ++tick_;
    if (tick_callback_) tick_callback_();
    if (audio_running_ && player_) {
      render_until(samples_until_tick(tick_ - audio_start_tick_ + 1 + kTicksRenderedAhead, audio_.rate, rate_));
      music_release_heard();
    }
    check_injected_esc();
  }

  void render_until(int64_t sample) {
    const int32_t channels = audio_.stereo ? 2 : 1;
    int64_t frames = sample - rendered_;
    if (frames <= 0) return;
    buffer_.resize(static_cast<size_t>(frames * channels));
    player_->render(buffer_.data(), static_cast<int32_t>(frames), channels);
    wav_.write(buffer_.data(), frames);
    if (audio_hook) audio_hook(buffer_.data(), frames, channels);
    rendered_ = sample;
  }

  void check_injected_esc() {
    press_scripted_keys(frame_counter.load(), [](const ViewerCommand& c) { apply_show_command(c); });
    if (settings_.esc_at_tick < 0 || esc_sent_ || frame_counter.load() < settings_.esc_at_tick) return;
    esc_sent_ = deliver_scancode(1);
  }

  const PlatformSettings& settings_;
  int64_t tick_ = 0;
  int64_t last_copy_tick_ = INT64_MIN / 2;
  int64_t frames_ = 0;
  bool frames_failed_ = false;
  TickRate rate_ = kVgaTickRate;
  void (*tick_callback_)() = nullptr;
  AudioSettings audio_;
  ModulePlayer* player_ = nullptr;
  bool audio_running_ = false;
  int64_t audio_start_tick_ = 0;
  int64_t rendered_ = 0;
  std::vector<int16_t> buffer_;
  WavWriter wav_;
  bool esc_sent_ = false;
};

OfflineBackend* offline_instance = nullptr;

}  // namespace

void forget_offline_backend(Backend* b) {
  if (b == offline_instance) offline_instance = nullptr;
}

std::unique_ptr<Backend> make_offline_backend() {
  auto b = std::make_unique<OfflineBackend>();
  offline_instance = b.get();
  return b;
}

void set_offline_frame_hook(FrameHook hook) { frame_hook = hook; }
int64_t offline_display_tick() { return offline_instance ? offline_instance->tick() : 0; }
void set_offline_audio_hook(AudioHook hook) { audio_hook = hook; }

