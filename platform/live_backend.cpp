// The live backend: one window that shows the emulated display, a thread that counts
// refresh ticks from the monotonic clock, and an audio device whose callback renders the
// music.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/live_audio.h"
#include "platform/live_window.h"
#include "platform/platform_internal.h"
#include "platform/program_exit.h"
#include "platform/refresh_clock.h"
#include "platform/settings.h"
#include "platform/show_record.h"
#include "platform/ticks.h"

namespace {

using Clock = std::chrono::steady_clock;

// The text-mode cursor is on for 8 refreshes and off for 8, as on a VGA.
constexpr double kCursorBlinkSeconds = 8.0 / 70.086;

// Seconds since t0 on the steady clock; ticks, sleeps and the cursor blink are all timed from
// epoch_ this way.
double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// A file name for a screenshot taken now, in the current directory, that no earlier
// one has: the time, and a number after it when a shot of the same second exists.
std::string claim_screenshot_name() {
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  for (int n = 1;; ++n) {
    const std::string name =
        "mode13-" + std::string(stamp) + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
    // O_EXCL makes creating the empty file the claim: a taken name fails with EEXIST and the next
    // number is tried (-2, -3, ...). The empty file is left for the picture writer.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    // Any error other than a taken name, or running past 999 tries, gives an empty name, which
    // save_screenshot treats as failure.
    if (errno != EEXIST || n > 999) return "";
  }
}

// Owns the window, the audio device and the tick thread. Ticks are counted from epoch_ at
// tick_period_, by the tick thread or by whichever waiting caller gets there first, so
// tick_callback_ runs on whichever thread counts that tick.
class LiveBackend final : public Backend {
 public:
  LiveBackend() : settings_(platform_settings()), epoch_(Clock::now()) {
    if (!settings_.record_file.empty()) open_show_record(settings_.record_file.c_str());
  }
  ~LiveBackend() override { shutdown(); }

  void set_mode(int32_t mode) override {
    // The window opens on the first mode change; if it cannot, the program ends with 255.
    if (!window_.is_open()) open_window_or_exit();
    text_mode_ = mode != kModeGraphics;
    record_line("mode %d tick %lld\n", mode, static_cast<long long>(display_tick()));
    show();
  }

  void present() override {
    pump();
    pace();
    // The frame is recorded after pacing, so its tick is the one the picture is shown in.
    record_frame(pictures_++, display_tick());
    show();
    // Once frame_counter reaches the configured tick, the screenshot is tried on each present
    // until a save succeeds.
    if (!settings_.screenshot_file.empty() && settings_.screenshot_at_tick >= 0 && !screenshot_taken_ &&
        frame_counter.load() >= settings_.screenshot_at_tick)
      screenshot_taken_ = window_.save_picture(settings_.screenshot_file);
  }

  void text_changed() override {
    if (text_mode_) show();
  }

  void wait_vertical_retrace() override {
    // The end comes from the current time; the ticks that pass during the sleep are counted when
    // it wakes.
    const double end = retrace_wait_end(seconds_since(epoch_), kVgaTickRate.period());
    sleep_until_time(end);
    catch_up_ticks_to_clock();
    pump();
  }

  void wait_next_tick() override {
    const int32_t seen = frame_counter.load();
    // Waits until frame_counter changes, but returns when ticking_ is false, since then no tick
    // would be counted here.
    while (frame_counter.load() == seen) {
      if (!ticking_) return;
      sleep_until_next_tick();
    }
  }

  void sleep_one_second() override { sleep_pumping(1.0); }
  void sleep_pumping(double seconds) override { sleep_pumping(seconds, false); }

  void pump() override {
    SDL_Event e;
    while (window_.is_open() && SDL_PollEvent(&e)) handle_event(e);
    // A click on close stays pending until a keyboard handler takes scan code 1 (Esc); with no
    // handler, take_key reports it as 27.
    if (quit_requested_ && deliver_scancode(1)) quit_requested_ = false;
    // The esc_at_tick setting sends one Esc once frame_counter reaches it, retried on each pump
    // until a handler accepts it.
    if (settings_.esc_at_tick >= 0 && !esc_sent_ && frame_counter.load() >= settings_.esc_at_tick)
      esc_sent_ = deliver_scancode(1);
    blink_cursor();
    music_release_heard();
  }

