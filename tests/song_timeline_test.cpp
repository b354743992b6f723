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
  const std::string header = "mode13-timeline 1\nrate 44100 channels 2 orders 1 seconds 1.0\n";
  const char* const cases[] = {
      "",
      "mode13-timeline 2\nrate 44100 channels 2 orders 1 seconds 1.0\n",  // a later version
      "raw5.xm bytes\n",
  };
  for (const char* text : cases) {
    std::FILE* f = file_holding(text);
    SongTimeline t;
    EXPECT_FALSE(read_song_timeline(f, t)) << text;
    std::fclose(f);
  }
  std::string too_many_syncs = "row 0 0 0 65";  // more than a row holds, every one there
  for (int i = 0; i < 65; ++i) too_many_syncs += " 1";
  const std::string bad_lines[] = {
      too_many_syncs + "\n",
      "row 0 0 0 -1\n",
      "row 0 0 0 2 7\n",  // a sync value missing
      "row 10 0\n",       // cut short
      "position x 0 64\n",
      "tempo 125\n",      // an unknown line
  };
  for (const std::string& line : bad_lines) {
    std::FILE* f = file_holding(header + line);
    SongTimeline t;
    EXPECT_FALSE(read_song_timeline(f, t)) << line;
    std::fclose(f);
  }
}

}  // namespace
