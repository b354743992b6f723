// The live backend: one SDL window that shows video memory through the colour table,
// a thread that counts refresh ticks from the monotonic clock, and an audio device
// whose callback renders the music.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/display.h"
#include "platform/media_files.h"
#include "platform/module_player.h"
#include "platform/platform_internal.h"
#include "platform/refresh_clock.h"
#include "platform/settings.h"
#include "platform/ticks.h"
#include "platform/vga_fit.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

class LiveBackend final : public Backend {
 public:
  LiveBackend() : settings_(platform_settings()), epoch_(Clock::now()) {}
  ~LiveBackend() override { shutdown(); }

  void set_mode(int32_t mode) override {
    if (!window_ && !open_window()) return;
    text_mode_ = mode != kModeGraphics;
    present();
  }

  void present() override {
    pump();
    if (!window_) return;
    uint32_t argb[256];
    build_argb_table(dac_table, argb);
    if (text_mode_) std::fill(argb, argb + 256, 0xFF000000u);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(screen_, nullptr, &pixels, &pitch) == 0) {
      convert_page_argb(video_memory, argb, static_cast<uint32_t*>(pixels), pitch);
      SDL_UnlockTexture(screen_);
    }
    draw_window();
    if (!settings_.screenshot_file.empty() && settings_.screenshot_at_tick >= 0 && !screenshot_taken_ &&
        frame_counter.load() >= settings_.screenshot_at_tick)
      screenshot_taken_ = save_screenshot(settings_.screenshot_file);
  }

  void wait_vertical_retrace() override {
    const double end = retrace_wait_end(seconds_since(epoch_), kVgaTickRate.period());
    sleep_until_time(end);
    catch_up_ticks_to_clock();
    pump();
  }

  void wait_next_tick() override {
    const int32_t seen = frame_counter.load();
    while (frame_counter.load() == seen) {
      if (!ticking_) return;
      sleep_until_time(static_cast<double>(ticks_counted_.load() + 1) * tick_period_);
      catch_up_ticks_to_clock();
      pump();
    }
  }

  void sleep_one_second() override {
    const double end = seconds_since(epoch_) + 1.0;
    while (seconds_since(epoch_) < end) {
      sleep_until_time(std::min(end, seconds_since(epoch_) + 0.02));
      pump();
    }
  }

  void pump() override {
    SDL_Event e;
    while (window_ && SDL_PollEvent(&e)) handle_event(e);
    if (quit_requested_ && deliver_scancode(1)) quit_requested_ = false;
    if (settings_.esc_at_tick >= 0 && !esc_sent_ && frame_counter.load() >= settings_.esc_at_tick)
      esc_sent_ = deliver_scancode(1);
    music_release_heard();
  }

  // Sleeps until each of a run of retraces and looks at when it woke.
  bool measure_refresh(double* period) override {
    const double p = kVgaTickRate.period();
    *period = p;
    std::vector<double> lateness;
    double next = std::floor(seconds_since(epoch_) / p) + 1;
    for (int i = 0; i < 25; ++i, ++next) {
      sleep_until_time(next * p);
      lateness.push_back(seconds_since(epoch_) - next * p);
      pump();
    }
    return refresh_is_steady(lateness, p) && !settings_.refresh_fails;
  }

  void start_ticks(double period, void (*callback)()) override {
    stop_ticks();
    tick_period_ = period;
    tick_callback_ = callback;
    ticks_counted_.store(static_cast<int64_t>(std::floor(seconds_since(epoch_) / period)));
    ticking_ = true;
    tick_thread_ = std::thread([this] {
      while (ticking_) {
        catch_up_ticks_to_clock();
        sleep_until_time(static_cast<double>(ticks_counted_.load() + 1) * tick_period_);
      }
    });
  }

  void stop_ticks() override {
    ticking_ = false;
    if (tick_thread_.joinable()) tick_thread_.join();
  }

  int32_t open_audio(const AudioSettings& s, ModulePlayer* player) override {
    player_ = player;
    channels_ = s.stereo ? 2 : 1;
    const bool silent = s.device == -2;
    if (!silent && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && open_device(s)) return 0;
    // No usable device: the dummy driver plays nothing with the same timing.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      AudioSettings any = s;
      any.device = -1;
      if (open_device(any)) return 0;
    }
    return -1;
  }

  void start_audio() override {}

  int64_t heard_sample() override {
    const int64_t handed = samples_before_callback_.load();
    const int64_t at_ns = callback_time_ns_.load();
    if (at_ns == 0) return -1;
    const double since = seconds_since(epoch_) - static_cast<double>(at_ns) * 1e-9;
    int64_t heard = handed - buffer_frames_ +
                    static_cast<int64_t>((since - settings_.audio_latency) * rate_);
    heard = std::min(heard, samples_after_callback_.load());
    heard_ = std::max(heard_, heard);
    return heard_;
  }

  void close_audio() override {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    player_ = nullptr;
  }

  void list_audio_devices(void (*each)(int32_t, const char*)) override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    const int n = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < n; ++i) {
      const char* name = SDL_GetAudioDeviceName(i, 0);
      each(i, name ? name : "audio device");
    }
  }

  void shutdown() override {
    stop_ticks();
    close_audio();
    if (screen_) SDL_DestroyTexture(screen_);
    if (scaled_) SDL_DestroyTexture(scaled_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    screen_ = scaled_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_Quit();
  }

  bool save_screenshot(const std::string& path) {
    if (!renderer_) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3) != 0)
      return false;
    return write_png_rgb(path, rgb.data(), w, h);
  }

 private:
  bool open_window() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "mode13: no display (%s)\n", SDL_GetError());
      return false;
    }
    const int width = settings_.window_width > 0 ? settings_.window_width : 320 * settings_.window_scale;
    const int height = settings_.window_height > 0 ? settings_.window_height : 240 * settings_.window_scale;
    window_ = SDL_CreateWindow("mode13", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) return false;
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                kScreenWidth, kScreenHeight);
    SDL_SetTextureScaleMode(screen_, SDL_ScaleModeNearest);
    return renderer_ && screen_;
  }

  void draw_window() {
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    const VgaFit fit = fit_vga_picture(out_w, out_h);
    const SDL_Rect dst{fit.x, fit.y, fit.width, fit.height};
    if (!scaled_ || fit.scale_x != scale_x_ || fit.scale_y != scale_y_) {
      if (scaled_) SDL_DestroyTexture(scaled_);
      scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  kScreenWidth * fit.scale_x, kScreenHeight * fit.scale_y);
      SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
      scale_x_ = fit.scale_x;
      scale_y_ = fit.scale_y;
    }
    SDL_SetRenderTarget(renderer_, scaled_);
    SDL_RenderCopy(renderer_, screen_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, scaled_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
  }

  void handle_event(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
      quit_requested_ = true;
    } else if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
      const SDL_Keycode key = e.key.keysym.sym;
      const bool down = e.type == SDL_KEYDOWN;
      if (down && key == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
        const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
      }
      if (down && key == SDLK_F12) {
        char name[64];
        std::snprintf(name, sizeof name, "mode13-%04d.png", screenshots_++);
        if (save_screenshot(name)) std::fprintf(stderr, "mode13: screenshot %s\n", name);
        return;
      }
      const uint8_t code = key == SDLK_ESCAPE ? 1 : 0x39;  // Esc, or any other key
      if (!e.key.repeat) deliver_scancode(down ? code : static_cast<uint8_t>(code | 0x80));
    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
      draw_window();
    }
  }

  // Counts every tick whose time has passed, from whichever thread gets here first.
  void catch_up_ticks_to_clock() {
    if (!ticking_) return;
    const auto target = static_cast<int64_t>(std::floor(seconds_since(epoch_) / tick_period_));
    int64_t counted = ticks_counted_.load();
    while (counted < target) {
      if (ticks_counted_.compare_exchange_weak(counted, counted + 1)) {
        if (tick_callback_) tick_callback_();
        ++counted;
      }
    }
  }

  void sleep_until_time(double t) {
    std::this_thread::sleep_until(epoch_ + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(t)));
  }

  bool open_device(const AudioSettings& s) {
    SDL_AudioSpec want{}, have{};
    want.freq = s.rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels_);
    want.samples = 1024;
    want.callback = [](void* self, Uint8* stream, int len) {
      static_cast<LiveBackend*>(self)->fill_audio(reinterpret_cast<int16_t*>(stream), len);
    };
    want.userdata = this;
    const char* name = s.device >= 0 ? SDL_GetAudioDeviceName(s.device, 0) : nullptr;
    device_ = SDL_OpenAudioDevice(name, 0, &want, &have, 0);
    if (!device_) return false;
    rate_ = have.freq;
    buffer_frames_ = have.samples;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  // The audio thread: no lock and no allocation here.
  void fill_audio(int16_t* out, int bytes) {
    const int32_t frames = bytes / (2 * channels_);
    const int64_t before = player_ ? player_->samples_rendered() : 0;
    if (player_) {
      player_->render(out, frames);
    } else {
      SDL_memset(out, 0, static_cast<size_t>(bytes));
    }
    samples_before_callback_.store(before);
    samples_after_callback_.store(before + frames);
    callback_time_ns_.store(static_cast<int64_t>(seconds_since(epoch_) * 1e9));
  }

  const PlatformSettings& settings_;
  const Clock::time_point epoch_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* screen_ = nullptr;
  SDL_Texture* scaled_ = nullptr;
  int scale_x_ = 0, scale_y_ = 0;
  bool text_mode_ = true;
  bool quit_requested_ = false;
  bool esc_sent_ = false;
  int screenshots_ = 0;
  bool screenshot_taken_ = false;

  std::thread tick_thread_;
  std::atomic<bool> ticking_{false};
  std::atomic<int64_t> ticks_counted_{0};
  double tick_period_ = kVgaTickRate.period();
  void (*tick_callback_)() = nullptr;

  SDL_AudioDeviceID device_ = 0;
  ModulePlayer* player_ = nullptr;
  int32_t channels_ = 2;
  int32_t rate_ = 44100;
  int64_t buffer_frames_ = 1024;
  std::atomic<int64_t> samples_before_callback_{0}, samples_after_callback_{0};
  std::atomic<int64_t> callback_time_ns_{0};
  int64_t heard_ = -1;
};

}  // namespace

std::unique_ptr<Backend> make_live_backend() { return std::make_unique<LiveBackend>(); }
