/*
 * Checks the inspector overlay that is drawn over the show's picture: the full ARGB frame from
 * draw_inspector, and the pieces it is built from, namely the text lines, time format, pixel
 * blend, layout and note wrapping. busy_view fills every field so that each line and strip feature
 * appears. drawn renders it into a frame prefilled with a marker colour. read_text and
 * expected_column then read the result back: the first matches glyphs from the console font, the
 * second redoes the strip's time-to-column mapping. Tests that read or draw text load the default
 * console font first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "machine/console_font.h"
#include "tests/test_support.h"
#include "viewer/inspector_view.h"
#include "viewer/overlay_text.h"

namespace {

// Every status field is set, so all optional lines appear. Sixteen effect starts 15 s apart give
// "effect 4/16". Each recent_syncs entry is {value, position, row, tick, flags}, listed oldest
// first; the expected lines show flag bit 0 as "hit" and bits 1 to 4 as f2 to f5, so 0x1E gives f2
// f3 f4 f5 and 0x03 gives "hit f2".
InspectorView busy_view() {
  InspectorView view;
  view.effect = 4;
  view.effect_name = "swirl tunnel";
  view.position = 5;
  view.row = 12;
  view.pattern = 7;
  view.tick = 4567;
  view.seconds = 65.25;
  view.effect_seconds_left = 12.9;
  view.show_seconds_left = 234.5;
  view.frames_drawn = 4000;
  view.frames_after_several_ticks = 120;
  view.pictures_shown = 4100;
  view.paused = true;
  view.muted = true;
  view.volume_percent = 80;
  view.recent_syncs = {{1, 4, 60, 4400, 0}, {0x2A, 5, 0, 4500, 0x1E}, {3, 5, 12, 4560, 0x03}};
  view.song_seconds = 240;
  for (int32_t i = 0; i < 16; ++i) view.effect_starts.push_back(i * 15.0);
  view.sync_marks = {3, 20, 65, 66, 200};
  return view;
}

// A row-major ARGB picture. at() widens y to size_t before multiplying by width, so large frames
// index correctly.
struct Frame {
  int32_t width, height;
  std::vector<uint32_t> argb;
  uint32_t at(int32_t x, int32_t y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

Frame drawn(const InspectorView& view, int32_t width, int32_t height) {
  // The prefill 0x12345678 is neither 0 nor opaque, so any pixel the overlay leaves unwritten can
  // be told apart from the clear (0) and opaque pixels it writes.
  Frame frame{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, 0x12345678)};
  draw_inspector(view, frame.argb.data(), width, height);
  return frame;
}

// Glyph and strip-mark pixels are found by their full 0xFF alpha alone.
bool opaque(uint32_t pixel) { return (pixel >> 24) == 0xFF; }

// The characters at (x, y), each matched against the font's printable shapes.
std::string read_text(const Frame& frame, const InspectorLayout& layout, int32_t x, int32_t y, size_t length) {
  // Each character cell is cell_width pixels wide. Each font bit is sampled at the top-left pixel
  // of its scale-by-scale block, and closest_character picks the printable shape that best matches
  // the lit bits.
  std::string text;
  for (size_t index = 0; index < length; ++index)
    text += closest_character([&](int32_t row, int32_t bit) {
      return opaque(frame.at(x + static_cast<int32_t>(index) * layout.cell_width + bit * layout.scale, y + row * layout.scale));
    });
  return text;
}

// The column the song time falls on, worked out from the strip's span.
int32_t expected_column(const InspectorLayout& layout, double seconds, double song_seconds) {
  // The share is clamped to 0..1 and rounded onto the strip, then held inside its last column. For
  // example, 300 s of a 240 s song gives share 1, so the result is song_x + song_width - 1 rather
  // than one past the end.
  const double share = std::clamp(seconds / song_seconds, 0.0, 1.0);
  return std::min(layout.song_x + static_cast<int32_t>(std::lround(share * layout.song_width)),
                  layout.song_x + layout.song_width - 1);
}

}  // namespace

// Sizes run from 1x1 up to 3840x2160, so the drawing must clip to any frame, however small.
TEST(InspectorOverlay, DrawsOnlyInsideTheFrameAndLeavesThePictureVisible) {
  ASSERT_NE(load_default_console_font(), nullptr);
  const InspectorView view = busy_view();
  constexpr uint32_t kGuard = 0xDEADBEEF;
  constexpr size_t kGuardPixels = 4096;
  const std::pair<int32_t, int32_t> sizes[] = {{1, 1},     {7, 3},     {100, 50},   {320, 240},
                                               {640, 400}, {960, 720}, {1920, 1080}, {3840, 2160}};
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const size_t pixels = static_cast<size_t>(width) * height;
    // 4096 guard pixels on each side catch any write before the first row or after the last.
    std::vector<uint32_t> buffer(pixels + 2 * kGuardPixels, kGuard);
    draw_inspector(view, buffer.data() + kGuardPixels, width, height);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.begin() + kGuardPixels, [](uint32_t p) { return p == kGuard; }));
    EXPECT_TRUE(std::all_of(buffer.end() - kGuardPixels, buffer.end(), [](uint32_t p) { return p == kGuard; }));
    const Frame frame{width, height, std::vector<uint32_t>(buffer.begin() + kGuardPixels, buffer.end() - kGuardPixels)};
    EXPECT_TRUE(std::none_of(frame.argb.begin(), frame.argb.end(), [](uint32_t p) { return p == kGuard; }))
        << "every pixel is written";
    // A margin all round: a box that ran past the right edge would show at the left of the next row.
    for (int32_t x = 0; x < width; ++x) EXPECT_EQ(frame.at(x, 0) | frame.at(x, height - 1), 0u) << x;
    // A zero border means nothing is drawn in the outermost rows and columns.
    for (int32_t y = 0; y < height; ++y) EXPECT_EQ(frame.at(0, y) | frame.at(width - 1, y), 0u) << y;
    // Below 320 pixels wide only the bounds are checked; the content checks need room for the
    // panels.
    if (width < 320) continue;

    // A clear pixel is exactly 0. The middle third must keep some so the picture shows through,
    // and at 960 wide and above, over half the frame must stay clear.
    size_t clear_in_middle = 0, clear = 0;
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        if (frame.at(x, y) != 0) continue;
        ++clear;
        clear_in_middle += x >= width / 3 && x < 2 * width / 3 && y >= height / 3 && y < 2 * height / 3;
      }
    EXPECT_GT(clear_in_middle, 0u);
    if (width >= 960) {
      EXPECT_GT(clear, pixels / 2);
    }
    EXPECT_TRUE(std::any_of(frame.argb.begin(), frame.argb.end(), opaque)) << "some text is drawn";
  }
}

// The time line comes from 65.25 s shown as 1:05.2. The left times are 12.9 s shown as 0:12 and
// 234.5 s as 3:54, both truncated. The sync lines come newest first, the reverse of recent_syncs.
TEST(InspectorOverlay, LinesSayTheState) {
  EXPECT_EQ(inspector_lines(busy_view()), (std::vector<std::string>{
                                              "effect 4/16 swirl tunnel",
                                              "position 05:12  pattern 07",
                                              "tick 4567  time 1:05.2",
                                              "left: effect 0:12  show 3:54",
                                              "frames 4000 drawn, 120 after catch-up, 4100 shown, pace 89%",
                                              "paused  muted  volume 80%",
                                              "last syncs",
                                              "W 03 at 05:12 tick 4560 -> hit f2",
                                              "W 2A at 05:00 tick 4500 -> f2 f3 f4 f5",
                                              "W 01 at 04:60 tick 4400 -> -",
                                          }));

  // A default view with volume 100, neither paused nor muted, drops the status line: five state
  // lines plus "last syncs: none".
  InspectorView quiet;
  quiet.volume_percent = 100;
  std::vector<std::string> lines = inspector_lines(quiet);
  EXPECT_EQ(lines.size(), 6u) << "no paused/muted/volume line";
  EXPECT_EQ(lines.back(), "last syncs: none");

  // kRecentSyncs + 3 entries are pushed, and only the newest kRecentSyncs are listed. The first
  // line is value 0x0A and the last is 3, so entries 0, 1 and 2 are dropped.
  for (int32_t i = 0; i < kRecentSyncs + 3; ++i) quiet.recent_syncs.push_back({i, 0, i, i, 0});
  lines = inspector_lines(quiet);
  ASSERT_EQ(lines.size(), 6u + kRecentSyncs);
  EXPECT_EQ(lines[6], "W 0A at 00:10 tick 10 -> -") << "newest first";
  EXPECT_EQ(lines.back(), "W 03 at 00:03 tick 3 -> -");
}

// Seconds are truncated (59.99 gives 0:59), and minutes do not wrap at 60. Negative and NaN inputs
// give 0:00.
TEST(InspectorOverlay, MinutesAndSeconds) {
  const std::pair<double, const char*> cases[] = {{65.3, "1:05"},  {0, "0:00"},     {59.99, "0:59"},
                                                  {3600, "60:00"}, {-4, "0:00"},
                                                  {std::numeric_limits<double>::quiet_NaN(), "0:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(minutes_seconds(seconds), text) << seconds;
}

// The overlay's alpha a mixes each channel as (over*a + under*(255-a) + 127) / 255, and the result
// is always opaque. In the shade case a = 0xB0, so the under weight is 79 and (100*79 + 127)/255 =
// 31 = 0x1F.
TEST(InspectorOverlay, BlendsEachChannelOverThePictureRounded) {
  const struct {
    uint32_t over, under, blended;
  } cases[] = {
      {0x00FFFFFF, 0xFF102030, 0xFF102030},  // clear: the picture as it is
      {0x00FFFFFF, 0x00102030, 0xFF102030},  // ... and opaque
      {0xFF405060, 0xFF102030, 0xFF405060},  // opaque: the overlay
      {0x80FF0000, 0xFF0000FF, 0xFF80007F},  // half: 255*128/255 and 255*127/255
      {0xB0000000, 0xFF646464, 0xFF1F1F1F},  // the panel's shade: (100*79 + 127)/255
  };
  for (const auto& c : cases) EXPECT_EQ(blend_overlay_pixel(c.over, c.under), c.blended) << std::hex << c.over;
}

TEST(InspectorOverlay, TextReadsBackFromThePicture) {
  ASSERT_NE(load_default_console_font(), nullptr);
  const InspectorView view = busy_view();
  const std::vector<std::string> lines = inspector_lines(view);
  // The text is read back at two sizes to check that every line lands at text_y plus i line
  // heights at the layout's scale.
  for (const auto& [width, height] : {std::pair{960, 720}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const Frame frame = drawn(view, width, height);
    const InspectorLayout layout = inspector_layout(width, height);
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(read_text(frame, layout, layout.text_x, layout.text_y + static_cast<int32_t>(i) * layout.line_height,
                          lines[i].size()),
                lines[i]);
    // The second line must carry the position and row as "05:12".
    EXPECT_NE(read_text(frame, layout, layout.text_x, layout.text_y + layout.line_height, 20).find("05:12"),
              std::string::npos);
  }
}

// Effect 2 makes the second span, 15 s to 30 s, the current one.
TEST(InspectorOverlay, PlayheadFollowsTheSongTime) {
  InspectorView view = busy_view();
  view.effect = 2;
  const InspectorLayout layout = inspector_layout(960, 720);
  for (double seconds : {0.0, 37.5, 120.0, 239.9, 300.0}) {
    SCOPED_TRACE(seconds);
    view.seconds = seconds;
    const Frame frame = drawn(view, 960, 720);
    // The playhead is taken as the strip column whose opaque pixels have the largest RGB sum. At
    // 300 s, past the 240 s song, it must sit on the last column.
    int32_t brightest = -1, best = -1;
    for (int32_t x = layout.strip_x; x < layout.strip_x + layout.strip_width; ++x) {
      int32_t sum = 0;
      for (int32_t y = layout.strip_y; y < layout.strip_y + layout.strip_height; ++y) {
        const uint32_t p = frame.at(x, y);
        if (opaque(p)) sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
      }
      if (sum > best) best = sum, brightest = x;
    }
    EXPECT_NEAR(brightest, expected_column(layout, seconds, view.song_seconds), 1);
  }

  // The second effect's span, 15 s to 30 s, is the only one marked as current.
  const Frame frame = drawn(view, 960, 720);
  // Only the current effect's span is drawn with alpha 0xC0. Its first and last such columns must
  // match 15 s and 30 s.
  int32_t first = -1, last = -1;
  for (int32_t x = 0; x < 960; ++x)
    for (int32_t y = layout.strip_y; y < layout.strip_y + layout.strip_height; ++y)
      if (frame.at(x, y) >> 24 == 0xC0) {
        if (first < 0) first = x;
        last = x;
      }
  EXPECT_NEAR(first, expected_column(layout, 15, 240), 1);
  EXPECT_NEAR(last, expected_column(layout, 30, 240), 1);
}

TEST(InspectorOverlay, SyncMarksStandAtTheirTimes) {
  InspectorView view;
  view.song_seconds = 120;
  view.sync_marks = {10, 30, 30.4, 90, 119.9};
  const InspectorLayout layout = inspector_layout(960, 720);
  // With seconds left at 0 the playhead stands at the strip's first column, so that column is
  // skipped when collecting marks.
  const int32_t playhead = expected_column(layout, 0, view.song_seconds);
  // Each strip column with any opaque pixel counts once; the break stops at the first lit row.
  const auto lit_columns = [&](const Frame& frame) {
    std::vector<int32_t> columns;
    for (int32_t x = layout.strip_x; x < layout.strip_x + layout.strip_width; ++x)
      for (int32_t y = layout.strip_y; y < layout.strip_y + layout.strip_height; ++y)
        if (x != playhead && opaque(frame.at(x, y))) {
          columns.push_back(x);
          break;
        }
    return columns;
  };

  const std::vector<int32_t> columns = lit_columns(drawn(view, 960, 720));
  // 30 and 30.4 s may fall within a column of each other, so each check allows one column either
  // way, in both directions: every mark has a column and every lit column has a mark.
  for (double mark : view.sync_marks) {
    const int32_t x = expected_column(layout, mark, view.song_seconds);
    EXPECT_TRUE(std::any_of(columns.begin(), columns.end(), [&](int32_t c) { return std::abs(c - x) <= 1; }))
        << "no mark at " << mark << " s";
  }
  for (int32_t column : columns)
    EXPECT_TRUE(std::any_of(view.sync_marks.begin(), view.sync_marks.end(), [&](double mark) {
      return std::abs(column - expected_column(layout, mark, view.song_seconds)) <= 1;
    })) << "stray mark at column " << column;

  // With song_seconds 0 no column can be worked out, and nothing opaque may appear in the strip.
  view.song_seconds = 0;  // no song length: the strip is an empty panel
  EXPECT_TRUE(lit_columns(drawn(view, 960, 720)).empty());
}

// A note's lines: its own kept, each broken at the last space that fits the picture's
// width in the note's letters (38 a line in 320 and in 960x720, 78 in 640x200), a word
// longer than a line cut.
TEST(InspectorOverlay, NotesBreakBetweenWordsToFitThePicture) {
  // The 50-letter word exceeds the 38-letter line at 320x200. It goes on a line of its own and is
  // cut into 38 letters plus the remaining 12, after "a" is left alone on the first line.
  const std::string long_word(50, 'x');
  struct Case {
    std::string text;
    int32_t width, height;
    std::vector<std::string> lines;
  } cases[] = {
      {"paused", 960, 720, {"paused"}},
      {"greets.pcx is refused: 100x100, where the show reads 320x200\nThe show keeps the one it had.",
       960,
       720,
       {"greets.pcx is refused: 100x100, where", "the show reads 320x200", "The show keeps the one it had."}},
      {"greets.pcx is refused: 100x100, where the show reads 320x200", 640, 200,
       {"greets.pcx is refused: 100x100, where the show reads 320x200"}},
      {"a " + long_word, 320, 200, {"a", long_word.substr(0, 38), long_word.substr(38)}},
  };
  // Each expected line is also laid out on its own, and its text must start at least half a cell
  // in from the left edge.
  for (const Case& c : cases) {
    EXPECT_EQ(note_lines(c.text, c.width, c.height), c.lines) << c.text;
    for (const std::string& line : c.lines) {
      const NoteLayout layout = note_layout(c.width, c.height, line.size(), c.lines.size());
      EXPECT_GE(layout.text_x, layout.cell_width / 2) << line << " at " << c.width << "x" << c.height;
    }
  }
}
