// The show in its window on a virtual X display, with SDL's dummy sound, driven through
// XTest as a viewer would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "tests/live/window_session.h"

namespace {

const std::string kWarning[] = {
    "Warning! Unable to synchronize to display refresh!",
    "This can lead to problems in music output and flickering.",
    "This usually happens only when running under Windows 95 - please consider",
    "running DOS programs in DOS instead.",
    "Press Esc to quit or any other key to continue",
};

std::string warning_text() {
  std::string text;
  for (const std::string& line : kWarning) text += line + "\n";
  return text;
}

std::string dir_with_song(const std::string& name) {
  const std::string dir = fresh_data_dir(name);
  write_bytes(dir + "/raw5.xm", write_xm(tone_module(40, 4, 2, 2, 125)));
  return dir;
}

TEST(LiveWindow, OpensShowsFramesAndEndsOnEsc) {
  const std::string dir = fresh_data_dir("live_window");
  write_bytes(dir + "/raw5.xm", write_xm(tone_module(40, 64, 2, 6, 125)));
  RunResult r = run_in_window(dir, {"a", "b"},
                              {"MODE13_ESC_AT_TICK=140", "MODE13_SCREENSHOT_AT_TICK=100", "MODE13_SCREENSHOT=window.png"},
                              "");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "") << "nothing from the libraries on a working run";
  EXPECT_EQ(r.out.substr(r.out.size() - 22), "no harmittaa paljon...");
  EXPECT_EQ(r.out.rfind("loading da modulah...\ninitializing da demo\n", 0), 0u);
  Picture shot;
  ASSERT_TRUE(read_png(dir + "/window.png", &shot)) << "no screenshot of the window";
  EXPECT_EQ(shot.width * 3, shot.height * 4);  // the picture at 4:3, without bars

  // A screenshot that cannot be written: said once, the show goes on, the run fails.
  const RunResult unwritten = run_in_window(
      dir, {"a", "b"},
      {"MODE13_ESC_AT_TICK=140", "MODE13_SCREENSHOT_AT_TICK=100", "MODE13_SCREENSHOT=missing/window.png"}, "");
  EXPECT_EQ(unwritten.status, 1);
  EXPECT_EQ(unwritten.err, "mode13: cannot write the screenshot missing/window.png: No such file or directory\n");
  EXPECT_EQ(unwritten.out, r.out);
}

// Effects 4 and 13 copy their pages without waiting for the retrace: the window still
// shows at most one picture a tick, as many as the offline show does.
TEST(LiveWindow, CopiesWithoutRetraceKeepTheOfflinePace) {
  for (const int32_t effect : {4, 13}) {
    const std::string dir = fresh_show_dir("pace_" + std::to_string(effect));
    const std::vector<std::string> env = {"MODE13_START_EFFECT=" + std::to_string(effect), "MODE13_ESC_AT_TICK=420",
                                          "MODE13_WINDOW_SCALE=1", "MODE13_VSYNC=0", "MODE13_RECORD=record.txt"};
    RunResult live = run_in_window(dir, {"a", "b"}, env, "");
    ASSERT_EQ(live.status, 0) << live.err;
    const std::vector<RecordedFrame> shown = frames_of_effect(read_text(dir + "/record.txt"), effect);
    ASSERT_GT(shown.size(), 100u);
    for (size_t f = 1; f < shown.size(); ++f)
      ASSERT_GT(shown[f].tick, shown[f - 1].tick) << "two pictures in one tick, frame " << f;
    const int64_t span = shown.back().tick - shown.front().tick + 1;

    std::vector<std::string> offline_env = env;
    offline_env.push_back("MODE13_BACKEND=offline");
    ASSERT_EQ(run_show_binary(dir, {"a", "b"}, offline_env).status, 0);
    const std::vector<RecordedFrame> offline = frames_of_effect(read_text(dir + "/record.txt"), effect);
    int64_t offline_count = 0;
    for (const RecordedFrame& f : offline) offline_count += f.tick - offline.front().tick < span;
#ifndef __SANITIZE_ADDRESS__  // an instrumented build draws too slowly to keep up with every tick
    // Never more pictures than the offline pace; a tick the machine oversleeps (a shared,
    // busy core) costs the window its picture, so fewer may be shown.
    EXPECT_LE(shown.size(), static_cast<size_t>(offline_count)) << "effect " << effect << " over " << span << " ticks";
    EXPECT_GE(static_cast<double>(shown.size()), 0.75 * offline_count)
        << "effect " << effect << " over " << span << " ticks";
#endif
  }
}

