// The command line, the config file and the environment: --help and --version, the long
// options, which source wins, and every bad value refused before anything opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>

#include "machine/long_options.h"
#include "machine/setting_table.h"
#include "machine/settings.h"
#include "tests/test_support.h"
#include "viewer/viewer.h"

namespace {

// The shows these tests start never read the config file of whoever runs them.
const bool no_user_config = ::setenv("XDG_CONFIG_HOME", MODE13_TEST_TMP "/no_user_config", 1) == 0;

const std::string kLoading =
    "loading da modulah...\ninitializing da demo\n  unpacking&loading data&graphics..\n"
    "  3d allocation&loading..\n  calculating da oldskool..\n";
const std::string kEsc = "no harmittaa paljon...";
const std::string kClosing = "hutasten tehty, mutta parhaita ollaan suatana!\n";
const std::string kShowOptions =
    "\n\n Options available in da zumpa:\n       -? = this help\n -mjusica = let's you select soundcard manually\n";

// Makes a fresh data folder holding one generated XM module, so that runs which need a song to
// play (and a record to read afterwards) have something short to play.
std::string dir_with_short_song(const std::string& name) {
  const std::string dir = fresh_data_dir(name);
  write_bytes(dir + "/raw5.xm", write_xm(tone_module(40, 4, 2, 2, 125)));
  return dir;
}

// A folder of its own with `config` as its config file (none when empty), and the
// environment line that points the show at it.
std::string config_home(const std::string& dir, const std::string& config) {
  // An empty `config` writes no file at all, not an empty file, so callers can test the case where
  // the config folder exists but holds no mode13.conf.
  const std::string home = dir + "/config";
  std::filesystem::create_directories(home + "/mode13");
  if (!config.empty()) write_bytes(home + "/mode13/mode13.conf", std::vector<uint8_t>(config.begin(), config.end()));
  return home;
}

// `env` is taken by value, so the caller's list is left as it was and the extra lines are appended
// after it.
std::vector<std::string> with(std::vector<std::string> env, const std::vector<std::string>& more) {
  env.insert(env.end(), more.begin(), more.end());
  return env;
}

// The effect the record's first "effect" line names, or 0.
int first_effect_in(const std::string& record) {
  // A match at position 0 means the record starts with an effect line; otherwise only "effect "
  // right after a newline counts, so the word inside another line is not picked up. For "tick
  // 0\neffect 14\n", `at` is 6.
  const size_t at = record.rfind("effect ", 0) == 0 ? 0 : record.find("\neffect ");
  int effect = 0;
  // When `at` is past 0 it points at the newline, so one is added to start sscanf on "effect". If
  // nothing is found, or sscanf cannot read a number, `effect` stays 0.
  if (at != std::string::npos) std::sscanf(record.c_str() + at + (at ? 1 : 0), "effect %d", &effect);
  return effect;
}

// The settings as the command line `args` leaves them, read in this process.
PlatformSettings settings_from(const std::vector<std::string>& args, LongOptions* options) {
  // argv[0] holds a program name as a real command line would. The pointers point into `args`,
  // which outlives the call, and the const_cast only meets the char* type read_long_options takes.
  std::vector<char*> argv = {const_cast<char*>("mode13")};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  *options = read_long_options(static_cast<int>(argv.size()), argv.data());
  // The settings are process-wide: the command line settings are stored first and then reloaded,
  // so platform_settings() reflects them together with the environment.
  set_command_line_settings(options->settings);
  reload_platform_settings();
  const PlatformSettings settings = platform_settings();
  // reset_viewer comes after the reload, so the viewer starts again from the settings just read;
  // VolumeAndMuteReachTheViewer relies on this order.
  reset_viewer();
  return settings;
}

TEST(CommandLine, EachLongOptionSetsItsSetting) {
  const struct {
    std::vector<std::string> args;
    std::function<bool(const PlatformSettings&)> holds;
  } cases[] = {
      {{"--fullscreen"}, [](const PlatformSettings& s) { return s.fullscreen; }},
      {{"--fullscreen", "--fullscreen=0"}, [](const PlatformSettings& s) { return !s.fullscreen; }},
      {{"--window", "1280x960"}, [](const PlatformSettings& s) { return s.window_width == 1280 && s.window_height == 960; }},
      {{"--window=320x200"}, [](const PlatformSettings& s) { return s.window_width == 320 && s.window_height == 200; }},
      {{"--window-scale", "2"}, [](const PlatformSettings& s) { return s.window_scale == 2; }},
      {{"--data", "/some/where"}, [](const PlatformSettings& s) { return s.data_dir == "/some/where"; }},
      {{"--start-effect", "7"}, [](const PlatformSettings& s) { return s.start_effect == 7; }},
      {{"--start-effect=16"}, [](const PlatformSettings& s) { return s.start_effect == 16; }},
      {{"--inspector"}, [](const PlatformSettings& s) { return s.inspector; }},
      {{"--loop"}, [](const PlatformSettings& s) { return s.loop; }},
      {{"--volume", "40"}, [](const PlatformSettings& s) { return s.volume_percent == 40 && !s.muted; }},
      {{"--volume=0", "--mute"}, [](const PlatformSettings& s) { return s.volume_percent == 0 && s.muted; }},
      {{"--vsync", "0"}, [](const PlatformSettings& s) { return !s.vsync; }},
      {{"--backend", "live"}, [](const PlatformSettings& s) { return !s.offline; }},  // over MODE13_BACKEND=offline
      {{"--ticks-per-frame", "3"}, [](const PlatformSettings& s) { return s.ticks_per_frame == 3; }},
      {{"--esc-at-tick", "0"}, [](const PlatformSettings& s) { return s.esc_at_tick == 0; }},
      {{"--audio-latency-ms", "12.5"}, [](const PlatformSettings& s) { return s.audio_latency == 0.0125; }},
      {{"--refresh-fails=0"}, [](const PlatformSettings& s) { return s.refresh_passes && !s.refresh_fails; }},
      {{"--refresh-fails", "1"}, [](const PlatformSettings& s) { return s.refresh_fails && !s.refresh_passes; }},
      {{"--keys", "600:Tab"}, [](const PlatformSettings& s) { return s.key_script == "600:Tab"; }},
      {{"--record", "r.txt", "--frames-dir=f", "--frames-every", "5", "--audio-wav", "a.wav"},
       [](const PlatformSettings& s) {
         return s.record_file == "r.txt" && s.frames_dir == "f" && s.frames_every == 5 && s.audio_file == "a.wav";
       }},
      {{"--screenshot", "s.png", "--screenshot-at-tick", "9"},
       [](const PlatformSettings& s) { return s.screenshot_file == "s.png" && s.screenshot_at_tick == 9; }},
      {{"--frame-stats"}, [](const PlatformSettings& s) { return s.frame_stats; }},
  };
  // Every case must parse without an error and leave no plain words behind, since each argument
  // here is a long option or its value.
  for (const auto& c : cases) {
    LongOptions options;
    const PlatformSettings settings = settings_from(c.args, &options);
    EXPECT_EQ(options.error, "") << c.args[0];
    EXPECT_TRUE(options.words.empty()) << c.args[0];
    EXPECT_TRUE(c.holds(settings)) << c.args[0];
  }
  // An empty command line clears the stored settings, so the last case does not carry over into
  // later tests in this process.
  LongOptions none;
  settings_from({}, &none);
}

TEST(CommandLine, VolumeAndMuteReachTheViewer) {
  LongOptions options;
  settings_from({"--volume", "30", "--mute"}, &options);
  EXPECT_EQ(viewer_state().volume_percent, 30);
  EXPECT_TRUE(viewer_state().muted);
  // With nothing given again, the viewer falls back to its defaults: volume 100, not muted.
  settings_from({}, &options);
  EXPECT_EQ(viewer_state().volume_percent, 100);
  EXPECT_FALSE(viewer_state().muted);
}

TEST(CommandLine, OtherWordsAreKeptForTheShowsOwnOptions) {
  LongOptions options;
  // "--volume 5" takes two words but yields one setting, so the two long options give two
  // settings. The other words are kept in their order for the show's own option handling.
  settings_from({"a", "--mute", "-mjusica", "--volume", "5", "-?"}, &options);
  EXPECT_EQ(options.words, (std::vector<std::string>{"a", "-mjusica", "-?"}));
  EXPECT_EQ(options.settings.size(), 2u);
  settings_from({}, &options);
}

TEST(CommandLine, HelpListsEveryOptionSettingAndKeyAndStartsNothing) {
  const std::string dir = fresh_test_dir("cli_help");
  const std::vector<std::string> env = {"MODE13_BACKEND=offline", "MODE13_RECORD=record.txt",
                                        "XDG_CONFIG_HOME=" + config_home(dir, "")};
  // Asked for help, a bad value elsewhere does not stand in the way.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"-h"}, {"a", "--window", "x", "-h"}}) {
    // MODE13_START_EFFECT=abc is bad and would otherwise be refused; the third argument list adds
    // a bad --window value before -h. Help must still exit 0 with nothing on stderr.
    const RunResult r = run_show_binary(dir, args, with(env, {"MODE13_START_EFFECT=abc"}));
    EXPECT_EQ(r.status, 0) << args[0];
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("usage: mode13 ", 0), 0u) << r.out;
    for (int i = 0; i < setting_table_size; ++i) {
      const SettingTableRow& row = setting_table[i];
      // Each table row must be listed as "  --name". For a switch it is followed by two spaces and
      // "(", and for any other row by one space before its value.
      EXPECT_NE(r.out.find(std::string("  --") + row.name + (is_switch(row) ? "  (" : " ")), std::string::npos) << row.name;
      EXPECT_NE(r.out.find(std::string("(") + row.variable + "="), std::string::npos) << row.variable;
      EXPECT_NE(r.out.find(row.meaning), std::string::npos) << row.name;
    }
    // Help also names the show's own -mjusica, --version, the keys and the config file path worked
    // out from XDG_CONFIG_HOME.
    for (const std::string& text : {std::string("-mjusica"), std::string("--version"), std::string("Photosensitivity"),
                                    std::string("flashes"), std::string("PageDown"), std::string("Shift+1"),
                                    std::string("Alt+Enter"), dir + "/config/mode13/mode13.conf"})
      EXPECT_NE(r.out.find(text), std::string::npos) << text;
    // Help starts nothing: no loading text, and no record file even though MODE13_RECORD is set.
    EXPECT_EQ(r.out.find("loading"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir + "/record.txt"));
  }
}

