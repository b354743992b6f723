/*
 * Holds the kit's single player, the chosen audio settings and the measured refresh period as
 * file-level state, and turns each kit call into backend and player calls. Order matters:
 * music_init must come before music_load_module, which returns kMusicNotPlaying without a player,
 * and music_measure_refresh must come before music_start_timer for the timer to use the measured
 * period. Changes to a player the producer may be rendering happen between the backend's
 * hold_audio and release_audio. File errors keep the file name and errno so that music_error_exit
 * can add a hint.
 */
#include "music/music_kit.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "machine/backend.h"
#include "machine/console.h"
#include "machine/console_input.h"
#include "machine/data_files.h"
#include "machine/file_bytes.h"
#include "machine/program_exit.h"
#include "machine/refresh_clock.h"
#include "machine/settings.h"
#include "machine/ticks.h"
#include "music/module_player.h"
#include "output/show_record.h"

int32_t refresh_sync_ok = 1;
double refresh_period = kVgaTickRate.period();

struct MusicModule {
  ModulePlayer* player;
};

namespace {
AudioSettings audio_settings;
std::unique_ptr<ModulePlayer> player;
// The single handle every load returns; music_free_module only clears its player.
MusicModule loaded_module{nullptr};
MusicSyncCallback sync_callback = nullptr;
MusicInfo heard{0, 0};
int32_t answer_ticks = 2;  // see music_set_answer_ticks
bool audio_open = false;
std::string missing_module;  // the module file that could not be found, for the error's hint
std::string unread_module;   // ... or could not be read, and why
int unread_error = 0;        // errno then, or 0: more than a module may hold

// The whole file; a name that is not a readable regular file is an error.
int32_t read_module_file(const char* name, std::vector<uint8_t>* bytes) {
  missing_module.clear();
  unread_module.clear();
  std::FILE* f = open_data_file(name);
  if (!f) {
    // errno is taken before anything else can change it; ENOENT sets the missing-file name, any
    // other error the unreadable one.
    const int error = errno;
    (error == ENOENT ? missing_module : unread_module) = name;
    unread_error = error;
    return error == ENOENT ? kMusicFileNotFound : kMusicFileUnreadable;
  }
  // Cleared so that a read that fails without setting errno reports EIO, not a stale error.
  errno = 0;
  const FileRead read = read_rest_of_file(f, bytes, kMostModuleBytes);
  const int error = errno != 0 ? errno : EIO;
  std::fclose(f);
  if (read == FileRead::kRead) return kMusicOk;
  unread_module = name;
  // An oversized file leaves unread_error 0, which music_error_exit takes as the size refusal.
  unread_error = read == FileRead::kTooLarge ? 0 : error;
  return kMusicFileUnreadable;
}
}  // namespace

const char* music_error_text(int32_t code) {
  switch (code) {
    case kMusicOk: return "OK";
    case kMusicFileNotFound: return "File does not exist";
    case kMusicNotAModule: return "Not a FastTracker 2 module";
    case kMusicTruncatedModule: return "Module file is truncated";
    case kMusicAudioDeviceFailure: return "Unable to open audio output";
    case kMusicOutOfMemory: return "Not enough memory";
    case kMusicNotPlaying: return "No module is playing";
    case kMusicFileUnreadable: return "Unable to read file";
    default: return "Undefined error";
  }
}

void music_error_exit(int32_t code) {
  // The kit is closed before the message, so ticks and sound stop before the program exits.
  music_close();
  char line[160];
  std::snprintf(line, sizeof line, "MIDAS Error: %s\n", music_error_text(code));
  console_print_error(line);
  if (code == kMusicFileNotFound && !missing_module.empty()) explain_missing_data_file(missing_module.c_str());
  if (code == kMusicFileUnreadable && !unread_module.empty()) {
    if (unread_error == 0) refuse_oversized_data_file(unread_module.c_str(), "a module", kMostModuleBytes);
    else explain_unreadable_data_file(unread_module.c_str(), unread_error);
  }
  exit_program(255);
}

namespace {

std::vector<std::string> device_names;

void list_device_names() {
  device_names.clear();
  backend().list_audio_devices([](int32_t, const char* name) { device_names.emplace_back(name); });
}

}  // namespace

