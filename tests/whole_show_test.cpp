// The whole show on the default data set, from the first note to the closing line.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "output/media_files.h"
#include "tests/test_support.h"

namespace {

class WholeShow : public ::testing::TestWithParam<int> {};

// Every frame shown (tick and checksum), effect started and sync heard, one checksum for
// all: any change to a picture, a timing or a sync of the default show changes it.
uint32_t show_checksum(const std::string& record) {
  std::stringstream lines(record);
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("frame ", 0) == 0 || line.rfind("sync ", 0) == 0 || line.rfind("effect ", 0) == 0) kept += line + "\n";
  return fnv1a(reinterpret_cast<const uint8_t*>(kept.data()), kept.size());
}

TEST_P(WholeShow, PlaysEverySixteenEffectsToTheClosingLine) {
  const std::string ticks = std::to_string(GetParam());
  const std::string dir = fresh_show_dir("whole_show_ticks_" + ticks);
  RunResult r = run_show_binary(dir, {"a", "b"},
                                {"MODE13_TICKS_PER_FRAME=" + ticks, "MODE13_RECORD=record.txt", "MODE13_FRAME_STATS=1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(r.out.size() - 47), "hutasten tehty, mutta parhaita ollaan suatana!\n");
  // Each effect starts where the one before it ended, and the show ends at position 39.
  std::stringstream record(read_text(dir + "/record.txt"));
  std::string line, starts;
  while (std::getline(record, line))
    if (line.rfind("effect ", 0) == 0) starts += line.substr(0, line.find(" frame_counter")) + "\n";
  EXPECT_EQ(starts,
            "effect 1 position 0\neffect 2 position 2\neffect 3 position 4\neffect 4 position 7\n"
            "effect 5 position 13\neffect 6 position 14\neffect 7 position 17\neffect 8 position 19\n"
            "effect 9 position 20\neffect 10 position 22\neffect 11 position 23\neffect 12 position 26\n"
            "effect 13 position 28\neffect 14 position 30\neffect 15 position 34\neffect 16 position 37\n");
  // Offline, every frame costs exactly the ticks asked for from the show's first copy on;
  // the first frame of each effect follows its set-up with no tick passed, and the
  // show's second frame follows only the retrace wait of the first.
  int pictures = 0, ticks_passed = 0, frames = 0, slow = 0;
  ASSERT_EQ(std::sscanf(r.err.c_str(), "mode13: %d pictures shown in %d ticks; %d frames drawn, %d of them", &pictures,
                        &ticks_passed, &frames, &slow), 4)
      << r.err;
  EXPECT_EQ(slow, GetParam() == 1 ? 0 : frames - 17);
  EXPECT_EQ(pictures, frames);
  // The record of the default show as it stands; a change of the default data set
  // changes it too, and is stored again in a commit of its own.
  EXPECT_EQ(show_checksum(read_text(dir + "/record.txt")), GetParam() == 1 ? 0xdae18ef1u : 0xbb0c9c64u);
}

INSTANTIATE_TEST_SUITE_P(TicksPerFrame, WholeShow, ::testing::Values(1, 3));

}  // namespace