TEST(CommandLine, VersionIsTheBuildsVersion) {
  // The build's version must be three dot-separated numbers, and --version prints exactly the
  // program name and that version.
  EXPECT_TRUE(std::regex_match(MODE13_VERSION, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")));
  const std::string dir = fresh_test_dir("cli_version");
  const RunResult r = run_show_binary(dir, {"--version"}, {"MODE13_BACKEND=offline", "MODE13_RECORD=record.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string("mode13 ") + MODE13_VERSION + "\n");
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(std::filesystem::exists(dir + "/record.txt"));
}

// A refused value exits with status 2 and prints nothing on stdout. It writes one stderr line
// starting "mode13: " that names the setting as given and what it accepts, and it never creates
// record.txt.
TEST(CommandLine, EveryBadValueIsRefusedInOneLineBeforeAnythingOpens) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string config;
    std::string names;    // the setting, as it was given
    std::string accepts;  // what it would take
  } cases[] = {
      {{}, {"MODE13_START_EFFECT=17"}, "", "MODE13_START_EFFECT=17", "from 1 to 16"},
      {{}, {"MODE13_START_EFFECT=abc"}, "", "MODE13_START_EFFECT=abc", "from 1 to 16"},
      {{}, {"MODE13_START_EFFECT=0"}, "", "MODE13_START_EFFECT=0", "from 1 to 16"},
      {{}, {"MODE13_WINDOW_SIZE=foo"}, "", "MODE13_WINDOW_SIZE=foo", "WxH"},
      {{}, {"MODE13_WINDOW_SIZE=100x100"}, "", "MODE13_WINDOW_SIZE=100x100", "at least 320x200"},
      {{}, {"MODE13_WINDOW_SIZE=640x480x"}, "", "MODE13_WINDOW_SIZE=640x480x", "WxH"},
      {{}, {"MODE13_WINDOW_SCALE=0"}, "", "MODE13_WINDOW_SCALE=0", "from 1 to 16"},
      {{}, {"MODE13_BACKEND=sdl"}, "", "MODE13_BACKEND=sdl", "live or offline"},
      {{}, {"MODE13_TICKS_PER_FRAME=-1"}, "", "MODE13_TICKS_PER_FRAME=-1", "from 1 to 1000"},
      {{}, {"MODE13_ESC_AT_TICK=soon"}, "", "MODE13_ESC_AT_TICK=soon", "a whole number from 0"},
      {{}, {"MODE13_FRAMES_EVERY=0"}, "", "MODE13_FRAMES_EVERY=0", "a whole number from 1"},
      {{}, {"MODE13_AUDIO_LATENCY_MS=-5"}, "", "MODE13_AUDIO_LATENCY_MS=-5", "from 0 to 1000"},
      {{}, {"MODE13_AUDIO_LATENCY_MS=5ms"}, "", "MODE13_AUDIO_LATENCY_MS=5ms", "from 0 to 1000"},
      {{}, {"MODE13_VSYNC=yes"}, "", "MODE13_VSYNC=yes", "0 or 1"},
      {{}, {"MODE13_FULLSCREEN=2"}, "", "MODE13_FULLSCREEN=2", "0 or 1"},
      {{}, {"MODE13_INSPECTOR=true"}, "", "MODE13_INSPECTOR=true", "0 or 1"},
      {{}, {"MODE13_LOOP=on"}, "", "MODE13_LOOP=on", "0 or 1"},
      {{}, {"MODE13_SCREENSHOT_AT_TICK=1.5"}, "", "MODE13_SCREENSHOT_AT_TICK=1.5", "a whole number from 0"},
      {{}, {"MODE13_REFRESH_FAILS=2"}, "", "MODE13_REFRESH_FAILS=2", "0 or 1"},
      {{}, {"MODE13_FRAME_STATS=yes"}, "", "MODE13_FRAME_STATS=yes", "0 or 1"},
      {{}, {"MODE13_VOLUME=101"}, "", "MODE13_VOLUME=101", "from 0 to 100"},
      {{}, {"MODE13_MUTE=x"}, "", "MODE13_MUTE=x", "0 or 1"},
      {{}, {"MODE13_KEYS=600:F1"}, "", "MODE13_KEYS", "Shift+1..Shift+6"},
      {{"--start-effect", "17"}, {}, "", "--start-effect 17", "from 1 to 16"},
      {{"--window=foo"}, {}, "", "--window=foo", "WxH"},
      {{"--volume", "-3"}, {}, "", "--volume -3", "from 0 to 100"},
      {{"--mute=2"}, {}, "", "--mute=2", "0 or 1"},
      {{"--data="}, {}, "", "--data=", "a folder"},
      {{"--frob"}, {}, "", "--frob", "unknown option"},
      {{"--window"}, {}, "", "--window", "WxH"},
      {{}, {}, "volume = loud\n", "mode13.conf:1: volume = loud", "from 0 to 100"},
      {{}, {}, "# fine\n\nstart-effect = 0\n", "mode13.conf:3: start-effect = 0", "from 1 to 16"},
      {{}, {}, "frob = 1\n", "mode13.conf:1: unknown setting \"frob\"", "--help"},
      {{}, {}, "fullscreen\n", "mode13.conf:1: \"fullscreen\"", "NAME = VALUE"},
      {{}, {}, "MODE13_LOOP = 1\n", "unknown setting \"MODE13_LOOP\"", "--help"},
      // Refused even where a higher source gives the setting a good value.
      {{"--volume", "50"}, {}, "volume = 500\n", "volume = 500", "from 0 to 100"},
  };
  const std::string dir = fresh_test_dir("cli_bad_values");
  for (const auto& c : cases) {
    // config_home writes no file for an empty config, so the previous case's file would otherwise
    // still be read.
    std::filesystem::remove_all(dir + "/config");
    std::vector<std::string> args = c.args;
    // Plain words follow the options as the show's own arguments; the refusal must still come
    // first with them present.
    args.insert(args.end(), {"a", "b"});
    const RunResult r = run_show_binary(
        dir, args,
        with({"MODE13_BACKEND=offline", "MODE13_RECORD=record.txt", "XDG_CONFIG_HOME=" + config_home(dir, c.config)}, c.env));
    EXPECT_EQ(r.status, 2) << c.names;
    EXPECT_EQ(r.out, "") << c.names;
    EXPECT_EQ(r.err.rfind("mode13: ", 0), 0u) << r.err;
    // Exactly one line: the only newline is the last character.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.accepts), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir + "/record.txt")) << c.names;
  }
}

// Precedence for start-effect: the default is 1, the config file beats that, the environment beats
// the file, and the command line beats both. A repeated option keeps its last value, so 12 then 13
// gives 13.
TEST(CommandLine, CommandLineOverEnvironmentOverConfigFile) {
  const struct {
    std::string config;
    std::vector<std::string> env;
    std::vector<std::string> args;
    int first_effect;
  } cases[] = {
      {"", {}, {}, 1},
      {"# the show from effect 14\n\n  start-effect = 14  \n", {}, {}, 14},
      {"start-effect=14\n", {"MODE13_START_EFFECT=15"}, {}, 15},
      {"start-effect = 14\n", {"MODE13_START_EFFECT=15"}, {"--start-effect=16"}, 16},
      {"", {"MODE13_START_EFFECT=15"}, {"--start-effect", "13"}, 13},
      {"", {}, {"--start-effect", "12", "--start-effect", "13"}, 13},
  };
  // The config's comment line, blank line and spaces around "=" must all be accepted, giving
  // effect 14 in the second case.
  const std::string dir = dir_with_short_song("cli_precedence");
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir + "/config");
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"a", "b"});
    // MODE13_ESC_AT_TICK=20 ends each run early; the record's first effect line shows where the
    // show started.
    const RunResult r = run_show_binary(dir, args,
                                        with({"MODE13_BACKEND=offline", "MODE13_RECORD=record.txt",
                                              "MODE13_ESC_AT_TICK=20", "XDG_CONFIG_HOME=" + config_home(dir, c.config)},
                                             c.env));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(first_effect_in(read_text(dir + "/record.txt")), c.first_effect) << c.config;
  }
}