// The defaults, or -mjusica's answers where they are kept in the settings.
void music_startup() {
  audio_settings = AudioSettings{};
  refresh_sync_ok = 1;
  refresh_period = kVgaTickRate.period();
  const PlatformSettings& kept = platform_settings();
  if (kept.sound_rate > 0) audio_settings.rate = kept.sound_rate;
  if (kept.sound_stereo >= 0) audio_settings.stereo = kept.sound_stereo == 1;
  // -2 is the silent device; a silent or empty name needs no device list.
  if (kept.sound_card == "silent") audio_settings.device = -2;
  if (kept.sound_card.empty() || kept.sound_card == "silent") return;
  list_device_names();
  const auto named = std::find(device_names.begin(), device_names.end(), kept.sound_card);
  if (named != device_names.end()) {
    audio_settings.device = static_cast<int32_t>(named - device_names.begin());
  } else if (!device_names.empty()) {
    const std::string line = "mode13: no sound card named \"" + kept.sound_card + "\" here; the system's own plays\n";
    console_print_error(line.c_str());
  }
}

namespace {

bool take_defaults = false;  // Esc in a menu: this one and the rest keep their defaults

// Asks until the answer is one of 1..count; the end of input keeps the default.
int32_t ask_choice(const char* title, const char* const* items, int32_t count, int32_t fallback) {
  // Set by Esc in an earlier menu of the same setup: this menu returns its default without asking.
  if (take_defaults) return fallback;
  for (;;) {
    console_printf("\n%s\n", title);
    for (int32_t i = 0; i < count; ++i) console_printf("  %d: %s\n", i + 1, items[i]);
    console_printf("Choice [%d]: ", fallback + 1);
    char line[64];
    const LineInput input = read_line(line, sizeof line);
    if (input != kLineRead) {
      console_print("\n");
      take_defaults = input == kLineEscaped;
      return fallback;
    }
    if (line[0] == '\0') return fallback;
    char* end = nullptr;
    const long choice = std::strtol(line, &end, 10);
    // strtol must consume the whole line: "2" gives index 1, while "2x" or "0" is refused and
    // asked again.
    if (*end == '\0' && choice >= 1 && choice <= count) return static_cast<int32_t>(choice - 1);
    console_print("Invalid choice.\n");
  }
}

}  // namespace

// Each menu offers what is set now (the defaults, or the answers kept) as its default.
void music_sound_setup() {
  // Cleared so that an Esc from an earlier setup does not skip these menus.
  take_defaults = false;
  list_device_names();
  std::vector<const char*> devices;
  for (const std::string& n : device_names) devices.push_back(n.c_str());
  devices.push_back("Silent output (no sound)");
  const int32_t silent = static_cast<int32_t>(device_names.size());
  // The menu's last entry is silent output: device -2 shows as that entry, and other numbers are
  // clamped into 0..silent.
  const int32_t device = ask_choice("Select Sound Card", devices.data(), silent + 1,
                                    audio_settings.device == -2 ? silent : std::clamp(audio_settings.device, 0, silent));
  audio_settings.device = device < silent ? device : -2;

  static const char* const rates[] = {"11025 Hz", "22050 Hz", "32000 Hz", "44100 Hz", "48000 Hz"};
  static const int32_t rate_values[] = {11025, 22050, 32000, 44100, 48000};
  const int32_t rate_now = static_cast<int32_t>(std::find(rate_values, rate_values + 5, audio_settings.rate) - rate_values);
  // A rate not in the list offers 44100 Hz, index 3, as its default.
  audio_settings.rate = rate_values[ask_choice("Select Mixing Rate", rates, 5, rate_now < 5 ? rate_now : 3)];

  static const char* const modes[] = {"Mono", "Stereo"};
  audio_settings.stereo = ask_choice("Select Output Mode", modes, 2, audio_settings.stereo ? 1 : 0) == 1;
}

int32_t music_measure_refresh() {
  double period = 0;
  refresh_sync_ok = backend().measure_refresh(&period) ? 1 : 0;
  // A failed measurement falls back to kFallbackTickRate; the result is kMusicOk either way.
  refresh_period = refresh_sync_ok ? period : kFallbackTickRate.period();
  return kMusicOk;
}

