/*
 * Drives the show from launch to exit: options and settings, the music kit and its refresh timer,
 * the assets, the kept show start, the keyboard handler, then the effect table, played again while
 * the loop setting is on. A viewer jump goes through start_show_at, which restores the kept start,
 * reads again any files --watch checked, and restarts the module at the target effect's first
 * position. Every music kit call goes through check_music, which leaves through music_error_exit
 * on any result but kMusicOk. Esc, seen in the keyboard handler, is a second way out that shuts
 * the music down on its own.
 */
#include "show/program_entry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "control/assets.h"
#include "control/frame_clock.h"
#include "machine/console.h"
#include "machine/console_input.h"
#include "machine/display.h"
#include "machine/config_file.h"
#include "machine/keyboard.h"
#include "machine/long_options.h"
#include "machine/pauses.h"
#include "machine/program_exit.h"
#include "machine/settings.h"
#include "music/music_kit.h"
#include "output/show_record.h"
#include "show/data_watch.h"
#include "show/effect_sequence.h"
#include "show/inspector_source.h"
#include "show/show_start.h"
#include "show/usage.h"
#include "viewer/viewer.h"

// Also the name read_again_checked_files looks for to pick the module out of the checked files.
static const char* const kModuleFile = "raw5.xm";
// Both flags are set only by read_command_line, from a single word after the options.
static int32_t manual_sound_setup = 0;
static int32_t show_help = 0;
static MusicModule* song_module = nullptr;
static int32_t music_error = 0;
static KeyboardHandler saved_keyboard_vector = nullptr;
static uint8_t last_scancode = 0;

static void check_music(int32_t result) {
  music_error = result;
  if (music_error != kMusicOk) music_error_exit(music_error);
}

// Nothing is open yet: --help and --version leave without the machine's shut-down.
[[noreturn]] static void leave_before_the_show(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
  std::exit(0);
}

// The long options and the settings first (a bad one refused before anything opens),
// then the show's own: the hint without arguments, -? and -mjusica alone.
static void read_command_line(int argc, char** argv, bool with_config_file) {
  const LongOptions options = read_long_options(argc, argv);
  // Help and version are tested before options.error, so --help still prints when another option
  // is bad.
  if (options.help) leave_before_the_show(usage_text());
  if (options.version) leave_before_the_show(version_line());
  if (!options.error.empty()) refuse_setting(options.error);
  // The config file's settings are set first and the command line's after, and none take effect
  // until reload_platform_settings.
  if (with_config_file) set_config_file_settings(read_config_file(config_file_path()));
  set_command_line_settings(options.settings);
  reload_platform_settings();
  reset_viewer();
  // The key script's error can only be known once reset_viewer has run on the reloaded settings.
  if (!viewer_key_script_error().empty()) refuse_setting(viewer_key_script_error());
  if (argc == 1) {
    console_print("-? for help...\n");
    sleep_one_second();
  } else if (options.words.size() == 1) {
    const char* word = options.words[0].c_str();
    // strncmp compares only the prefix's length, so any word that begins with "-mjusica" or "-?"
    // counts: "-?x" also shows help.
    if (std::strncmp(word, "-mjusica", 8) == 0) manual_sound_setup = 1;
    if (std::strncmp(word, "-?", 2) == 0) show_help = 1;
  }
}

[[noreturn]] static void print_help() {
  console_print("\n\n");
  console_print(" Options available in da zumpa:\n");
  console_print("       -? = this help\n");
  console_print(" -mjusica = let's you select soundcard manually\n");
  exit_program(0);
}

static void init_music(int32_t manual_setup) {
  music_startup();
  if (manual_setup) music_sound_setup();
  // The refresh rate is measured in graphics mode; text mode returns so the warning can be
  // printed.
  set_mode(kModeGraphics);
  check_music(music_measure_refresh());
  set_mode(kModeText);
  if (!refresh_sync_ok) {
    console_print(
        "Warning! Unable to synchronize to display refresh!\n"
        "This can lead to problems in music output and flickering.\n"
        "This usually happens only when running under Windows 95 - please consider\n"
        "running DOS programs in DOS instead.\n"
        "Press Esc to quit or any other key to continue\n");
    // 27 is the Esc character; any other key goes on.
    if (wait_key() == 27) exit_program(0);
  }
  check_music(music_init());
  console_print("loading da modulah...\n");
  check_music(music_load_module(kModuleFile, &song_module));
  set_mode(kModeGraphics);
  // From here the timer calls on_retrace_tick; the module is loaded, but plays only once run_show
  // starts it.
  check_music(music_start_timer(on_retrace_tick));
}

