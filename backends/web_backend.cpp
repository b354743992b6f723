// The web page's backend (the emscripten build). The show runs as one long call that
// gives the browser its turn (emscripten_sleep, through Asyncify) whenever it waits; the
// page's script (web/mode13-page.js) owns the canvas, the keys and the Web Audio player.
// Ticks follow the audio clock once the music plays, the page's clock before.
// With the offline backend (?offline) every frame's checksum goes to the page instead.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "backends/offline.h"
#include "machine/backend.h"
#include "machine/console_font.h"
#include "machine/data_files.h"
#include "machine/display.h"
#include "machine/keyboard.h"
#include "machine/refresh_clock.h"
#include "machine/setting_table.h"
#include "machine/settings.h"
#include "machine/text_screen.h"
#include "machine/ticks.h"
#include "music/module_player.h"
#include "music/music_kit.h"
#include "music/song_timeline.h"
#include "output/media_files.h"
#include "output/show_record.h"
#include "output/vga_scaler.h"
#include "viewer/inspector_view.h"
#include "viewer/overlay_text.h"
#include "viewer/viewer.h"

namespace {

// 0xAARRGGBB to 0xAABBGGRR (the canvas's byte order), and back.
uint32_t swap_red_blue(uint32_t c) { return (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16); }

// The note a viewer key leaves over the picture, and until when (the page's
// performance.now(), which runs on while paused).
std::string note_text;
double note_until_ms = 0;
double now_ms() { return EM_ASM_DOUBLE({ return performance.now(); }); }

// The page's clock: seconds of music heard once it plays, else seconds since the start.
double page_clock() { return EM_ASM_DOUBLE({ return Module.mode13Clock(); }); }

// The page in its 4:3 place at the canvas's size in device pixels, through the same area
// scaler as the window and the capture, in the byte order the canvas takes (RGBA), with
// the inspector over it when shown.
void draw_page(const uint8_t* video, const uint8_t* dac) {
  static VgaScaler scaler;
  static std::vector<uint32_t> pixels, overlay;
  const int32_t width = std::max(320, EM_ASM_INT({ return Module.mode13PictureWidth(); }));
  const int32_t height = width * 3 / 4;
  scaler.resize(width, height, viewer_state().filter, PixelOrder::kAbgr);
  pixels.resize(static_cast<size_t>(width) * height);
  uint32_t table[256];
  build_argb_table(dac, table);
  for (uint32_t& c : table) c = swap_red_blue(c);
  scaler.scale(video, table, pixels.data(), width * 4);
  InspectorView view;
  if (inspector_shown() && current_inspector_view(&view)) {
    overlay.resize(pixels.size());
    draw_inspector(view, overlay.data(), width, height);
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = blend_overlay_pixel(swap_red_blue(overlay[i]), pixels[i]);
  }
  if (!note_text.empty() && now_ms() < note_until_ms)  // white on black: the byte order does not matter
    draw_note(OverlayCanvas{pixels.data(), width, height}, 0, 0, width, height, note_text);
  EM_ASM({ Module.mode13DrawPicture($0, $1, $2); }, pixels.data(), width, height);
}

class WebBackend;
WebBackend* web_instance = nullptr;

class WebBackend final : public Backend {
 public:
  WebBackend() : settings_(platform_settings()) {
    web_instance = this;
    set_data_folder_advice("the site lacks it: rebuild the site with scripts/web");
  }
  ~WebBackend() override { web_instance = nullptr; }

  void set_mode(int32_t mode) override {
    text_mode_ = mode != kModeGraphics;
    record_line("mode %d tick %lld\n", mode, static_cast<long long>(tick_now()));
    if (text_mode_) draw_text_screen();
    else draw_page(video_memory, dac_table);
  }

  void present() override {
    while (tick_now() <= last_copy_tick_) sleep_until_tick(last_copy_tick_ + 1);
    last_copy_tick_ = tick_now();
    record_frame(pictures_++, last_copy_tick_);
    draw_page(video_memory, dac_table);
    pump();
  }

  void forget_last_copy() override { last_copy_tick_ = INT64_MIN / 2; }
  void text_changed() override {
    if (text_mode_) draw_text_screen();
  }

  void wait_vertical_retrace() override {
    sleep_until_time(retrace_wait_end(page_clock(), tick_period_));
    pump();
  }

  void wait_next_tick() override {
    const int32_t seen = frame_counter.load();
    while (ticking_ && frame_counter.load() == seen) sleep_until_tick(ticks_counted_ + 1);
  }

  void sleep_one_second() override { sleep_pumping(1.0); }
  void sleep_pumping(double seconds) override { sleep_until_time(page_clock() + seconds); }