static void close_music_on_exit() { music_close(); }

int32_t music_init() {
  close_on_exit(close_music_on_exit);
  player = std::make_unique<ModulePlayer>();
  // The player exists before the device opens, since the backend is given it as the producer; on
  // failure audio_open stays false.
  if (backend().open_audio(audio_settings, player.get()) != 0) return kMusicAudioDeviceFailure;
  audio_open = true;
  heard = {0, 0};
  return kMusicOk;
}

int32_t music_load_module(const char* file_name, MusicModule** module) {
  std::vector<uint8_t> bytes;
  // File errors come first, even when music_init has not run.
  if (const int32_t read = read_module_file(file_name, &bytes); read != kMusicOk) return read;
  if (!player) return kMusicNotPlaying;
  // Read again while it plays (--watch): the player stops until music_play_module.
  const bool playing = player->playing();
  // The producer may be rendering this player, so it is held while the module changes.
  if (playing) backend().hold_audio();
  player->stop();
  const int32_t result = player->load(std::move(bytes));
  if (playing) backend().release_audio();
  if (result != kMusicOk) return result;
  loaded_module.player = player.get();
  *module = &loaded_module;
  return kMusicOk;
}

int32_t music_start_timer(RefreshCallback callback) {
  close_on_exit(close_music_on_exit);
  // Uses refresh_period, so the measured period applies only when music_measure_refresh came
  // first.
  backend().start_ticks(refresh_period, callback);
  return kMusicOk;
}

int32_t music_play_module(MusicModule* module, int32_t first_position) {
  if (!module || !module->player) return kMusicNotPlaying;
  backend().hold_audio();
  const int32_t result = module->player->start(audio_settings.rate, audio_settings.stereo, first_position);
  backend().release_audio();
  if (result != kMusicOk) return result;
  heard = {first_position, 0};
  record_line("music from position %d frame_counter %d\n", first_position, frame_counter.load());
  backend().start_audio();
  return kMusicOk;
}

int32_t music_set_sync_callback(MusicSyncCallback callback) {
  sync_callback = callback;
  return kMusicOk;
}

void music_set_answer_ticks(int32_t ticks) { answer_ticks = ticks; }

void music_release_heard() {
  if (!player || !player->playing()) return;
  const int64_t heard_now = backend().heard_sample();
  if (heard_now < 0) return;
  // The argument counts half ticks: answer_ticks 2 gives 5, releasing rows two and a half ticks
  // before they are heard.
  player->release_heard(heard_now + backend().picture_delay_samples(2 * answer_ticks + 1), [](const RowStart& r) {
    // Rows arrive oldest first, so heard ends at the latest released row; each of its sync values
    // is recorded and handed to the callback in order.
    heard = {r.position, r.row};
    for (int32_t i = 0; i < r.sync_count; ++i) {
      record_line("sync %d position %d row %d frame_counter %d sample %lld\n", r.sync_values[i], r.position, r.row,
                  frame_counter.load(), static_cast<long long>(r.first_sample));
      if (sync_callback) sync_callback(r.sync_values[i], r.position, r.row);
    }
  });
}

int32_t music_get_info(MusicInfo* info) {
  // Releasing first brings the answer up to what has been heard now.
  music_release_heard();
  *info = heard;
  return kMusicOk;
}

int32_t music_order_count() { return player ? player->order_count() : 0; }

// A freed module has no player, so its map is not offered; the first call scans the song on the
// caller's thread.
const SongMap* music_song_map() { return player && loaded_module.player ? &player->song_map() : nullptr; }

int32_t music_stop_module() {
  backend().close_audio();
  // Cleared so that music_close does not close the audio a second time.
  audio_open = false;
  if (player) player->stop();
  return kMusicOk;
}

int32_t music_free_module(MusicModule* module) {
  // Only the handle is detached; the player keeps its loaded module.
  if (module) module->player = nullptr;
  return kMusicOk;
}

int32_t music_close() {
  backend().stop_ticks();
  if (audio_open) backend().close_audio();
  audio_open = false;
  player.reset();
  sync_callback = nullptr;
  return kMusicOk;
}