static void shutdown_music() {
  // Shuts the kit down in reverse order of init_music: stop, free, close.
  check_music(music_stop_module());
  check_music(music_free_module(song_module));
  check_music(music_close());
}

// With MODE13_FRAME_STATS: how the show kept pace, on standard error.
static void print_frame_stats() {
  if (!platform_settings().frame_stats) return;
  std::fprintf(stderr, "mode13: %lld pictures shown in %d ticks; %d frames drawn, %d of them after more than one tick\n",
               static_cast<long long>(pages_shown), frame_counter.load(), frames_drawn, frames_after_several_ticks);
}

static void on_keyboard_interrupt(uint8_t scancode) {
  last_scancode = scancode;
  // Scancode 1 is Esc; every other key is only stored in last_scancode.
  if (last_scancode != 1) return;
  // The old handler is put back before anything else so the rest of the shutdown and exit run with
  // the system's keyboard handling.
  restore_keyboard_handler(saved_keyboard_vector);
  set_mode(kModeText);
  shutdown_music();
  console_print("no harmittaa paljon...");
  print_frame_stats();
  exit_program(0);
}

// With --watch, the files that passed their check: read again into what a launch finds.
static void read_again_checked_files() {
  std::vector<std::string> names = take_checked_files();
  if (names.empty()) return;
  for (const std::string& name : names)
    record_line("read again %s frame_counter %d\n", name.c_str(), frame_counter.load());
  // The module goes back through the music kit and is removed from the list, so reload_data_files
  // gets only the other files.
  if (const auto module = std::find(names.begin(), names.end(), kModuleFile); module != names.end()) {
    check_music(music_load_module(kModuleFile, &song_module));
    names.erase(module);
  }
  reload_data_files(names);
  // Kept again after the reload, so the next jump restores the new data rather than the old.
  keep_show_start();
}

// A jump to effect `effect`: everything as a launch at that effect finds it, the music
// from the effect's first position.
static void start_show_at(int32_t effect) {
  // Restore comes first so that files read again afterwards overwrite the restored bytes and not
  // the other way round.
  return_to_show_start();
  read_again_checked_files();
  show_next_page_at_once();
  // The module restarts at the effect's first position, and the poll that follows lets the first
  // frame see that position.
  check_music(music_play_module(song_module, first_position_of_effect(effect)));
  poll_music_state();
}

static const char* const kClosingLine = "hutasten tehty, mutta parhaita ollaan suatana!\n";

int32_t run_show(int argc, char** argv, bool with_config_file) {
  read_command_line(argc, argv, with_config_file);
  if (show_help) print_help();
  init_music(manual_sound_setup);
  load_assets();
  keep_show_start();
  // The web build's start_data_watch always returns false, so there between_frames stays null.
  between_frames = start_data_watch() ? look_at_data_files : nullptr;
  set_inspector_source(show_inspector_view);
  saved_keyboard_vector = install_keyboard_handler(on_keyboard_interrupt);
  const int32_t first_effect = start_effect_from_environment();
  // The song starts where a full run would be when the first effect begins: position 0 for effect
  // 1, 30 for effect 14.
  check_music(music_play_module(song_module, first_position_of_effect(first_effect)));
  check_music(music_set_sync_callback(on_music_sync));
  run_effect_sequence(first_effect, start_show_at);
  // Each round shows the closing line for 5, goes back to graphics and starts from effect 1
  // through start_show_at, so every round begins from the kept start.
  while (platform_settings().loop) {  // after the closing line the show starts again, until Esc
    set_mode(kModeText);
    console_print(kClosingLine);
    hold_text_screen(5);
    set_mode(kModeGraphics);
    start_show_at(1);
    run_effect_sequence(1, start_show_at);
  }
  // The keyboard handler is put back before the music closes, so Esc can no longer start the
  // handler's own shutdown on a closed kit.
  restore_keyboard_handler(saved_keyboard_vector);
  shutdown_music();
  set_mode(kModeText);
  console_print(kClosingLine);
  print_frame_stats();
  hold_text_screen(5);
  return 0;
}
