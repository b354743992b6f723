/*
 * Checks each setting's text through its row's read function, which writes one or more
 * PlatformSettings fields only when the value passes. Lookup by option name, the switch test and
 * the usage text all walk the same array in its written order, so a row's place in it is its place
 * in the help text. The small readers are shared by many rows: read_whole for bounded integers,
 * read_switch for an exact 0 or 1, and read_text for any non-empty string.
 */
#include "machine/setting_table.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

// A whole number in [min, max], every character a digit.
template <typename T>
static bool read_whole(const std::string& value, int64_t min, int64_t max, T* out) {
  int64_t n = 0;
  const char* end = value.data() + value.size();
  // from_chars accepts a leading '-' for int64_t but no '+', spaces or base prefix, so "+5" and "
  // 5" fail; the explicit '-' test also refuses "-0", which a minimum of 0 would otherwise let
  // through.
  const auto [at, fault] = std::from_chars(value.data(), end, n);
  // at != end refuses trailing text such as "12x", and a value beyond int64_t reports
  // result_out_of_range; with volume's bounds 0..100, "120" parses to 120 and fails n > max,
  // leaving *out untouched.
  if (value.empty() || value[0] == '-' || fault != std::errc() || at != end || n < min || n > max) return false;
  *out = static_cast<T>(n);
  return true;
}

static bool read_switch(const std::string& value, bool* out) {
  // Only the exact one-character texts count: "true", "yes", "01" and " 1" are all refused.
  if (value != "0" && value != "1") return false;
  *out = value == "1";
  return true;
}

static bool read_text(const std::string& value, std::string* out) {
  // An empty value is refused, so "--data=" fails even though an empty environment variable is
  // simply skipped.
  if (value.empty()) return false;
  *out = value;
  return true;
}

static bool read_window_size(const std::string& value, PlatformSettings& s) {
  const size_t x = value.find('x');
  int32_t width = 0, height = 0;
  // The text splits at its first 'x': "800x600" gives 800 by 600, "800X600" has no 'x', and
  // "640x480x2" leaves "480x2" for the height, which read_whole refuses; a width below 320 or a
  // height below 200 fails as well.
  if (x == std::string::npos || !read_whole(value.substr(0, x), 320, 16384, &width) ||
      !read_whole(value.substr(x + 1), 200, 16384, &height))
    return false;
  // Both halves are checked before either field is written, so a refused size leaves the earlier
  // size in place.
  s.window_width = width;
  s.window_height = height;
  return true;
}

static bool read_latency(const std::string& value, PlatformSettings& s) {
  char* end = nullptr;
  // strtod takes decimals, so "12.5" becomes 0.0125 seconds; *end catches trailing text, isfinite
  // refuses "nan", and the first-character test refuses a minus sign.
  const double ms = std::strtod(value.c_str(), &end);
  if (value.empty() || value[0] == '-' || *end || !std::isfinite(ms) || ms > 1000) return false;
  s.audio_latency = ms / 1000.0;
  return true;
}

static bool read_backend(const std::string& value, PlatformSettings& s) {
  if (value != "live" && value != "offline") return false;
  // Only these two exact words pass, so "Offline" is refused; "live" sets offline back to false,
  // which lets a higher layer undo a lower one.
  s.offline = value == "offline";
  return true;
}

static bool read_refresh_fails(const std::string& value, PlatformSettings& s) {
  if (!read_switch(value, &s.refresh_fails)) return false;
  // The two fields move together so they are never both true: "1" sets fails and clears passes,
  // "0" does the reverse, and with the setting absent both stay false.
  s.refresh_passes = !s.refresh_fails;
  return true;
}

static bool read_sound_rate(const std::string& value, PlatformSettings& s) {
  // The text must equal one rate's decimal form exactly, so "44100.0" and "044100" are refused; on
  // a match the comma expression stores the rate and returns true.
  for (const int32_t rate : {11025, 22050, 32000, 44100, 48000})
    if (value == std::to_string(rate)) return s.sound_rate = rate, true;
  return false;
}

static bool read_sound_mode(const std::string& value, PlatformSettings& s) {
  if (value != "mono" && value != "stereo") return false;
  // The bool becomes 1 for stereo and 0 for mono, so -1 survives only while no layer sets this.
  s.sound_stereo = value == "stereo";
  return true;
}