TEST(LiveWindow, WarningOnTheTextScreenAndKeysInTheWindow) {
  const std::string dir = dir_with_song("warning_keys");
  // Esc at tick 400 by the display's clock while the warning waits (about 5.7 s), by the
  // show's after it goes on.
  const std::vector<std::string> env = {"MODE13_REFRESH_FAILS=1", "MODE13_ESC_AT_TICK=400"};
  RunResult go_on = run_in_window(dir, {"a", "b"}, env, "await stdout.txt Press Esc; sleep 0.5; key F12; key F12; key space");
  EXPECT_EQ(go_on.status, 0) << go_on.err;
  EXPECT_EQ(go_on.out.rfind(warning_text() + "loading da modulah...\n", 0), 0u) << go_on.out;
  const std::vector<std::string> shots = screenshots_in(dir);
  ASSERT_EQ(shots.size(), 2u) << "two presses, two files";
  Picture screen;
  ASSERT_TRUE(read_png(dir + "/" + shots[0], &screen));
  for (int32_t row = 0; row < 5; ++row) EXPECT_EQ(text_row(screen, row), kWarning[row]);
  EXPECT_EQ(text_row(screen, 5), "");

  // Ways out of the warning: Esc, a close of the window, and Esc at tick 30 with no key
  // at all; the close also while a terminal that never answers is the program's input.
  struct WayOut {
    std::vector<std::string> env;
    std::string actions, launcher_before;
  };
  const WayOut ways[] = {
      {env, "await stdout.txt Press Esc; key Escape", ""},
      {env, "await stdout.txt Press Esc; close", ""},
      {env, "await stdout.txt Press Esc; close", "bash -c 'exec \"$@\" < <(sleep 60)' silent-terminal"},
      {{"MODE13_REFRESH_FAILS=1", "MODE13_ESC_AT_TICK=30"}, "", "bash -c 'exec \"$@\" < <(sleep 60)' silent-terminal"},
  };
  for (const WayOut& way : ways) {
    const std::string launcher = way.launcher_before + " " + MODE13_DRIVE_WINDOW + " '" + way.actions + "'";
    const RunResult quit = run_show_binary(dir, {"a", "b"}, live_env(way.env), "", launcher);
    EXPECT_EQ(quit.status, 0) << way.actions << " " << way.launcher_before << quit.err;
    EXPECT_EQ(quit.out, warning_text()) << way.actions << " " << way.launcher_before;
  }
}

TEST(LiveWindow, ClosingLineStaysOnTheTextScreen) {
  const std::string dir = dir_with_song("closing_line");
  RunResult r = run_in_window(dir, {"a", "b"}, {}, "await stdout.txt hutasten; sleep 0.5; key F12; key space");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(r.out.size() - 47), "hutasten tehty, mutta parhaita ollaan suatana!\n");
  const std::vector<std::string> shots = screenshots_in(dir);
  ASSERT_EQ(shots.size(), 1u);
  Picture screen;
  ASSERT_TRUE(read_png(dir + "/" + shots[0], &screen));
  EXPECT_EQ(text_row(screen, 0), "hutasten tehty, mutta parhaita ollaan suatana!");
}

TEST(LiveWindow, NoDisplayIsOneClearLine) {
  const std::string dir = dir_with_song("no_display");
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {[] {  // env's own options come before its settings
         std::vector<std::string> env = {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"};
         for (const std::string& e : live_env({})) env.push_back(e);
         return env;
       }(),
       ""},
      {live_env({"SDL_VIDEODRIVER=nosuch"}), "xvfb-run -a"},
  };
  for (const auto& [env, launcher] : cases) {
    RunResult r = run_show_binary(dir, {"a", "b"}, env, "", launcher);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err.rfind("mode13: cannot open a window (", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("mode13-capture"), std::string::npos);
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  }
}

