// What F12 saves and what the window shows over the picture: F12 keeps the show's
// picture alone, the viewer's keys leave a short note in the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/live/window_session.h"
#include "viewer/inspector_view.h"
#include "viewer/overlay_text.h"

namespace {

// Paused (the picture stands still and "paused" is noted over it), F12 with the inspector
// on and F12 with it off save the very same picture: neither the overlay nor the note.
TEST(WindowShots, F12SavesThePictureWithoutTheOverlay) {
  const std::string dir = fresh_show_dir("shots_f12");
  const RunResult live = run_in_window(dir, {"a", "b"}, {"MODE13_START_EFFECT=4"},
                                       "sleep 2; key space; sleep 0.3; key Tab; sleep 0.3; key F12; key Tab; "
                                       "sleep 0.3; key F12; key Escape");
  EXPECT_EQ(live.status, 0) << live.err;
  const std::vector<std::string> shots = screenshots_in(dir);
  ASSERT_EQ(shots.size(), 2u);
  Picture with_inspector, without;
  ASSERT_TRUE(read_png(dir + "/" + shots[0], &with_inspector));
  ASSERT_TRUE(read_png(dir + "/" + shots[1], &without));
  const InspectorLayout layout = inspector_layout(with_inspector.width, with_inspector.height);
  EXPECT_NE(text_at(with_inspector, layout.text_x, layout.text_y, layout.scale, layout.cell_width, 6), "effect");
  ASSERT_EQ(with_inspector.width, without.width);
  ASSERT_EQ(with_inspector.height, without.height);
  EXPECT_TRUE(with_inspector.rgb == without.rgb) << "the inspector's shot differs from the plain one";
}

// A viewer key leaves its note over the picture the window shows (the screenshot of the
// window as shown), centred, in letters that read.
TEST(WindowShots, MuteAndVolumeLeaveANote) {
  struct Case {
    const char* keys;
    const char* note;
  };
  for (const Case& c : {Case{"70:M", "muted"}, Case{"70:-,71:-", "volume 80%"}}) {
    const std::string dir = fresh_show_dir("shots_note");
    const RunResult live = run_in_window(dir, {"a", "b"},
                                         {"MODE13_START_EFFECT=2", std::string("MODE13_KEYS=") + c.keys,
                                          "MODE13_SCREENSHOT_AT_TICK=80", "MODE13_SCREENSHOT=note.png",
                                          "MODE13_ESC_AT_TICK=120"},
                                         "");
    EXPECT_EQ(live.status, 0) << live.err;
    Picture shot;
    ASSERT_TRUE(read_png(dir + "/note.png", &shot));
    const std::string note = c.note;
    const NoteLayout layout = note_layout(shot.width, shot.height, note.size());
    EXPECT_GE(layout.scale, 3) << "a 960x720 window's note reads at three pixels a font pixel";
    EXPECT_EQ(text_at(shot, layout.text_x, layout.text_y, layout.scale, layout.cell_width,
                      static_cast<int32_t>(note.size())),
              note);
  }
}

// The window draws the picture with the filter asked for: sharp at 1600x1200 makes every
// page pixel one solid 5x6 block; F then goes on to crt, whose page rows each show a
// brighter scanline over a darker one.
TEST(WindowShots, FiltersInTheWindowAndFCyclesThem) {
  const std::string dir = fresh_show_dir("shots_filters");
  const std::vector<std::string> window = {"MODE13_START_EFFECT=9", "MODE13_FILTER=sharp", "MODE13_WINDOW_SIZE=1600x1200",
                                           "MODE13_SCREENSHOT=shot.png", "MODE13_ESC_AT_TICK=320"};
  const auto with = [](std::vector<std::string> env, const std::vector<std::string>& more) {
    env.insert(env.end(), more.begin(), more.end());
    return env;
  };
  const auto light = [](const Picture& p, int32_t y) {
    int64_t sum = 0;
    for (int32_t i = y * p.width * 3; i < (y + 1) * p.width * 3; ++i) sum += p.rgb[static_cast<size_t>(i)];
    return sum;
  };

  RunResult sharp = run_in_window(dir, {"a", "b"}, with(window, {"MODE13_SCREENSHOT_AT_TICK=100"}), "");
  ASSERT_EQ(sharp.status, 0) << sharp.err;
  Picture blocks;
  ASSERT_TRUE(read_png(dir + "/shot.png", &blocks));
  ASSERT_EQ(blocks.width, 1600);
  ASSERT_EQ(blocks.height, 1200);
  int32_t uneven = 0;
  for (int32_t y = 0; y < 1200; ++y)
    for (int32_t x = 0; x < 1600; ++x)
      for (int32_t c = 0; c < 3; ++c)
        uneven += blocks.rgb[static_cast<size_t>((y * 1600 + x) * 3 + c)] !=
                  blocks.rgb[static_cast<size_t>(((y / 6 * 6) * 1600 + x / 5 * 5) * 3 + c)];
  EXPECT_EQ(uneven, 0) << "bytes unlike their block's first";

  std::filesystem::remove(dir + "/shot.png");
  RunResult crt = run_in_window(dir, {"a", "b"}, with(window, {"MODE13_SCREENSHOT_AT_TICK=300", "MODE13_KEYS=60:F"}), "");
  ASSERT_EQ(crt.status, 0) << crt.err;
  Picture lines;
  ASSERT_TRUE(read_png(dir + "/shot.png", &lines));
  int32_t lit = 0, brighter_first = 0;
  for (int32_t row = 0; row < 200; ++row) {
    const int64_t first = light(lines, 6 * row + 1), second = light(lines, 6 * row + 4);
    if (first + second < 1600 * 3 * 8) continue;
    ++lit;
    brighter_first += first > second;
  }
  EXPECT_GT(lit, 100);
  EXPECT_EQ(brighter_first, lit) << "F from sharp gives crt: each page row's first scanline the brighter";
}

}  // namespace