static bool read_filter(const std::string& value, PlatformSettings& s) {
  const std::optional<PictureFilter> filter = filter_from_name(value);
  // An unknown or differently cased name leaves the filter as it was and returns false.
  if (filter) s.filter = *filter;
  return filter.has_value();
}

static constexpr int64_t kNoEnd = INT64_MAX / 2;
static const char* const kSwitch = "0 or 1";

// Each lambda binds a shared reader to one field and its bounds. A row whose hint is empty is a
// switch and may stand alone on the command line; vsync and refresh-fails show "0|1" instead, so
// "--vsync" without '=' takes the next argument as its value.
const SettingTableRow setting_table[] = {
    {"window", "MODE13_WINDOW_SIZE", "WxH", "WxH, at least 320x200", "live: the window opens at W x H",
     read_window_size},
    {"window-scale", "MODE13_WINDOW_SCALE", "N", "a whole number from 1 to 16",
     "live: the window opens at 320N x 240N (default 3)",
     [](const std::string& v, PlatformSettings& s) { return read_whole(v, 1, 16, &s.window_scale); }},
    {"fullscreen", "MODE13_FULLSCREEN", "", kSwitch, "live: the window starts fullscreen",
     [](const std::string& v, PlatformSettings& s) { return read_switch(v, &s.fullscreen); }},
    {"filter", "MODE13_FILTER", "smooth|sharp|crt", "smooth, sharp or crt",
     "live: how the picture is drawn at the window's size: smooth (each pixel the average of what it covers), sharp "
     "(nearest pixels), crt (a VGA tube's 400 scanlines); F cycles them",
     read_filter},
    {"refresh", "MODE13_REFRESH", "HZ", "a whole number from 0 to 500",
     "live, fullscreen: a display mode refreshing at HZ or twice or three times that, where the display lists one "
     "(70: one picture each refresh)",
     [](const std::string& v, PlatformSettings& s) { return read_whole(v, 0, 500, &s.refresh_hz); }},
    {"vsync", "MODE13_VSYNC", "0|1", kSwitch, "live: 0 presents at once instead of on the display's refresh (may tear)",
     [](const std::string& v, PlatformSettings& s) { return read_switch(v, &s.vsync); }},
    {"data", "MODE13_DATA", "DIR", "a folder", "read the show's files from DIR instead of the current folder",
     [](const std::string& v, PlatformSettings& s) { return read_text(v, &s.data_dir); }},
    {"start-effect", "MODE13_START_EFFECT", "N", "a whole number from 1 to 16",
     "start at effect N (1..16), the music at that effect's first position",
     [](const std::string& v, PlatformSettings& s) { return read_whole(v, 1, kStartEffects, &s.start_effect); }},
    {"inspector", "MODE13_INSPECTOR", "", kSwitch, "the inspector overlay from the start",
     [](const std::string& v, PlatformSettings& s) { return read_switch(v, &s.inspector); }},
    {"loop", "MODE13_LOOP", "", kSwitch, "after the closing line the show starts again, until Esc",
     [](const std::string& v, PlatformSettings& s) { return read_switch(v, &s.loop); }},
    {"watch", "MODE13_WATCH", "", kSwitch,
     "live: when a file of the data folder changes, it is checked, read again and the running effect starts over "
     "with it; a file that fails the check is refused and the show keeps the one it had",
     [](const std::string& v, PlatformSettings& s) { return read_switch(v, &s.watch); }},
    {"volume", "MODE13_VOLUME", "N", "a whole number from 0 to 100", "live: the volume you hear, 0..100 (default 100)",
     [](const std::string& v, PlatformSettings& s) { return read_whole(v, 0, 100, &s.volume_percent); }},
    {"mute", "MODE13_MUTE", "", kSwitch, "live: start muted (M unmutes)",
     [](const std::string& v, PlatformSettings& s) { return read_switch(v, &s.muted); }},
    {"sound-card", "MODE13_SOUND_CARD", "NAME", "a sound device's name as -mjusica lists it, or silent",
     "the sound card, as -mjusica's first answer (its menu then offers it first)",
     [](const std::string& v, PlatformSettings& s) { return read_text(v, &s.sound_card); }},
    {"sound-rate", "MODE13_SOUND_RATE", "HZ", "11025, 22050, 32000, 44100 or 48000",
     "the mixing rate, as -mjusica's second answer", read_sound_rate},
    {"sound-mode", "MODE13_SOUND_MODE", "mono|stereo", "mono or stereo", "the output mode, as -mjusica's third answer",
     read_sound_mode},
    {"audio-latency-ms", "MODE13_AUDIO_LATENCY_MS", "N", "a number of milliseconds from 0 to 1000",
     "live: extra output latency, so the pictures meet the beat you hear", read_latency},
    {"backend", "MODE13_BACKEND", "live|offline", "live or offline",
     "offline: no window and no sound device, time moves in whole ticks, every run the same", read_backend},
    {"ticks-per-frame", "MODE13_TICKS_PER_FRAME", "N", "a whole number from 1 to 1000",
     "offline: every frame costs at least N ticks (a slow machine)",
     [](const std::string& v, PlatformSettings& s) { return read_whole(v, 1, 1000, &s.ticks_per_frame); }},
    {"esc-at-tick", "MODE13_ESC_AT_TICK", "N", "a whole number from 0", "Esc is pressed when the tick counter reaches N",
     [](const std::string& v, PlatformSettings& s) { return read_whole(v, 0, kNoEnd, &s.esc_at_tick); }},
    {"keys", "MODE13_KEYS", "TICK:KEY,...", "TICK:KEY,... with the viewer's key names",
     "the viewer keys pressed when the tick counter reaches each TICK",
     [](const std::string& v, PlatformSettings& s) { return read_text(v, &s.key_script); }},
    {"record", "MODE13_RECORD", "FILE", "a file name",
     "a line per mode change, frame shown, effect started and sync heard",
     [](const std::string& v, PlatformSettings& s) { return read_text(v, &s.record_file); }},
    {"frames-dir", "MODE13_FRAMES_DIR", "DIR", "a folder", "offline: the frames shown as PNG into DIR",
     [](const std::string& v, PlatformSettings& s) { return read_text(v, &s.frames_dir); }},
    {"frames-every", "MODE13_FRAMES_EVERY", "N", "a whole number from 1", "offline: only every N-th frame as PNG",
     [](const std::string& v, PlatformSettings& s) { return read_whole(v, 1, INT32_MAX, &s.frames_every); }},
    {"audio-wav", "MODE13_AUDIO_WAV", "FILE", "a file name", "offline: the music as a WAV file",
     [](const std::string& v, PlatformSettings& s) { return read_text(v, &s.audio_file); }},
    {"screenshot", "MODE13_SCREENSHOT", "FILE", "a file name", "live: a PNG of the window at the tick below",
     [](const std::string& v, PlatformSettings& s) { return read_text(v, &s.screenshot_file); }},
    {"screenshot-at-tick", "MODE13_SCREENSHOT_AT_TICK", "N", "a whole number from 0",
     "live: the tick of that screenshot",
     [](const std::string& v, PlatformSettings& s) { return read_whole(v, 0, kNoEnd, &s.screenshot_at_tick); }},
    {"refresh-fails", "MODE13_REFRESH_FAILS", "0|1", kSwitch,
     "1: the refresh measurement fails (the start-up warning); 0: it passes at once", read_refresh_fails},
    {"frame-stats", "MODE13_FRAME_STATS", "", kSwitch,
     "at the end: pictures shown and ticks passed, frames drawn and how many followed more than one tick",
     [](const std::string& v, PlatformSettings& s) { return read_switch(v, &s.frame_stats); }},
};
// The count comes from the array's size, so adding a row needs no count changed anywhere else.
const int setting_table_size = static_cast<int>(sizeof setting_table / sizeof setting_table[0]);

const SettingTableRow* setting_named(const std::string& name) {
  // The search is linear and case-sensitive, and the first matching row wins: "volume" matches,
  // while "Volume" and "--volume" do not.
  for (const SettingTableRow& row : setting_table)
    if (name == row.name) return &row;
  return nullptr;
}

// A switch is a row with an empty hint, found by testing its first character.
bool is_switch(const SettingTableRow& row) { return !*row.hint; }

std::string settings_usage() {
  std::string text;
  for (const SettingTableRow& row : setting_table) {
    // For a switch the line reads "  --loop  (MODE13_LOOP=1)"; for volume it reads "  --volume N
    // (MODE13_VOLUME=N)", and the meaning follows on its own indented line.
    const std::string value = is_switch(row) ? "1" : row.hint;
    text += std::string("  --") + row.name + (is_switch(row) ? "" : std::string(" ") + row.hint) + "  (" +
            row.variable + "=" + value + ")\n      " + row.meaning + "\n";
  }
  return text;
}