  void pump() override {
    catch_up_ticks_to_clock();
    if (!note_text.empty() && now_ms() >= note_until_ms) {  // the note goes, paused or not
      note_text.clear();
      if (!text_mode_) draw_page(video_memory, dac_table);
    }
    if (settings_.esc_at_tick >= 0 && !esc_sent_ && frame_counter.load() >= settings_.esc_at_tick)
      esc_sent_ = deliver_scancode(1);
    char name[32];
    while (EM_ASM_INT({
      const key = Module.mode13NextKey();
      if (!key) return 0;
      stringToUTF8(key, $0, $1);
      return 1;
    }, name, static_cast<int32_t>(sizeof name)))
      key_pressed(name);
    press_scripted_keys(frame_counter.load(), [](const ViewerCommand& c) { web_instance->press(c); });
    blink_cursor();
    update_title();
    music_release_heard();
  }

  int32_t take_key() override {
    pump();
    const int32_t key = pending_key_;
    pending_key_ = -1;
    return key;
  }

  bool has_window() override { return true; }
  void hold_text_screen(int32_t seconds) override { sleep_pumping(seconds); }

  bool measure_refresh(double* period) override {
    *period = kVgaTickRate.period();
    return true;
  }

  void start_ticks(double period, void (*callback)()) override {
    tick_period_ = period;
    tick_callback_ = callback;
    ticks_counted_ = static_cast<int64_t>(std::floor(page_clock() / tick_period_));
    ticking_ = true;
  }
  void stop_ticks() override {
    ticking_ = false;
    tick_callback_ = nullptr;
  }

  int32_t open_audio(const AudioSettings& s, ModulePlayer* player) override {
    audio_ = s;
    player_ = player;
    return 0;
  }
  void hold_audio() override {}
  void release_audio() override {}
  void start_audio() override {
    const double offset = player_ ? static_cast<double>(player_->timeline_start_sample()) / audio_.rate : 0.0;
    // The music's first sample is heard at the start of the tick counted last, as on
    // the offline clock: the show's clock goes on from there with the audio clock.
    EM_ASM({ Module.mode13StartMusic($0, $1); }, offset, static_cast<double>(ticks_counted_) * tick_period_);
    audio_running_ = true;
  }
  // Half a tick more: the canvas is composited on the display's next refresh.
  int64_t picture_delay_samples(int32_t half_ticks) override {
    return samples_until_tick(half_ticks + 1, audio_.rate, kVgaTickRate) / 2;
  }
  int64_t heard_sample() override {
    if (!audio_running_) return -1;
    const double heard = EM_ASM_DOUBLE({ return Module.mode13MusicHeard(); });
    return heard < 0 ? -1 : static_cast<int64_t>(heard * audio_.rate);
  }
  void close_audio() override {
    if (audio_running_) EM_ASM({ Module.mode13StopMusic(); });
    audio_running_ = false;
    player_ = nullptr;
  }
  void list_audio_devices(void (*)(int32_t, const char*)) override {}
  void shutdown() override {
    close_audio();
    stop_ticks();
    EM_ASM({ document.title = "mode13"; });
    close_show_record();
  }

 private:
  // A key from the page, by its name in the key script ("Escape" and "Other" besides):
  // the viewer's while the effects run, else the show's (Esc, or any other key).
  void key_pressed(const std::string& name) {
    if (viewer_active() && !text_mode_) {
      const ViewerCommand command = viewer_command_from_name(name);
      if (command.action != ViewerAction::kNone) {
        press(command);
        return;
      }
    }
    const bool esc = name == "Escape";
    if (!deliver_scancode(esc ? 1 : 0x39)) pending_key_ = esc ? 27 : 0x100;
  }

  void press(const ViewerCommand& command) {
    ViewerState& viewer = viewer_state();
    switch (command.action) {
      case ViewerAction::kPause: set_paused(!viewer.paused); break;
      case ViewerAction::kStep:
        if (viewer.paused) EM_ASM({ Module.mode13Step($0); }, tick_period_);
        break;
      case ViewerAction::kMute: viewer.muted = !viewer.muted; break;
      case ViewerAction::kLouder: viewer.volume_percent = std::min(100, viewer.volume_percent + 10); break;
      case ViewerAction::kQuieter: viewer.volume_percent = std::max(0, viewer.volume_percent - 10); break;
      case ViewerAction::kInspector:
        apply_show_command(command);
        draw_page(video_memory, dac_table);
        break;
      case ViewerAction::kFilter: viewer.filter = next_filter(viewer.filter); break;
      default:
        set_paused(false);  // a jump plays on
        apply_show_command(command);
    }
    EM_ASM({ Module.mode13SetVolume($0); }, viewer.muted ? 0 : viewer.volume_percent);
    note_text = viewer_note(command.action, viewer);
    note_until_ms = now_ms() + static_cast<double>(kNoteMilliseconds);
    if (!note_text.empty() && !text_mode_) draw_page(video_memory, dac_table);
  }