// Each filter draws a frame in the window as the capture draws it, pixel for pixel:
// effect 7 stands still for its first 33 ticks, so the window's picture at tick 15 is
// the capture's of tick 15 whenever the window took it.
TEST(WindowShots, EachFilterDrawsAFrameAsTheCaptureDoes) {
  const std::string dir = fresh_show_dir("shots_filters_alike");
  for (const std::string filter : {"smooth", "sharp", "crt"}) {
    SCOPED_TRACE(filter);
    const RunResult window = run_in_window(
        dir, {"a", "b"},
        {"MODE13_START_EFFECT=7", "MODE13_FILTER=" + filter, "MODE13_WINDOW_SIZE=960x720",
         "MODE13_SCREENSHOT=" + filter + ".png", "MODE13_SCREENSHOT_AT_TICK=15", "MODE13_ESC_AT_TICK=40"},
        "");
    ASSERT_EQ(window.status, 0) << window.err;
    const RunResult capture = run_program(
        dir, MODE13_CAPTURE,
        {"--from-effect", "7", "--to-effect", "7", "--lossless", "--size", "960x720", "--filter", filter,
         "--no-progress", "--force", ".", "capture.mkv"},
        {"MODE13_ESC_AT_TICK=20"});
    ASSERT_EQ(capture.status, 0) << capture.err;
    ASSERT_EQ(std::system(("cd " + dir + " && ffmpeg -v error -y -i capture.mkv -vf 'select=eq(n\\,14)' -frames:v 1 " +
                           filter + "-capture.png").c_str()),
              0);
    Picture shown, captured;
    ASSERT_TRUE(read_png(dir + "/" + filter + ".png", &shown));
    ASSERT_TRUE(read_png(dir + "/" + filter + "-capture.png", &captured));
    ASSERT_EQ(shown.width, 960);
    ASSERT_EQ(shown.height, 720);
    ASSERT_EQ(captured.rgb.size(), shown.rgb.size());
    size_t differ = 0;
    for (size_t i = 0; i < shown.rgb.size(); ++i) differ += shown.rgb[i] != captured.rgb[i];
    EXPECT_EQ(differ, 0u) << "bytes of the window's picture unlike the capture's";
  }
}