  int32_t take_key() override {
    if (quit_requested_) {
      quit_requested_ = false;
      return 27;
    }
    if (keys_.empty()) return -1;
    const int32_t key = keys_.front();
    keys_.pop_front();
    return key;
  }

  bool has_window() override { return window_.is_open(); }

  void hold_text_screen(int32_t seconds) override {
    if (!window_.is_open()) return;
    // Keys typed before the hold are dropped, so only a new key ends it early.
    keys_.clear();
    sleep_pumping(seconds, true);
  }

  // Sleeps until each of a run of retraces and looks at when it woke.
  bool measure_refresh(double* period) override {
    const double p = kVgaTickRate.period();
    *period = p;
    std::vector<double> lateness;
    // next is the number of the first period boundary after now; each of the 25 sleeps wakes at
    // the next boundary and notes how late it woke.
    double next = std::floor(seconds_since(epoch_) / p) + 1;
    for (int i = 0; i < 25; ++i, ++next) {
      sleep_until_time(next * p);
      lateness.push_back(seconds_since(epoch_) - next * p);
      pump();
    }
    // The refresh_fails setting makes the measure fail even when the timing is steady.
    return refresh_is_steady(lateness, p) && !settings_.refresh_fails;
  }

  void start_ticks(double period, void (*callback)()) override {
    stop_ticks();
    tick_period_ = period;
    tick_callback_ = callback;
    // Ticks before now count as already done, so the callback runs only for later ones: at a
    // period of 1/70 s and 10.5 s in, counting starts from 735.
    ticks_counted_.store(static_cast<int64_t>(std::floor(seconds_since(epoch_) / period)));
    ticking_ = true;
    // The thread sleeps until the next tick's time, then counts every tick that has passed.
    // Callers that wait may count a tick first, and the compare-exchange keeps each tick from
    // being counted twice.
    tick_thread_ = std::thread([this] {
      while (ticking_) {
        catch_up_ticks_to_clock();
        sleep_until_time(static_cast<double>(ticks_counted_.load() + 1) * tick_period_);
      }
    });
  }

  void stop_ticks() override {
    ticking_ = false;
    // Clearing ticking_ ends the loop once the current sleep is over; joining waits for that, so
    // no old thread is left when start_ticks starts a new one.
    if (tick_thread_.joinable()) tick_thread_.join();
  }

  int32_t open_audio(const AudioSettings& s, ModulePlayer* player) override {
    audio_.open(s, player, settings_.audio_latency);
    return 0;
  }

  void start_audio() override {}
  int64_t heard_sample() override { return audio_.heard_sample(); }
  void close_audio() override { audio_.close(); }

  void list_audio_devices(void (*each)(int32_t, const char*)) override { LiveAudio::list_devices(each); }

  void shutdown() override {
    // Ticks stop first, so after the join the tick thread runs no callback while audio and window
    // are closing; the destructor also comes here.
    stop_ticks();
    audio_.close();
    window_.close();
    close_show_record();
    SDL_Quit();
  }

 private:
  void open_window_or_exit() {
    std::string error;
    if (window_.open(settings_, &error)) return;
    std::fprintf(stderr,
                 "mode13: cannot open a window (%s); to watch the show without a display, capture it "
                 "with mode13-capture DATA_FOLDER show.mp4, or run it with MODE13_BACKEND=offline\n",
                 error.c_str());
    exit_program(255);
  }

  void show() {
    if (!window_.is_open()) return;
    if (text_mode_) {
      window_.show_text(cursor_on_);
    } else {
      window_.show_page(video_memory, dac_table);
    }
  }

  // A copy that did not wait for the retrace still shows no more than one picture a tick.
  void pace() {
    // With no ticks there is nothing to pace. Otherwise it sleeps until a tick newer than the last
    // one presented. last_present_tick_ starts far below any tick, so the first present never
    // waits.
    if (!ticking_) return;
    while (ticks_counted_.load() <= last_present_tick_) sleep_until_next_tick();
    last_present_tick_ = ticks_counted_.load();
  }

  int64_t display_tick() const {
    // With no ticks running, the tick is worked out from the clock at tick_period_ (the VGA rate
    // until start_ticks sets another).
    return ticking_ ? ticks_counted_.load() : static_cast<int64_t>(seconds_since(epoch_) / tick_period_);
  }

