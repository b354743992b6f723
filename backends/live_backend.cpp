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

#include "backends/live_audio.h"
#include "backends/live_window.h"
#include "machine/backend.h"
#include "machine/display.h"
#include "machine/keyboard.h"
#include "machine/program_exit.h"
#include "machine/refresh_clock.h"
#include "machine/settings.h"
#include "machine/text_screen.h"
#include "machine/ticks.h"
#include "music/music_kit.h"
#include "output/media_files.h"
#include "output/present_schedule.h"
#include "output/show_record.h"
#include "viewer/viewer.h"

namespace {

using Clock = std::chrono::steady_clock;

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
    char name[64];
    if (n == 1)
      std::snprintf(name, sizeof name, "mode13-%s.png", stamp);
    else
      std::snprintf(name, sizeof name, "mode13-%s-%d.png", stamp, n);
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    if (errno != EEXIST || n > 999) return "";
  }
}

class LiveBackend;
LiveBackend* live_instance = nullptr;

// The viewer key an SDL key is, or kNone.
ViewerCommand viewer_command_of(const SDL_Keysym& key) {
  const bool shift = key.mod & KMOD_SHIFT;
  switch (key.sym) {
    case SDLK_SPACE: return viewer_command_from_name("Space");
    case SDLK_p: return viewer_command_from_name("P");
    case SDLK_RIGHT: return viewer_command_from_name("Right");
    case SDLK_PAGEDOWN: return viewer_command_from_name("PageDown");
    case SDLK_PAGEUP: return viewer_command_from_name("PageUp");
    case SDLK_HOME: return viewer_command_from_name("Home");
    case SDLK_TAB: return viewer_command_from_name("Tab");
    case SDLK_m: return viewer_command_from_name("M");
    case SDLK_f: return viewer_command_from_name("F");
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return viewer_command_from_name("+");
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return viewer_command_from_name("-");
    default: break;
  }
  if (key.sym >= SDLK_0 && key.sym <= SDLK_9) {
    const std::string digit(1, static_cast<char>(key.sym));
    return viewer_command_from_name(shift ? "Shift+" + digit : digit);
  }
  return {};
}

class LiveBackend final : public Backend {
 public:
  LiveBackend() : settings_(platform_settings()), epoch_(Clock::now()) {
    live_instance = this;
    if (!settings_.record_file.empty()) open_show_record(settings_.record_file.c_str());
  }
  ~LiveBackend() override {
    shutdown();
    live_instance = nullptr;
  }

  void set_mode(int32_t mode) override {
    if (!window_.is_open()) open_window_or_exit();
    text_mode_ = mode != kModeGraphics;
    record_line("mode %d tick %lld\n", mode, static_cast<long long>(display_tick()));
    show();
  }

  void present() override {
    pump();
    hold_while_paused();
    pace();
    record_frame(pictures_++, display_tick());
    if (goes_to_display()) {
      show();
      // What is heard as the picture goes to the display: flash against beat, as the run saw it.
      if (show_record_open() && !text_mode_)
        record_line("shown at sample %lld\n", static_cast<long long>(audio_.heard_sample()));
    } else {
      window_.show_page(video_memory, dac_table, false);
      record_line("not shown: the display at %g Hz takes the next picture\n", schedule_hz_);
    }
    if (!settings_.screenshot_file.empty() && settings_.screenshot_at_tick >= 0 && !screenshot_taken_ &&
        frame_counter.load() >= settings_.screenshot_at_tick) {
      screenshot_taken_ = true;  // once, whether or not it can be written
      errno = 0;
      if (window_.save_picture(settings_.screenshot_file, true))
        record_screenshot(settings_.screenshot_file);
      else
        report_unwritable("the screenshot", settings_.screenshot_file, errno != 0 ? errno : EIO);
    }
  }

  void forget_last_copy() override {
    last_present_tick_ = INT64_MIN / 2;
    previous_copy_tick_ = -1;
  }

  void text_changed() override {
    if (text_mode_) show();
  }

