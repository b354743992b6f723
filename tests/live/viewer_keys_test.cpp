// The viewer's keys in the window, pressed through XTest: pause, mute, jumps, the
// inspector overlay and the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>

#include "tests/live/window_session.h"
#include "viewer/inspector_view.h"

namespace {

// The lines of a record that begin with `word`.
std::vector<std::string> lines_starting(const std::string& record, const std::string& word) {
  std::istringstream lines(record);
  std::vector<std::string> found;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(word, 0) == 0) found.push_back(line);
  return found;
}

// The first frame's checksum after effect `effect` starts.
std::string first_frame_of(const std::string& record, int32_t effect) {
  const std::string start = "effect " + std::to_string(effect) + " ";
  const size_t at = record.find(start);
  if (at == std::string::npos) return "none";
  const size_t frame = record.find("\nframe ", at);
  return frame == std::string::npos ? "none" : record.substr(record.find(" crc ", frame), 13);
}

// Paused for two seconds (two ticks stepped meanwhile) and muted a while, the show still
// hears every W at the tick a run without either hears it, and the music goes on from the
// very sample it stopped at; no other tick passes while paused. A busy machine may
// release a W a few ticks late now and then, so the ticks are compared by their median.
TEST(ViewerKeys, PauseAndMuteLeaveTheSyncInTime) {
  const std::string dir = fresh_show_dir("viewer_pause");
  const std::vector<std::string> env = {"MODE13_START_EFFECT=2", "MODE13_ESC_AT_TICK=1000", "MODE13_RECORD=record.txt"};
  // No sound device: the show's own silent clock keeps real time, where SDL's dummy
  // driver falls behind on a busy machine and the W with it, pause or no pause.
  std::vector<std::string> live_run_env = env;
  live_run_env.push_back("SDL_AUDIODRIVER=nosuch");
  const RunResult live = run_in_window(dir, {"a", "b"}, live_run_env, "sleep 2; key m; sleep 0.5; key space; sleep 1; key Right; key Right; sleep 1; key space; sleep 1; key m");
  EXPECT_EQ(live.status, 0) << live.err;
  const std::string record = read_text(dir + "/record.txt");
  const std::vector<LoggedSync> heard = logged_syncs(record);
  const std::vector<std::string> pause = lines_starting(record, "pause tick ");
  const std::vector<std::string> resume = lines_starting(record, "resume tick ");
  ASSERT_EQ(pause.size(), 1u) << record;
  ASSERT_EQ(resume.size(), 1u);
  EXPECT_EQ(std::stoi(resume[0].substr(12)), std::stoi(pause[0].substr(11)) + 2) << "two steps while paused";

  std::vector<std::string> offline_env = env;
  offline_env.push_back("MODE13_BACKEND=offline");
  ASSERT_EQ(run_show_binary(dir, {"a", "b"}, offline_env).status, 0);
  const std::vector<LoggedSync> expected = logged_syncs(read_text(dir + "/record.txt"));
  ASSERT_GE(heard.size(), 5u);
  ASSERT_GE(expected.size(), heard.size() - 1);
  size_t first_after_pause = 0;
  for (size_t i = 0; i < heard.size() && i < expected.size(); ++i) {
    EXPECT_EQ(heard[i].sample, expected[i].sample) << "W " << i << ": the music did not go on where it stopped";
    if (heard[i].tick < std::stoll(pause[0].substr(11))) first_after_pause = i + 1;
  }
  // The W just before the pause is held against the three just after it.
  ASSERT_GE(first_after_pause, 1u);
  ASSERT_LE(first_after_pause + 3, heard.size());
  EXPECT_NEAR(median_ticks_late(heard, expected, first_after_pause, first_after_pause + 3),
              median_ticks_late(heard, expected, first_after_pause - 1, first_after_pause), 2)
      << "the W after the pause moved against the ticks";
}