  void blink_cursor() {
    // The phase comes from the clock alone: the blink half-period is about 0.114 s, so at 0.3 s
    // the count is 2, which is even, and the cursor is on.
    const bool on = static_cast<int64_t>(seconds_since(epoch_) / kCursorBlinkSeconds) % 2 == 0;
    if (on == cursor_on_) return;
    cursor_on_ = on;
    if (text_mode_) show();
  }

  void handle_event(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
      quit_requested_ = true;
    } else if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
      const SDL_Keycode key = e.key.keysym.sym;
      const bool down = e.type == SDL_KEYDOWN;
      // Alt+Enter and F12 are handled by the window and never reach the program.
      if (down && key == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
        window_.toggle_fullscreen();
        return;
      }
      if (down && key == SDLK_F12) {
        save_screenshot();
        return;
      }
      // Auto-repeat presses are dropped, so each physical press gives one make code and one break
      // code.
      if (e.key.repeat) return;
      // Only two scan codes are used: 1 for Esc, and 0x39 (the space bar's) for any other key. A
      // release sets bit 7, giving 0x81 or 0xB9.
      const uint8_t code = key == SDLK_ESCAPE ? 1 : 0x39;  // Esc, or any other key
      if (deliver_scancode(down ? code : static_cast<uint8_t>(code | 0x80))) return;
      // Only when no handler takes the scan code is the key queued: Esc as 27, ASCII keycodes as
      // themselves, and any other key as 0x100.
      if (down) keys_.push_back(key == SDLK_ESCAPE ? 27 : (key > 0 && key < 0x80 ? key : 0x100));
    } else if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                             e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
      window_.redraw();
    }
  }

  void save_screenshot() {
    const std::string name = claim_screenshot_name();
    if (!name.empty() && window_.save_picture(name)) {
      std::fprintf(stderr, "mode13: screenshot %s\n", name.c_str());
    } else {
      // The name was claimed by an empty file, so it is removed when the picture could not be
      // written.
      if (!name.empty()) ::unlink(name.c_str());
      std::fprintf(stderr, "mode13: no screenshot could be saved in the current folder\n");
    }
  }

  // Waits `seconds`, pumping; with `until_key`, a key or a click on close ends it sooner.
  void sleep_pumping(double seconds, bool until_key) {
    const double end = seconds_since(epoch_) + seconds;
    while (seconds_since(epoch_) < end) {
      // Sleeps in steps of at most 20 ms, so events, the cursor blink and the music release keep
      // going during long waits.
      sleep_until_time(std::min(end, seconds_since(epoch_) + 0.02));
      pump();
      if (until_key && (quit_requested_ || !keys_.empty())) return;
    }
  }

  void sleep_until_next_tick() {
    sleep_until_time(static_cast<double>(ticks_counted_.load() + 1) * tick_period_);
    catch_up_ticks_to_clock();
    pump();
  }

  // Counts every tick whose time has passed, from whichever thread gets here first.
  void catch_up_ticks_to_clock() {
    if (!ticking_) return;
    // target is the number of tick times that have passed: at 1.0 s and 70.086 ticks a second it
    // is 70.
    const auto target = static_cast<int64_t>(std::floor(seconds_since(epoch_) / tick_period_));
    int64_t counted = ticks_counted_.load();
    while (counted < target) {
      // Ticks are claimed one at a time. On failure, counted is reloaded with the other thread's
      // count, so each tick's callback runs exactly once across the threads.
      if (ticks_counted_.compare_exchange_weak(counted, counted + 1)) {
        if (tick_callback_) tick_callback_();
        ++counted;
      }
    }
  }

  // t is in seconds from epoch_, converted to the clock's own duration.
  void sleep_until_time(double t) {
    std::this_thread::sleep_until(epoch_ + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(t)));
  }

  const PlatformSettings& settings_;
  const Clock::time_point epoch_;
  LiveWindow window_;
  LiveAudio audio_;
  bool text_mode_ = true;
  bool cursor_on_ = true;
  bool quit_requested_ = false;
  bool esc_sent_ = false;
  bool screenshot_taken_ = false;
  std::deque<int32_t> keys_;
  int64_t pictures_ = 0;
  int64_t last_present_tick_ = INT64_MIN / 2;

  std::thread tick_thread_;
  std::atomic<bool> ticking_{false};
  std::atomic<int64_t> ticks_counted_{0};
  double tick_period_ = kVgaTickRate.period();
  void (*tick_callback_)() = nullptr;
};

}  // namespace

std::unique_ptr<Backend> make_live_backend() { return std::make_unique<LiveBackend>(); }
