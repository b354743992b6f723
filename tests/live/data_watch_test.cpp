// --watch in the window: a file saved while the show plays is checked, read again and its
// effect started over; a file that fails the check is refused and the show goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/live/window_session.h"

namespace {

size_t count_of(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The checksum of the first frame after the `nth` (from 1) start of effect `effect`.
std::string first_frame_after_start(const std::string& record, int32_t effect, size_t nth) {
  const std::string start = "\neffect " + std::to_string(effect) + " ";
  size_t at = std::string::npos;
  for (size_t n = 0; n < nth; ++n) {
    at = record.find(start, at == std::string::npos ? 0 : at + 1);
    if (at == std::string::npos) return "none";
  }
  const size_t frame = record.find("\nframe ", at);
  return frame == std::string::npos ? "none" : record.substr(record.find(" crc ", frame), 13);
}

std::string launch_first_frame(const std::string& dir, int32_t effect) {
  const RunResult launch = run_show_binary(
      dir, {"a", "b"},
      {"MODE13_BACKEND=offline", "MODE13_RECORD=launch.txt", "MODE13_ESC_AT_TICK=5",
       "MODE13_START_EFFECT=" + std::to_string(effect)});
  EXPECT_EQ(launch.status, 0) << launch.err;
  return first_frame_after_start(read_text(dir + "/launch.txt"), effect, 1);
}

struct Save {
  const char* file;         // saved over while its effect plays
  const char* replacement;  // from the default set
  int32_t effect;
  bool picture_changes;     // the effect's first frame shows the difference
};

// Each save restarts the effect, whose first frame is then the very one a launch with
// the new file starts with (and, where the file shows at once, not the one before).
TEST(DataWatch, ASavedFileRestartsItsEffectAsALaunchWithItWould) {
  const Save saves[] = {
      {"zumpa_ed.pcx", "zumpa.pcx", 7, true},
      {"uhvo.3ds", "t.3ds", 12, true},
      {"raw5.xm", "raw5.xm", 2, false},  // the module read again while it plays
  };
  for (const Save& save : saves) {
    SCOPED_TRACE(save.file);
    const std::string dir = fresh_show_dir(std::string("watch_") + save.file);
    const std::string source = std::string(MODE13_DATA_DIR) + "/" + save.replacement;
    const std::string effect = std::to_string(save.effect);
    const RunResult run = run_in_window(
        dir, {"a", "b", "--watch"}, {"MODE13_START_EFFECT=" + effect, "MODE13_RECORD=record.txt"},
        "await record.txt effect " + effect + " position; sleep 1; replace " + source + " " + save.file +
            "; await record.txt read again; sleep 1; key Escape");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(std::string(save.file) + " changed: read again, effect " + effect), std::string::npos)
        << run.err;
    const std::string record = read_text(dir + "/record.txt");
    ASSERT_EQ(count_of(record, "\neffect " + effect + " "), 2u) << record;
    EXPECT_EQ(count_of(record, std::string("read again ") + save.file), 1u);
    const std::string before = first_frame_after_start(record, save.effect, 1);
    const std::string after = first_frame_after_start(record, save.effect, 2);
    EXPECT_EQ(after, launch_first_frame(dir, save.effect));
    if (save.picture_changes) {
      EXPECT_NE(after, before);
    }
  }
}

// A picture cut short and a module that is no module: each refused with its reason on
// standard error; the effect plays on with what it had, and the show ends as usual.
TEST(DataWatch, AFileThatFailsItsCheckIsRefusedAndTheShowGoesOn) {
  const std::string dir = fresh_show_dir("watch_refused");
  const std::string data = MODE13_DATA_DIR;
  std::vector<uint8_t> cut(3000);
  std::FILE* greets = std::fopen((data + "/greets.pcx").c_str(), "rb");
  ASSERT_NE(greets, nullptr);
  ASSERT_EQ(std::fread(cut.data(), 1, cut.size(), greets), cut.size());
  std::fclose(greets);
  write_bytes(dir + "/cut.pcx", cut);
  write_bytes(dir + "/noise.xm", std::vector<uint8_t>(5000, 0x5A));
  const RunResult run = run_in_window(
      dir, {"a", "b", "--watch"}, {"MODE13_START_EFFECT=7", "MODE13_RECORD=record.txt"},
      "await record.txt effect 7 position; replace cut.pcx greets.pcx; await record.txt refused greets.pcx; "
      "replace noise.xm raw5.xm; await record.txt refused raw5.xm; sleep 0.5; key Escape");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("mode13: greets.pcx is refused, the show keeps the one it had: its pixel data ends after"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("mode13: raw5.xm is refused, the show keeps the one it had: not a module the show can play"),
            std::string::npos)
      << run.err;
  const std::string record = read_text(dir + "/record.txt");
  EXPECT_EQ(count_of(record, "read again"), 0u);
  EXPECT_EQ(count_of(record, "\neffect 7 "), 1u);
  const size_t refused = record.rfind("refused raw5.xm");
  EXPECT_NE(record.find("\nframe ", refused), std::string::npos) << "no frame after the refusal";
  EXPECT_NE(run.out.find("no harmittaa paljon"), std::string::npos) << run.out;
}

}  // namespace