  // The page's clock, and the music with it, stands still while paused.
  void set_paused(bool paused) {
    if (paused == viewer_state().paused) return;
    viewer_state().paused = paused;
    EM_ASM({ Module.mode13SetPaused($0); }, paused);
    if (!text_mode_) draw_page(video_memory, dac_table);
  }

  void update_title() {
    std::string title;
    if (remake_viewer_title(&title_moment_, &title)) EM_ASM({ document.title = UTF8ToString($0); }, title.c_str());
  }

  void blink_cursor() {
    const bool on = text_cursor_on(page_clock());
    if (on == cursor_on_) return;
    cursor_on_ = on;
    if (text_mode_) draw_text_screen();
  }

  // The 720x400 text picture, with the font scripts/web puts beside the data.
  void draw_text_screen() {
    if (!console_font_loaded()) load_console_font("/data/text-font.psf");
    text_pixels_.resize(static_cast<size_t>(kTextPictureWidth) * kTextPictureHeight);
    render_text_screen(text_pixels_.data(), kTextPictureWidth, cursor_on_);
    EM_ASM({ Module.mode13DrawText($0); }, text_pixels_.data());
  }

  int64_t tick_now() const { return static_cast<int64_t>(std::floor(page_clock() / tick_period_)); }

  void sleep_until_tick(int64_t tick) { sleep_until_time(static_cast<double>(tick) * tick_period_); }

  // Gives the page its turn until time `t`, counting the ticks that pass.
  void sleep_until_time(double t) {
    for (double now = page_clock(); now < t; now = page_clock()) {
      emscripten_sleep(static_cast<unsigned>(std::ceil((t - now) * 1000.0)));
      pump();
    }
    pump();
  }

  void catch_up_ticks_to_clock() {
    if (!ticking_) return;
    const int64_t target = tick_now();
    while (ticks_counted_ < target) {
      ++ticks_counted_;
      if (tick_callback_) tick_callback_();
    }
    EM_ASM({ window.mode13Tick = $0; }, frame_counter.load());
  }

  const PlatformSettings& settings_;
  bool text_mode_ = true;
  std::vector<uint32_t> text_pixels_;
  bool esc_sent_ = false;
  int32_t pending_key_ = -1;
  bool cursor_on_ = true;
  int64_t title_moment_ = -1;
  int64_t pictures_ = 0;
  int64_t last_copy_tick_ = INT64_MIN / 2;
  bool ticking_ = false;
  int64_t ticks_counted_ = 0;
  double tick_period_ = kVgaTickRate.period();
  void (*tick_callback_)() = nullptr;
  AudioSettings audio_;
  ModulePlayer* player_ = nullptr;
  bool audio_running_ = false;
};

// ?offline: each frame's checksum (as in the record's frame lines) goes to the page,
// which gets its turn every few frames so that it stays responsive and can be read.
void publish_offline_frame(const uint8_t* video, const uint8_t* dac, int64_t tick) {
  static int64_t frames = 0;
  const uint32_t crc = fnv1a(dac, 768, fnv1a(video, kScreenBytes));
  EM_ASM({ Module.mode13OfflineFrame($0, $1, $2); }, static_cast<double>(frames), static_cast<double>(tick),
         static_cast<double>(crc));
  if (++frames % 16 == 0) {
    draw_page(video, dac);
    emscripten_sleep(0);
  }
}

[[maybe_unused]] const bool offline_hook_set = (set_offline_frame_hook(publish_offline_frame), true);

}  // namespace

std::unique_ptr<Backend> make_live_backend() { return std::make_unique<WebBackend>(); }

// What the page checks before the show starts, so that it can name a fault in one line of
// its own instead of the show stopping on it (web/mode13-page.js).
extern "C" {

// Whether the file at `path` is a whole timeline (the reader the show's player uses).
EMSCRIPTEN_KEEPALIVE int mode13_timeline_is_whole(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return 0;
  SongTimeline timeline;
  const bool whole = read_song_timeline(f, timeline);
  std::fclose(f);
  return whole;
}

// Why the setting `name` (as its long option names it) refuses `value`; "" when it takes it.
EMSCRIPTEN_KEEPALIVE const char* mode13_setting_refusal(const char* name, const char* value) {
  static std::string refusal;
  refusal.clear();
  const SettingTableRow* row = setting_named(name);
  PlatformSettings scratch;
  std::vector<ScriptedKey> keys;
  if (!row) refusal = "no such setting";
  else if (!row->read(value, scratch)) refusal = std::string("expected ") + row->accepts;
  else if (std::string(name) == "keys" && !parse_key_script(value, &keys, &refusal))
    refusal += std::string(", expected ") + row->accepts;
  return refusal.c_str();
}

}  // extern "C"
