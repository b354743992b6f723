// The song's timeline file, written at build time for the web page and read back there.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "music/song_timeline.h"

namespace {

std::FILE* file_holding(const std::string& text) {
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  std::rewind(f);
  return f;
}

TEST(SongTimeline, ReadsBackWhatWasWritten) {
  SongTimeline written;
  written.order_count = 3;
  written.seconds = 12.5;
  written.positions = {{0.0, 0, 64}, {6.25, 2, 32}};
  RowStart plain{0, 0, 0, 0, {}};
  RowStart marked{275625, 1, 16, 3, {0x01, 0x00, 0xFF}};
  RowStart end{551250, 3, 0, 0, {}};
  written.rows = {plain, marked, end};

  std::FILE* f = std::tmpfile();
  write_song_timeline(f, written);
  std::rewind(f);
  SongTimeline read;
  ASSERT_TRUE(read_song_timeline(f, read));
  std::fclose(f);

  EXPECT_EQ(read.rate, 44100);
  EXPECT_EQ(read.order_count, 3);
  EXPECT_DOUBLE_EQ(read.seconds, 12.5);
  ASSERT_EQ(read.positions.size(), 2u);
  EXPECT_DOUBLE_EQ(read.positions[1].seconds, 6.25);
  EXPECT_EQ(read.positions[1].pattern, 2);
  EXPECT_EQ(read.positions[1].rows, 32);
  ASSERT_EQ(read.rows.size(), 3u);
  EXPECT_EQ(read.rows[1].first_sample, 275625);
  EXPECT_EQ(read.rows[1].position, 1);
  EXPECT_EQ(read.rows[1].row, 16);
  ASSERT_EQ(read.rows[1].sync_count, 3);
  EXPECT_EQ(read.rows[1].sync_values[0], 0x01);
  EXPECT_EQ(read.rows[1].sync_values[2], 0xFF);
  EXPECT_EQ(read.rows[2].position, 3);
}

TEST(SongTimeline, RefusesWhatIsNotATimeline) {
  const std::string header = "mode13-timeline 2\nrate 44100 channels 2 orders 1 seconds 1.0\n";
  std::string too_many_syncs = "row 0 0 0 65";  // more than a row holds, every one there
  for (int i = 0; i < 65; ++i) too_many_syncs += " 1";
  // Each whole but for one fault.
  const std::string cases[] = {
      "",
      "mode13-timeline 1\nrate 44100 channels 2 orders 1 seconds 1.0\nend rows 0\n",  // before the end line
      "mode13-timeline 3\nrate 44100 channels 2 orders 1 seconds 1.0\nend rows 0\n",  // a later version
      "raw5.xm bytes\n",
      header + too_many_syncs + "\nend rows 1\n",
      header + "row 0 0 0 -1\nend rows 1\n",
      header + "row 0 0 0 2 7\nend rows 1\n",  // a sync value missing
      header + "row 10 0\nend rows 1\n",       // cut short
      header + "position x 0 64\nend rows 0\n",
      header + "tempo 125\nend rows 0\n",      // an unknown line
      header + "row 0 0 0 0\nend rows 2\n",    // the end counts rows that are not there
      header + "row 0 0 0 0\nend rows 1\nrow 10 0 1 0\n",  // a line after the end
      header + "row 0 0 0 0\nend\n",
  };
  for (const std::string& text : cases) {
    std::FILE* f = file_holding(text);
    SongTimeline t;
    EXPECT_FALSE(read_song_timeline(f, t)) << text;
    std::fclose(f);
  }
}

// The web page froze at the song's end (or never ended offline) on a file that stopped at
// a line's end: every cut is refused, but for the last line's newline alone.
TEST(SongTimeline, RefusesEveryCutShortOfTheEnd) {
  SongTimeline written;
  written.order_count = 2;
  written.seconds = 3.0;
  written.positions = {{0.0, 0, 4}, {1.5, 1, 4}};
  written.rows = {{0, 0, 0, 0, {}}, {33075, 0, 2, 1, {0x10}}, {66150, 1, 0, 0, {}}, {132300, 2, 0, 0, {}}};
  std::FILE* f = std::tmpfile();
  write_song_timeline(f, written);
  const long size = std::ftell(f);
  std::string text(static_cast<size_t>(size), '\0');
  std::rewind(f);
  ASSERT_EQ(std::fread(text.data(), 1, text.size(), f), text.size());
  std::fclose(f);

  for (size_t cut = 0; cut + 1 < text.size(); ++cut) {
    std::FILE* part = file_holding(text.substr(0, cut));
    SongTimeline t;
    EXPECT_FALSE(read_song_timeline(part, t)) << "cut after " << cut << " bytes:\n" << text.substr(0, cut);
    std::fclose(part);
  }
  std::FILE* whole = file_holding(text);
  SongTimeline t;
  EXPECT_TRUE(read_song_timeline(whole, t));
  std::fclose(whole);
  ASSERT_FALSE(t.rows.empty());
  EXPECT_EQ(t.rows.back().position, 2);  // the song's end
}

}  // namespace