  void wait_vertical_retrace() override {
    const double end = retrace_wait_end(show_clock(), kVgaTickRate.period());
    sleep_until_time(end);
    catch_up_ticks_to_clock();
    pump();
  }

  void wait_next_tick() override {
    const int32_t seen = frame_counter.load();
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
    if (quit_requested_ && deliver_scancode(1)) quit_requested_ = false;
    if (settings_.esc_at_tick >= 0 && !esc_sent_ && frame_counter.load() >= settings_.esc_at_tick)
      esc_sent_ = deliver_scancode(1);
    press_scripted_keys(frame_counter.load(), [](const ViewerCommand& c) { live_instance->press(c); });
    if (const std::string message = take_viewer_message(); !message.empty())
      window_.show_note(message, kMessageMilliseconds);
    blink_cursor();
    update_title();
    window_.hide_idle_pointer();
    music_release_heard();
  }

  int32_t take_key() override {
    if (quit_requested_) {
      quit_requested_ = false;
      return 27;
    }
    // Before the show's clock runs (the refresh warning), Esc at tick N comes by the
    // display's clock: a scripted run never waits there for ever.
    if (settings_.esc_at_tick >= 0 && !esc_sent_ && !ticking_ && display_tick() >= settings_.esc_at_tick) {
      esc_sent_ = true;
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
    keys_.clear();
    sleep_pumping(seconds, true);
  }

  // Sleeps until each of a run of retraces and looks at when it woke.
  bool measure_refresh(double* period) override {
    const double p = kVgaTickRate.period();
    *period = p;
    if (settings_.refresh_fails || settings_.refresh_passes) return settings_.refresh_passes;
    std::vector<double> lateness;
    double next = std::floor(show_clock() / p) + 1;
    for (int i = 0; i < 25; ++i, ++next) {
      sleep_until_time(next * p);
      lateness.push_back(show_clock() - next * p);
      pump();
    }
    return refresh_is_steady(lateness, p);
  }

  void start_ticks(double period, void (*callback)()) override {
    stop_ticks();
    tick_period_ = period;
    tick_callback_ = callback;
    ticks_counted_.store(static_cast<int64_t>(std::floor(show_clock() / period)));
    ticking_ = true;
    tick_thread_ = std::thread([this] {
      while (ticking_) {
        catch_up_ticks_to_clock();
        if (paused_.load()) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } else {
          sleep_until_time(static_cast<double>(ticks_counted_.load() + 1) * tick_period_);
        }
      }
    });
  }

  void stop_ticks() override {
    ticking_ = false;
    if (tick_thread_.joinable()) tick_thread_.join();
  }

  int32_t open_audio(const AudioSettings& s, ModulePlayer* player) override {
    audio_.open(s, player, settings_.audio_latency);
    audio_.set_volume(viewer_state().muted ? 0 : viewer_state().volume_percent);
    return 0;
  }