// Page Down goes to the next effect, Shift+3 to effect 13: each starts at its first song
// position with the very picture a launch at that effect starts with.
TEST(ViewerKeys, JumpsLandOnTheEffectAsALaunchWould) {
  const std::string dir = fresh_show_dir("viewer_jump_live");
  const RunResult live = run_in_window(dir, {"a", "b"}, {"MODE13_RECORD=record.txt"},
                                       "sleep 2; key Next; sleep 1.5; key shift+3; sleep 1.5; key Escape");
  EXPECT_EQ(live.status, 0) << live.err;
  const std::string record = read_text(dir + "/record.txt");
  EXPECT_EQ(lines_starting(record, "jump to effect ").size(), 2u) << record;
  for (const int32_t effect : {2, 13}) {
    RunResult launch = run_show_binary(dir, {"a", "b"},
                                       {"MODE13_BACKEND=offline", "MODE13_RECORD=launch.txt", "MODE13_ESC_AT_TICK=20",
                                        "MODE13_START_EFFECT=" + std::to_string(effect)});
    ASSERT_EQ(launch.status, 0);
    const std::string launched = read_text(dir + "/launch.txt");
    const std::string start = lines_starting(launched, "effect " + std::to_string(effect) + " ")[0];
    const std::vector<std::string> started = lines_starting(record, "effect " + std::to_string(effect) + " ");
    ASSERT_EQ(started.size(), 1u) << effect;
    EXPECT_EQ(started[0].substr(0, started[0].find(" frame_counter")), start.substr(0, start.find(" frame_counter")));
    EXPECT_EQ(first_frame_of(record, effect), first_frame_of(launched, effect)) << effect;
  }
}

// Tab shows the overlay (in the window; F12 saves the picture alone): it reads the song position and row the record gives for the
// moment of the screenshot, and the title names the effect and the time.
TEST(ViewerKeys, OverlayAndTitleShowWhereTheShowIs) {
  const std::string dir = fresh_show_dir("viewer_overlay");
  const RunResult live = run_in_window(dir, {"a", "b"},
                                       {"MODE13_RECORD=record.txt", "MODE13_START_EFFECT=4", "MODE13_KEYS=100:Tab",
                                        "MODE13_SCREENSHOT_AT_TICK=140", "MODE13_SCREENSHOT=overlay.png"},
                                       "sleep 3; title title.txt; key Escape");
  EXPECT_EQ(live.status, 0) << live.err;
  const std::vector<std::string> shots = lines_starting(read_text(dir + "/record.txt"), "screenshot ");
  ASSERT_EQ(shots.size(), 1u);
  char name[128] = {};
  int position = -1, row = -1;
  long long tick = 0;
  ASSERT_EQ(std::sscanf(shots[0].c_str(), "screenshot %127s tick %lld position %d row %d", name, &tick, &position, &row), 4);
  Picture picture;
  ASSERT_TRUE(read_png(dir + "/" + name, &picture));
  const InspectorLayout layout = inspector_layout(picture.width, picture.height);
  char expected[64];
  std::snprintf(expected, sizeof expected, "position %02d:%02d", position, row);
  EXPECT_EQ(text_at(picture, layout.text_x, layout.text_y + layout.line_height, layout.scale, layout.cell_width, 14),
            expected);
  EXPECT_EQ(text_at(picture, layout.text_x, layout.text_y, layout.scale, layout.cell_width, 24), "effect 4/16 swirl tunnel");
  const std::string title = read_text(dir + "/title.txt");
  EXPECT_TRUE(std::regex_match(title, std::regex("mode13 - 4/16 swirl tunnel - 0:[56][0-9] / 4:48\n"))) << title;
}

TEST(ViewerKeys, FullscreenFillsTheScreen) {
  const std::string dir = fresh_show_dir("viewer_fullscreen");
  const RunResult live = run_in_window(dir, {"a", "b"}, {"MODE13_FULLSCREEN=1", "MODE13_START_EFFECT=2"},
                                       "sleep 2.5; key F12; key Escape");
  EXPECT_EQ(live.status, 0) << live.err;
  const std::vector<std::string> shots = screenshots_in(dir);
  ASSERT_EQ(shots.size(), 1u);
  Picture picture;
  ASSERT_TRUE(read_png(dir + "/" + shots[0], &picture));
  EXPECT_EQ(picture.width, 1600);  // the virtual screen is 1600x1200, already 4:3
  EXPECT_EQ(picture.height, 1200);
}

}  // namespace