// XDG_CONFIG_HOME is set but empty, so the config file is looked for under HOME/.config instead.
TEST(CommandLine, ConfigFileUnderHomeWithoutXdgConfigHome) {
  const std::string dir = dir_with_short_song("cli_home_config");
  std::filesystem::create_directories(dir + "/home/.config/mode13");
  const std::string config = "start-effect = 15\nesc-at-tick = 20\n";
  write_bytes(dir + "/home/.config/mode13/mode13.conf", std::vector<uint8_t>(config.begin(), config.end()));
  const RunResult r = run_show_binary(
      dir, {"a", "b"}, {"MODE13_BACKEND=offline", "MODE13_RECORD=record.txt", "XDG_CONFIG_HOME=", "HOME=" + dir + "/home"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The Esc text at the end shows that esc-at-tick from this file was read as well as
  // start-effect.
  EXPECT_EQ(r.out, kLoading + kEsc);
  EXPECT_EQ(first_effect_in(read_text(dir + "/record.txt")), 15);
}

// Each case checks a long option's effect on the running show, through its output or its record.
TEST(CommandLine, OptionsReachTheShow) {
  const std::string data = dir_with_short_song("cli_options_data");
  const struct {
    std::vector<std::string> args;
    std::function<void(const RunResult&, const std::string& record)> check;
  } cases[] = {
      {{"--data", data, "--esc-at-tick", "20"},
       [](const RunResult& r, const std::string&) { EXPECT_EQ(r.out, kLoading + kEsc); }},
      {{"--data=" + data, "--start-effect", "16"},
       [](const RunResult& r, const std::string& record) {
         EXPECT_EQ(r.out, kLoading + kClosing);
         EXPECT_EQ(first_effect_in(record), 16);
       }},
      {{"--data", data, "--loop", "--esc-at-tick=1000"},
       [](const RunResult& r, const std::string&) {
         EXPECT_NE(r.out.find(kClosing), std::string::npos) << r.out;
         EXPECT_TRUE(r.out.ends_with(kEsc)) << "the show started again, until Esc";
       }},
      {{"--data", data, "--frame-stats", "--esc-at-tick", "30"},
       [](const RunResult& r, const std::string&) { EXPECT_EQ(r.err.rfind("mode13: 29 pictures shown in 30 ticks", 0), 0u) << r.err; }},
  };
  const std::string dir = fresh_test_dir("cli_options");
  for (const auto& c : cases) {
    const RunResult r = run_show_binary(
        dir, c.args, {"MODE13_BACKEND=offline", "MODE13_RECORD=record.txt", "XDG_CONFIG_HOME=" + config_home(dir, "")});
    EXPECT_EQ(r.status, 0) << r.err;
    c.check(r, read_text(dir + "/record.txt"));
  }
}

TEST(CommandLine, ShowsOwnOptionsAndHintAsBefore) {
  const std::string dir = dir_with_short_song("cli_own_options");
  const std::vector<std::string> env = {"MODE13_BACKEND=offline", "MODE13_ESC_AT_TICK=20",
                                        "XDG_CONFIG_HOME=" + config_home(dir, "inspector = 1\n")};
  // The show's own -? prints its options list and exits 0, also beside a long option.
  const RunResult help = run_show_binary(dir, {"-?"}, env);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, kShowOptions);
  const RunResult beside = run_show_binary(dir, {"--mute", "-?"}, env);
  EXPECT_EQ(beside.status, 0);
  EXPECT_EQ(beside.out, kShowOptions);
  // With no arguments at all the show prints its hint line before loading.
  const RunResult none = run_show_binary(dir, {}, env);
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "-? for help...\n" + kLoading + kEsc);
  // The fourth argument is the text given on standard input to the sound card menu. --audio-wav
  // still takes effect alongside -mjusica, so a.wav is written.
  const RunResult setup = run_show_binary(dir, {"--audio-wav", "a.wav", "-mjusica"}, env, "\x1b\n");
  EXPECT_EQ(setup.status, 0);
  EXPECT_EQ(setup.out.rfind("\nSelect Sound Card\n", 0), 0u) << setup.out;
  EXPECT_TRUE(std::filesystem::exists(dir + "/a.wav"));
  // A long option counts as an argument, so the hint is not printed.
  const RunResult option_only = run_show_binary(dir, {"--inspector"}, env);
  EXPECT_EQ(option_only.out, kLoading + kEsc) << "an option is an argument: no hint";
}