  void hold_audio() override { audio_.hold(); }
  void release_audio() override { audio_.release(); }
  void start_audio() override {}
  // As the offline clock counts it: what was heard as the current tick began, so that a
  // row is released at the same point of a frame whenever in the tick it is asked.
  int64_t heard_sample() override {
    const double tick_start = std::floor(show_clock() / tick_period_) * tick_period_;
    return audio_.heard_sample_at(epoch_ + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(tick_start + paused_for_.load())));
  }
  // As offline: nothing more (the heard sample counts as there).
  int64_t picture_delay_samples(int32_t half_ticks) override {
    return audio_.frames_per_seconds(half_ticks * 0.5 * kVgaTickRate.period());
  }
  void close_audio() override { audio_.close(); }

  void list_audio_devices(void (*each)(int32_t, const char*)) override { LiveAudio::list_devices(each); }

  void shutdown() override {
    stop_ticks();
    audio_.close();
    window_.close();
    close_show_record();
    SDL_Quit();
  }

 private:
  void open_window_or_exit() {
    std::string error;
    if (window_.open(settings_, &error)) {
      if (settings_.fullscreen && settings_.refresh_hz > 0 && !window_.use_fullscreen_refresh(settings_.refresh_hz))
        std::fprintf(stderr, "mode13: the display lists no mode at %d Hz (or a multiple); the desktop's is kept\n",
                     settings_.refresh_hz);
      return;
    }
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

  // Whether the copy just paced goes to a display that refreshes on its own clock: on one
  // slower than the ticks (60 Hz), the picture of a tick no refresh shows (one in seven)
  // stays back when the next copy, a tick later, takes that refresh, so that those left out
  // are spread evenly; with the display at the tick rate or faster, its rate unknown, the
  // presents not on its refresh, in text mode or paused, every copy goes.
  bool goes_to_display() {
    if (text_mode_ || !ticking_ || !settings_.vsync || paused_.load()) {
      previous_copy_tick_ = -1;
      return true;
    }
    const double hz = window_.refresh_hz();
    if (hz != schedule_hz_) {
      schedule_hz_ = hz;
      schedule_ = make_present_schedule(hz, tick_rate_of_period(tick_period_));
    }
    const int64_t tick = last_present_tick_;
    const bool goes = present_picture(schedule_, tick, previous_copy_tick_);
    previous_copy_tick_ = tick;
    return goes;
  }

  // A copy that did not wait for the retrace still shows no more than one picture a tick.
  void pace() {
    if (!ticking_) return;
    while (ticks_counted_.load() <= last_present_tick_) sleep_until_next_tick();
    last_present_tick_ = ticks_counted_.load();
  }

  int64_t display_tick() const {
    return ticking_ ? ticks_counted_.load() : static_cast<int64_t>(show_clock() / tick_period_);
  }

  // The clock the ticks count: real time less the time spent paused, standing still
  // while paused but for the steps taken.
  double show_clock() const { return paused_.load() ? frozen_at_.load() : seconds_since(epoch_) - paused_for_.load(); }

  void set_paused(bool paused) {
    if (paused == paused_.load()) return;
    if (paused) {
      frozen_at_.store(show_clock());
    } else {
      paused_for_.store(seconds_since(epoch_) - frozen_at_.load());
    }
    paused_.store(paused);
    audio_.set_paused(paused);
    record_line("%s tick %lld\n", paused ? "pause" : "resume", static_cast<long long>(display_tick()));
    viewer_state().paused = paused;
  }

  // Paused: one more tick, and the music of one tick.
  void step_one_tick() {
    if (!paused_.load()) return;
    frozen_at_.store((std::floor(frozen_at_.load() / tick_period_) + 1) * tick_period_ + 1e-9);
    audio_.step(audio_.frames_per_seconds(tick_period_));
    catch_up_ticks_to_clock();
  }

  // A viewer key, from the window or the script.
  void press(const ViewerCommand& command) {
    ViewerState& viewer = viewer_state();
    switch (command.action) {
      case ViewerAction::kPause: set_paused(!paused_.load()); break;
      case ViewerAction::kStep: step_one_tick(); break;
      case ViewerAction::kMute: viewer.muted = !viewer.muted; break;
      case ViewerAction::kLouder: viewer.volume_percent = std::min(100, viewer.volume_percent + 10); break;
      case ViewerAction::kQuieter: viewer.volume_percent = std::max(0, viewer.volume_percent - 10); break;
      case ViewerAction::kInspector: apply_show_command(command); show(); break;
      case ViewerAction::kFilter:
        viewer.filter = next_filter(viewer.filter);
        window_.set_filter(viewer.filter);
        break;
      default:
        set_paused(false);  // a jump plays on
        apply_show_command(command);
    }
    audio_.set_volume(viewer.muted ? 0 : viewer.volume_percent);
    const std::string note = viewer_note(command.action, viewer);
    if (!note.empty()) window_.show_note(note);  // shown with the next picture
  }

  // While paused the page stays; the window keeps answering and the overlay keeps up.
  void hold_while_paused() {
    while (paused_.load() && ticks_counted_.load() <= last_present_tick_ && !effect_jump_pending() &&
           !quit_requested_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      pump();
      show();
    }
  }

  void update_title() {
    std::string title;
    if (remake_viewer_title(&title_moment_, &title)) window_.set_title(title);
  }

  void blink_cursor() {
    const bool on = text_cursor_on(seconds_since(epoch_));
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
      if (down && key == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
        window_.toggle_fullscreen();
        return;
      }
      if (down && key == SDLK_F12) {
        save_screenshot();
        return;
      }
      if (viewer_active() && !text_mode_) {
        const ViewerCommand command = viewer_command_of(e.key.keysym);
        if (command.action != ViewerAction::kNone) {
          if (down && (!e.key.repeat || command.action == ViewerAction::kStep)) press(command);
          return;
        }
      }
      if (e.key.repeat) return;
      const uint8_t code = key == SDLK_ESCAPE ? 1 : 0x39;  // Esc, or any other key
      if (deliver_scancode(down ? code : static_cast<uint8_t>(code | 0x80))) return;
      if (down) keys_.push_back(key == SDLK_ESCAPE ? 27 : (key > 0 && key < 0x80 ? key : 0x100));
    } else if (e.type == SDL_MOUSEMOTION) {
      window_.pointer_moved();
    } else if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                             e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
      window_.redraw();
    }
  }

  void save_screenshot() {
    const std::string name = claim_screenshot_name();
    if (!name.empty() && window_.save_picture(name, false)) {
      std::fprintf(stderr, "mode13: screenshot %s\n", name.c_str());
      record_screenshot(name);
    } else {
      if (!name.empty()) ::unlink(name.c_str());
      std::fprintf(stderr, "mode13: no screenshot could be saved in the current folder\n");
    }
  }

  // The record's line for a screenshot: where the show was when it was taken.
  void record_screenshot(const std::string& name) {
    InspectorView view;
    if (current_inspector_view(&view))
      record_line("screenshot %s tick %lld position %d row %d\n", name.c_str(), static_cast<long long>(display_tick()),
                  view.position, view.row);
  }

  // Waits `seconds`, pumping; with `until_key`, a key or a click on close ends it sooner.
  void sleep_pumping(double seconds, bool until_key) {
    const double end = seconds_since(epoch_) + seconds;
    while (seconds_since(epoch_) < end) {
      std::this_thread::sleep_for(std::chrono::duration<double>(std::min(end - seconds_since(epoch_), 0.02)));
      pump();
      if (until_key && (quit_requested_ || !keys_.empty())) return;
    }
  }

  void sleep_until_next_tick() {
    if (paused_.load()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      show();
    } else {
      sleep_until_time(static_cast<double>(ticks_counted_.load() + 1) * tick_period_);
    }
    catch_up_ticks_to_clock();
    pump();
  }

  // Counts every tick whose time has passed, from whichever thread gets here first.
  void catch_up_ticks_to_clock() {
    if (!ticking_) return;
    const auto target = static_cast<int64_t>(std::floor(show_clock() / tick_period_));
    int64_t counted = ticks_counted_.load();
    while (counted < target) {
      if (ticks_counted_.compare_exchange_weak(counted, counted + 1)) {
        if (tick_callback_) tick_callback_();
        ++counted;
      }
    }
  }

  // Until show time `t` (while not paused).
  void sleep_until_time(double t) {
    std::this_thread::sleep_until(epoch_ + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(t + paused_for_.load())));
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
  int64_t previous_copy_tick_ = -1;  // the tick of the copy before, for the display's schedule
  double schedule_hz_ = 0;           // the display's refresh the schedule is for (0: unknown)
  PresentSchedule schedule_;
  int64_t title_moment_ = -1;

  std::thread tick_thread_;
  std::atomic<bool> ticking_{false};
  std::atomic<int64_t> ticks_counted_{0};
  double tick_period_ = kVgaTickRate.period();
  std::atomic<bool> paused_{false};
  std::atomic<double> frozen_at_{0};   // the show clock where the pause stopped it
  std::atomic<double> paused_for_{0};  // real time spent paused before now
  void (*tick_callback_)() = nullptr;
};

}  // namespace

std::unique_ptr<Backend> make_live_backend() { return std::make_unique<LiveBackend>(); }
