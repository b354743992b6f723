#include "machine/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static const char* env(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

static PlatformSettings read_settings() {
  PlatformSettings s;
  if (const char* v = env("MODE13_BACKEND")) s.offline = std::strcmp(v, "offline") == 0;
  if (const char* v = env("MODE13_TICKS_PER_FRAME")) s.ticks_per_frame = std::max(1, std::atoi(v));
  if (const char* v = env("MODE13_ESC_AT_TICK")) s.esc_at_tick = std::atoll(v);
  if (const char* v = env("MODE13_REFRESH_FAILS")) {
    s.refresh_fails = std::strcmp(v, "0") != 0;
    s.refresh_passes = !s.refresh_fails;
  }
  if (const char* v = env("MODE13_RECORD")) s.record_file = v;
  if (const char* v = env("MODE13_FRAMES_DIR")) s.frames_dir = v;
  if (const char* v = env("MODE13_FRAMES_EVERY")) s.frames_every = std::max(1, std::atoi(v));
  if (const char* v = env("MODE13_AUDIO_WAV")) s.audio_file = v;
  if (const char* v = env("MODE13_AUDIO_LATENCY_MS")) s.audio_latency = std::atof(v) / 1000.0;
  if (const char* v = env("MODE13_WINDOW_SCALE")) s.window_scale = std::max(1, std::atoi(v));
  if (const char* v = env("MODE13_WINDOW_SIZE")) {
    int w = 0, h = 0;
    if (std::sscanf(v, "%dx%d", &w, &h) == 2 && w >= 320 && h >= 200) {
      s.window_width = w;
      s.window_height = h;
    }
  }
  if (const char* v = env("MODE13_DATA")) s.data_dir = v;
  if (const char* v = env("MODE13_VSYNC")) s.vsync = std::strcmp(v, "0") != 0;
  if (const char* v = env("MODE13_SCREENSHOT")) s.screenshot_file = v;
  if (const char* v = env("MODE13_SCREENSHOT_AT_TICK")) s.screenshot_at_tick = std::atoll(v);
  if (const char* v = env("MODE13_FULLSCREEN")) s.fullscreen = std::strcmp(v, "1") == 0;
  if (const char* v = env("MODE13_INSPECTOR")) s.inspector = std::strcmp(v, "1") == 0;
  if (const char* v = env("MODE13_KEYS")) s.key_script = v;
  return s;
}

// Read at first use, so a program may set its environment before that.
static PlatformSettings& stored_settings() {
  static PlatformSettings settings = read_settings();
  return settings;
}

const PlatformSettings& platform_settings() { return stored_settings(); }

void reload_platform_settings() { stored_settings() = read_settings(); }
