// The viewer's controls on the offline backend: jumps between effects by the key script,
// and the script itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "tests/test_support.h"
#include "viewer/viewer.h"

namespace {

// The frames (checksum, tick from the effect's start) and syncs (value, position, row,
// tick from the start) a record shows after the last start of effect `effect`.
std::vector<std::string> after_last_start_of(const std::string& record, int32_t effect) {
  std::istringstream lines(record);
  std::vector<std::string> seen;
  long long start = 0;
  for (std::string line; std::getline(lines, line);) {
    int number = 0, position = 0, row = 0, value = 0;
    long long frame = 0, tick = 0;
    unsigned crc = 0;
    if (std::sscanf(line.c_str(), "effect %d position %d frame_counter %lld", &number, &position, &tick) == 3) {
      if (number == effect) {
        seen.assign(1, "effect at position " + std::to_string(position));
        start = tick;
      }
    } else if (std::sscanf(line.c_str(), "frame %lld tick %lld crc %x", &frame, &tick, &crc) == 3) {
      if (!seen.empty()) seen.push_back("frame " + std::to_string(crc) + " +" + std::to_string(tick - start));
    } else if (std::sscanf(line.c_str(), "sync %d position %d row %d frame_counter %lld", &value, &position, &row,
                           &tick) == 4) {
      if (!seen.empty())
        seen.push_back("sync " + std::to_string(value) + " " + std::to_string(position) + ":" + std::to_string(row) +
                       " +" + std::to_string(tick - start));
    }
  }
  return seen;
}

std::string offline_record(const std::string& dir, std::vector<std::string> env) {
  env.insert(env.end(), {"MODE13_BACKEND=offline", "MODE13_RECORD=record.txt"});
  const RunResult r = run_show_binary(dir, {"a", "b"}, env);
  EXPECT_EQ(r.status, 0) << r.err;
  return read_text(dir + "/record.txt");
}

// A jump lands on the effect asked for and plays on exactly as a launch at that effect:
// the same pictures at the same ticks from its start, the same syncs.
TEST(Viewer, JumpPlaysOnAsALaunchAtThatEffect) {
  const std::string dir = fresh_show_dir("viewer_jump");
  const struct {
    const char* keys;
    int32_t effect;
  } cases[] = {
      {"600:PageDown", 2}, {"600:PageUp", 1},   {"1500:Home", 1}, {"600:3", 3},         {"600:4", 4},
      {"600:5", 5},        {"600:6", 6},        {"600:7", 7},     {"600:8", 8},         {"600:9", 9},
      {"600:0", 10},       {"600:Shift+1", 11}, {"600:shift+2", 12}, {"600:Shift+3", 13}, {"600:Shift+4", 14},
      {"600:Shift+5", 15}, {"600:Shift+6", 16}, {"300:9,700:PageUp", 8},
  };
  for (const auto& c : cases) {
    // Each run plays on only as far as the comparison needs (500 ticks past the last key):
    // under the sanitizers on a busy machine the whole table takes minutes.
    const std::string keys = c.keys;
    const long long last_key = std::stoll(keys.substr(keys.rfind(',') == std::string::npos ? 0 : keys.rfind(',') + 1));
    const std::vector<std::string> jumped = after_last_start_of(
        offline_record(dir, {"MODE13_KEYS=" + keys, "MODE13_ESC_AT_TICK=" + std::to_string(last_key + 550)}), c.effect);
    const std::vector<std::string> launched = after_last_start_of(
        offline_record(dir, {"MODE13_START_EFFECT=" + std::to_string(c.effect), "MODE13_ESC_AT_TICK=500"}), c.effect);
    ASSERT_GT(launched.size(), 100u) << c.keys;
    ASSERT_GE(jumped.size(), launched.size()) << c.keys;
    for (size_t i = 0; i < launched.size(); ++i) ASSERT_EQ(jumped[i], launched[i]) << c.keys << ", line " << i;
  }
}

// PageDown on the last effect ends it and the show goes on to its closing line, as a
// player's "next" past its last track; PageUp on the first starts it again (above).
TEST(Viewer, NextPastTheLastEffectGoesToTheClosingLine) {
  const std::string dir = fresh_show_dir("viewer_past_last");
  const RunResult r = run_show_binary(dir, {"a", "b"},
                                      {"MODE13_BACKEND=offline", "MODE13_START_EFFECT=16", "MODE13_KEYS=100:PageDown",
                                       "MODE13_RECORD=record.txt", "MODE13_ESC_AT_TICK=2000"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("hutasten tehty, mutta parhaita ollaan suatana!\n"), std::string::npos) << r.out;
  const std::string record = read_text(dir + "/record.txt");
  EXPECT_EQ(record.find("jump to effect"), std::string::npos);
  EXPECT_EQ(record.find("effect 16 ", record.find("effect 16 ") + 1), std::string::npos) << "effect 16 again";
  EXPECT_EQ(record.find("frame 200 "), std::string::npos) << "the show went on after PageDown";
}

// MODE13_LOOP=1: the closing line, then the show from its start again, until Esc.
TEST(Viewer, LoopStartsTheShowAgainAfterTheClosingLine) {
  const std::string dir = fresh_data_dir("viewer_loop");
  write_bytes(dir + "/raw5.xm", write_xm(tone_module(40, 4, 2, 2, 125)));
  const RunResult r = run_show_binary(dir, {"a", "b"},
                                      {"MODE13_BACKEND=offline", "MODE13_LOOP=1", "MODE13_RECORD=record.txt",
                                       "MODE13_ESC_AT_TICK=1000"});
  EXPECT_EQ(r.status, 0);
  const std::string closing = "hutasten tehty, mutta parhaita ollaan suatana!\n";
  ASSERT_NE(r.out.find(closing), std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(r.out.size() - 22), "no harmittaa paljon...");
  const std::string record = read_text(dir + "/record.txt");
  const size_t again = record.find("effect 1 position 0", record.find("effect 16 "));
  ASSERT_NE(again, std::string::npos) << "the show starts again";
  EXPECT_NE(record.find("effect 2 position", again), std::string::npos);
}

TEST(Viewer, KeyScriptNamesAndErrors) {
  std::vector<ScriptedKey> keys;
  std::string error;
  ASSERT_TRUE(parse_key_script("900:Tab,5:pagedown,70:Shift+6,70:0,80:+,81:-,82:Right,83:Space,84:m", &keys, &error));
  ASSERT_EQ(keys.size(), 9u);
  EXPECT_EQ(keys[0].tick, 5);
  EXPECT_EQ(keys[0].command.action, ViewerAction::kNextEffect);
  EXPECT_EQ(keys[1].command.effect, 16);
  EXPECT_EQ(keys[2].command.effect, 10);
  EXPECT_EQ(keys.back().command.action, ViewerAction::kInspector);
  for (const char* bad : {"", "5", "5:", ":Tab", "x:Tab", "5:Shift+7", "5:F1", "5:Tab,", "-1:Tab", "5 :Tab"}) {
    EXPECT_FALSE(parse_key_script(bad, &keys, &error)) << bad;
    EXPECT_NE(error.find('"'), std::string::npos) << bad;
  }
  const RunResult r = run_show_binary(fresh_show_dir("viewer_bad_keys"), {"a", "b"},
                                      {"MODE13_BACKEND=offline", "MODE13_KEYS=600:PageDown,x"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "mode13: MODE13_KEYS: \"x\" is not TICK:KEY "
            "(keys: Space P Right PageDown PageUp Home 1..9 0 Shift+1..Shift+6 Tab M + - F)\n");
}

}  // namespace