// -mjusica's answers kept in the config file: the show plays with them without asking,
// and the menus offer them as their defaults.
TEST(CommandLine, SoundAnswersKeptInTheConfigFile) {
  const std::string dir = dir_with_short_song("cli_sound_kept");
  const std::vector<std::string> env = {
      "MODE13_BACKEND=offline", "MODE13_AUDIO_WAV=a.wav",
      "XDG_CONFIG_HOME=" + config_home(dir, "sound-card = silent\nsound-rate = 22050\nsound-mode = mono\n")};
  // Reads the channel count from byte 22 and the low two bytes of the sample rate from bytes 24
  // and 25 (little-endian) of the 44-byte WAV header. 22050 is stored as 0x22, 0x56, and 0x22 |
  // 0x56 << 8 = 22050. A file shorter than the header gives (0, 0).
  const auto wav_format = [&] {
    const std::string wav = read_text(dir + "/a.wav");
    return wav.size() < 44 ? std::make_pair(0, 0)
                           : std::make_pair(static_cast<int>(static_cast<uint8_t>(wav[22])),
                                            static_cast<uint8_t>(wav[24]) | static_cast<uint8_t>(wav[25]) << 8);
  };
  // The kept answers mean no menu is shown: mono at 22050 Hz gives (1, 22050).
  const RunResult kept = run_show_binary(dir, {"a", "b"}, env);
  EXPECT_EQ(kept.status, 0) << kept.err;
  EXPECT_EQ(wav_format(), std::make_pair(1, 22050)) << "channels, rate";

  // Three Enter presses accept each menu's default. The rate menu offers 2, which is 22050's place
  // in the list of rates the refusal below names, so the file comes out as before.
  const RunResult asked = run_show_binary(dir, {"-mjusica"}, env, "\n\n\n");
  EXPECT_EQ(asked.status, 0) << asked.err;
  EXPECT_NE(asked.out.find("2: Stereo\nChoice [1]: "), std::string::npos) << asked.out;
  EXPECT_NE(asked.out.find("5: 48000 Hz\nChoice [2]: "), std::string::npos) << asked.out;
  EXPECT_EQ(wav_format(), std::make_pair(1, 22050));

  // 44000 is not one of the listed rates, so the command line value is refused with status 2.
  const RunResult refused = run_show_binary(dir, {"--sound-rate", "44000"}, env);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("11025, 22050, 32000, 44100 or 48000"), std::string::npos) << refused.err;
}

}  // namespace