TEST(LiveWindow, NoSoundDevicePlaysSilentlyInTime) {
  const std::string dir = fresh_show_dir("no_sound");
  const std::vector<std::string> env = {"MODE13_START_EFFECT=2", "MODE13_ESC_AT_TICK=600", "MODE13_RECORD=record.txt"};
  std::vector<std::string> no_driver = env;
  no_driver.push_back("SDL_AUDIODRIVER=nosuch");
  RunResult live = run_in_window(dir, {"a", "b"}, no_driver, "");
  EXPECT_EQ(live.status, 0);
  EXPECT_EQ(live.err, "");
  const std::vector<LoggedSync> heard = logged_syncs(read_text(dir + "/record.txt"));
  std::vector<std::string> offline_env = env;
  offline_env.push_back("MODE13_BACKEND=offline");
  ASSERT_EQ(run_show_binary(dir, {"a", "b"}, offline_env).status, 0);
  const std::vector<LoggedSync> expected = logged_syncs(read_text(dir + "/record.txt"));
  ASSERT_GE(heard.size(), 3u);
  for (size_t i = 0; i < heard.size() && i < expected.size(); ++i) EXPECT_EQ(heard[i].sample, expected[i].sample) << i;
  EXPECT_NEAR(median_ticks_late(heard, expected, 0, heard.size()), 0, 1);
}

// Every answer of the sound set-up plays; the device's buffer is never overrun (the
// sanitizer build runs the same test on its own binary).
TEST(LiveWindow, EveryRateInMonoAndStereoPlaysCleanly) {
  const std::string dir = dir_with_song("every_rate");
  for (const char* rate : {"1", "2", "3", "4", "5"})
    for (const char* mode : {"1", "2"}) {
      RunResult r = run_in_window(dir, {"-mjusica"}, {"MODE13_ESC_AT_TICK=70"}, "",
                                  std::string("1\n") + rate + "\n" + mode + "\n");
      EXPECT_EQ(r.status, 0) << "rate " << rate << " mode " << mode << ": " << r.err;
      EXPECT_EQ(r.err, "");
    }
  RunResult mono = run_in_window(dir, {"-mjusica"}, {"MODE13_ESC_AT_TICK=701"}, "", "1\n4\n1\n");
  EXPECT_EQ(mono.status, 0) << mono.err;
  EXPECT_EQ(mono.err, "");
}

// The drop flashes on every W: each flash goes to the display as its row is heard, by the
// run's own account (the heard sample it logged with each picture), within a tick. The
// dummy sound driver's clock moves in whole device buffers (23 ms) and a busy machine may
// show a picture late now and then, so the median counts; on a virtual display, which
// waits for no refresh, it comes some 7 ms early (half a refresh, which a real display adds).
TEST(LiveWindow, FlashesGoToTheDisplayAsTheirRowsAreHeard) {
  const std::string dir = fresh_show_dir("flash_to_beat");
  const RunResult live = run_in_window(
      dir, {"a", "b"}, {"MODE13_START_EFFECT=9", "MODE13_ESC_AT_TICK=1500", "MODE13_RECORD=record.txt"}, "");
  ASSERT_EQ(live.status, 0) << live.err;
  // A flash the run could not keep pace for (a busy machine, the sanitizers) tells nothing
  // of the alignment: only the others count, and a run with too few of them says so.
  std::vector<double> late;
  int32_t behind = 0;
  for (const LoggedFlash& f : flash_lateness_ms(read_text(dir + "/record.txt"), 44100))
    f.kept_pace ? late.push_back(f.ms) : void(++behind);
  if (late.size() < 6 && behind > 0)
    GTEST_SKIP() << "the machine kept the show from its ticks at " << behind << " of " << late.size() + behind
                 << " flashes: nothing to tell";
  ASSERT_GE(late.size(), 6u);
  std::nth_element(late.begin(), late.begin() + late.size() / 2, late.end());
  EXPECT_LE(std::abs(late[late.size() / 2]), 1000.0 / 70.086) << "median ms after the row";
}

// The pointer stays off the picture: shown while it moves over it, hidden after 2 s
// still; in the window and in fullscreen.
TEST(LiveWindow, PointerHidesWhenStill) {
  const std::string dir = dir_with_song("pointer");
  for (const char* fullscreen : {"MODE13_FULLSCREEN=0", "MODE13_FULLSCREEN=1"}) {
    const RunResult r = run_in_window(dir, {"a", "b"}, {fullscreen, "MODE13_ESC_AT_TICK=2000"},
                                      "sleep 1; move 100 100; sleep 0.3; pointer moved.txt; "
                                      "sleep 2.6; pointer still.txt; key Escape");
    EXPECT_EQ(r.status, 0) << fullscreen << r.err;
    EXPECT_EQ(read_text(dir + "/moved.txt"), "shown\n") << fullscreen;
    EXPECT_EQ(read_text(dir + "/still.txt"), "hidden\n") << fullscreen;
  }
}

}  // namespace
