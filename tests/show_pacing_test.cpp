// The default show as its audience takes it, measured on the picture lines of the record:
// how long the screen is black, how long one picture stays on it unchanged, and whether
// every sync the music sends shows on screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "output/show_record.h"
#include "tests/test_support.h"

namespace {

constexpr double kTicksPerSecond = 70.086;

TEST(PictureLook, SameColoursLookTheSameWhateverTheirIndices) {
  std::vector<uint8_t> pixels(64000, 1), other(64000, 7);
  uint8_t dac[768] = {}, other_dac[768] = {};
  dac[3] = dac[4] = dac[5] = 63;              // index 1 white
  other_dac[21] = other_dac[22] = other_dac[23] = 63;  // index 7 white
  const PictureLook white = look_of_picture(pixels.data(), dac);
  EXPECT_NEAR(white.brightness, 255.0, 0.01);
  EXPECT_EQ(white.colours, look_of_picture(other.data(), other_dac).colours);
  // An unused entry changing is not seen; a used one is.
  dac[200 * 3] = 40;
  EXPECT_EQ(white.colours, look_of_picture(pixels.data(), dac).colours);
  dac[5] = 62;
  EXPECT_NE(white.colours, look_of_picture(pixels.data(), dac).colours);
  pixels[31999] = 0;
  EXPECT_NEAR(look_of_picture(pixels.data(), dac).brightness, 255.0 * (1 - 0.114 / 63) * 63999 / 64000, 0.01);
}

struct Shown {
  int64_t tick;
  double brightness;
  uint32_t colours;
  int effect;
};

struct Heard {
  int value, position, row;
  int64_t tick;    // released at
  int64_t sample;  // its row's first sample in the music
  int effect;
};

struct ShowLook {
  std::vector<Shown> pictures;
  std::vector<Heard> syncs;
  int64_t music_start_tick = 0;
};

ShowLook read_look(const std::string& record) {
  ShowLook look;
  std::stringstream lines(record);
  int effect = 0;
  for (std::string line; std::getline(lines, line);) {
    long long tick = 0;
    double brightness = 0;
    unsigned colours = 0;
    long long sample = 0;
    Heard h{};
    int position = 0;
    if (std::sscanf(line.c_str(), "picture tick %lld brightness %lf colours %x", &tick, &brightness, &colours) == 3)
      look.pictures.push_back({tick, brightness, colours, effect});
    else if (std::sscanf(line.c_str(), "sync %d position %d row %d frame_counter %lld sample %lld", &h.value,
                         &h.position, &h.row, &tick, &sample) == 5)
      look.syncs.push_back({h.value, h.position, h.row, tick, sample, effect});
    else if (std::sscanf(line.c_str(), "music from position %d frame_counter %lld", &position, &tick) == 2)
      look.music_start_tick = tick;
    else if (std::sscanf(line.c_str(), "effect %d position %d", &effect, &position) != 2)
      continue;
  }
  return look;
}

struct Stretch {
  Shown first;
  int64_t ticks;
};

// The runs of pictures for which `belongs(first, later)` holds, with how long each stays
// on screen (until the next picture outside it, or one tick past the last picture).
template <typename Belongs>
std::vector<Stretch> stretches(const std::vector<Shown>& pictures, Belongs belongs) {
  std::vector<Stretch> found;
  for (size_t i = 0; i < pictures.size();) {
    size_t j = i + 1;
    while (j < pictures.size() && belongs(pictures[i], pictures[j])) ++j;
    const int64_t end = j < pictures.size() ? pictures[j].tick : pictures.back().tick + 1;
    found.push_back({pictures[i], end - pictures[i].tick});
    i = j;
  }
  return found;
}

std::string describe(const Stretch& s) {
  char text[96];
  std::snprintf(text, sizeof text, "%.2f s from tick %lld in effect %d", s.ticks / kTicksPerSecond,
                static_cast<long long>(s.first.tick), s.first.effect);
  return text;
}

class ShowPacing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // ctest runs each test in a process of its own, side by side: a folder each.
    const std::string dir = fresh_show_dir("show_pacing_" + std::to_string(getpid()));
    const RunResult r = run_show_binary(dir, {"a", "b"}, {"MODE13_TICKS_PER_FRAME=1", "MODE13_RECORD=record.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    look = new ShowLook(read_look(read_text(dir + "/record.txt")));
  }
  static void TearDownTestSuite() { delete look; }
  static ShowLook* look;
};
ShowLook* ShowPacing::look = nullptr;

TEST_F(ShowPacing, NoLongBlackAndLittleInAll) {
  ASSERT_GT(look->pictures.size(), 20000u);
  constexpr double kBlack = 2.0;  // mean brightness of 255
  const auto black = [](const Shown& p) { return p.brightness < kBlack; };
  int64_t total = 0;
  for (const Stretch& s : stretches(look->pictures, [&](const Shown& a, const Shown& b) { return black(a) == black(b); })) {
    if (!black(s.first)) continue;
    total += s.ticks;
    EXPECT_LE(s.ticks / kTicksPerSecond, 1.5) << "black for " << describe(s);
  }
  EXPECT_LE(total / kTicksPerSecond, 10.0) << "black in all";
}

TEST_F(ShowPacing, NoPictureStaysStillForTwoSeconds) {
  for (const Stretch& s :
       stretches(look->pictures, [](const Shown& a, const Shown& b) { return a.colours == b.colours; }))
    EXPECT_LE(s.ticks / kTicksPerSecond, 2.0) << "one picture for " << describe(s);
}

TEST_F(ShowPacing, EverySyncChangesThePictureWithinFourTicks) {
  const std::vector<Shown>& pictures = look->pictures;
  ASSERT_GT(look->syncs.size(), 100u);
  for (const Heard& sync : look->syncs) {
    auto after = std::upper_bound(pictures.begin(), pictures.end(), sync.tick,
                                  [](int64_t t, const Shown& p) { return t < p.tick; });
    ASSERT_NE(after, pictures.begin());
    const uint32_t before = (after - 1)->colours;
    bool changed = false;
    for (; after != pictures.end() && after->tick <= sync.tick + 4; ++after) changed |= after->colours != before;
    EXPECT_TRUE(changed) << "W" << sync.value << " at position " << sync.position << " row " << sync.row << " (tick "
                         << sync.tick << ") leaves the picture as it was";
  }
}

// A flash is seen as its row is heard: the picture where it reaches halfway to its peak
// (looked for from four ticks before the row's first sample to six after) comes within
// two thirds of a tick of that sample, whether the effect answers in its next frame or,
// with a palette change, a retrace later; the middle of them within 4 ms. Effects 9 and
// 14 flash on every W, one way each.
TEST_F(ShowPacing, FlashesAreSeenAsTheirRowsAreHeard) {
  const std::vector<Shown>& pictures = look->pictures;
  std::vector<double> brightness;
  for (const Shown& p : pictures) brightness.push_back(p.brightness);
  std::vector<double> late_ms;
  for (const Heard& sync : look->syncs) {
    if (sync.effect != 9 && sync.effect != 14) continue;
    const double row_tick = look->music_start_tick + sync.sample * kTicksPerSecond / 44100.0;
    const auto at_tick = [&](double tick) {
      return static_cast<size_t>(std::lower_bound(pictures.begin(), pictures.end(), tick,
                                                  [](const Shown& p, double t) { return p.tick < t; }) -
                                 pictures.begin());
    };
    const int64_t flash = flash_picture(brightness, at_tick(row_tick - 4), at_tick(row_tick + 6), 8);
    if (flash < 0) continue;
    late_ms.push_back((pictures[flash].tick - row_tick) * 1000.0 / kTicksPerSecond);
    EXPECT_LE(std::abs(late_ms.back()), 1000.0 / kTicksPerSecond * 0.65)
        << "W" << sync.value << " at position " << sync.position << " row " << sync.row << " flashes "
        << late_ms.back() << " ms after its row";
  }
  ASSERT_GE(late_ms.size(), 30u) << "flashes found";
  std::nth_element(late_ms.begin(), late_ms.begin() + late_ms.size() / 2, late_ms.end());
  EXPECT_LE(std::abs(late_ms[late_ms.size() / 2]), 4.0) << "median";
}

}  // namespace
