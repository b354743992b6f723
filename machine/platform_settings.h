#pragma once
// What the show is asked to do, one field per setting (machine/setting_table.h).
#include <cstdint>
#include <string>

#include "machine/picture_filter.h"

struct PlatformSettings {
  bool offline = false;             // MODE13_BACKEND=offline (or live)
  int32_t ticks_per_frame = 1;      // MODE13_TICKS_PER_FRAME (offline): ticks every frame costs
  int64_t esc_at_tick = -1;         // MODE13_ESC_AT_TICK: Esc pressed when frame_counter reaches it
  bool refresh_fails = false;       // MODE13_REFRESH_FAILS=1: the refresh measurement fails ...
  bool refresh_passes = false;      // ... =0: it passes at once, without measuring
  std::string record_file;          // MODE13_RECORD (offline): a line per frame shown
  std::string frames_dir;           // MODE13_FRAMES_DIR (offline): a PNG per frame shown
  int32_t frames_every = 1;         // MODE13_FRAMES_EVERY: only every n-th frame as PNG
  std::string audio_file;           // MODE13_AUDIO_WAV (offline): the audio as WAV
  double audio_latency = 0.0;       // MODE13_AUDIO_LATENCY_MS (live), in seconds
  int32_t window_scale = 3;         // MODE13_WINDOW_SCALE (live): first window size 320N x 240N
  int32_t window_width = 0;         // MODE13_WINDOW_SIZE=WxH (live): or this size
  int32_t window_height = 0;
  std::string data_dir;             // MODE13_DATA: the folder of the show's files (else the current one)
  bool vsync = true;                // MODE13_VSYNC=0 (live): present without waiting for the display
  std::string screenshot_file;      // MODE13_SCREENSHOT (live): the window as PNG ...
  int64_t screenshot_at_tick = -1;  // MODE13_SCREENSHOT_AT_TICK: ... when frame_counter reaches it
  bool fullscreen = false;          // MODE13_FULLSCREEN=1 (live): the window starts fullscreen
  PictureFilter filter = PictureFilter::kSmooth;  // MODE13_FILTER: how the picture is drawn at the window's size
  int32_t refresh_hz = 0;           // MODE13_REFRESH (live, fullscreen): a display mode at this rate (0: the desktop's)
  bool inspector = false;           // MODE13_INSPECTOR=1: the inspector overlay shown from the start
  std::string key_script;           // MODE13_KEYS=TICK:KEY,...: viewer keys pressed at those ticks
  int32_t start_effect = 1;         // MODE13_START_EFFECT: the effect the show starts at
  bool loop = false;                // MODE13_LOOP=1: the show starts again after its closing line
  bool watch = false;               // MODE13_WATCH=1: a changed data file is checked, read again, the effect restarted
  bool frame_stats = false;         // MODE13_FRAME_STATS=1: how the show kept pace, at the end
  int32_t volume_percent = 100;     // MODE13_VOLUME (live): what you hear, 0..100
  bool muted = false;               // MODE13_MUTE=1 (live): start muted
  // -mjusica's answers, kept (the menus then offer them as their defaults):
  std::string sound_card;           // MODE13_SOUND_CARD: a device by the name the menu lists, or "silent"
  int32_t sound_rate = 0;           // MODE13_SOUND_RATE: the mixing rate (0: 44100)
  int32_t sound_stereo = -1;        // MODE13_SOUND_MODE=mono|stereo (-1: stereo)
};
