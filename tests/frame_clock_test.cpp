// Ticks, the catch-up loop and the retrace wait on the offline clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "backends/offline.h"
#include "control/frame_clock.h"
#include "machine/display.h"
#include "machine/refresh_clock.h"
#include "music/music_kit.h"

namespace {

class FrameClock : public ::testing::Test {
 protected:
  void SetUp() override {
    restart_offline_backend();
    music_startup();
    music_start_timer(on_retrace_tick);
  }
  void TearDown() override { music_close(); }
};

TEST_F(FrameClock, CatchUpRunsOncePerTickAndAtLeastOnce) {
  start_frame_loop();
  int passes = 0;
  catch_up_ticks([&] { ++passes; });
  EXPECT_EQ(passes, 1);  // no tick yet
  for (int i = 0; i < 3; ++i) wait_next_tick();
  passes = 0;
  std::vector<int32_t> indexes;
  catch_up_ticks([&] {
    ++passes;
    indexes.push_back(tick_index);
  });
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(indexes, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(ticks_this_frame, 3);
}

TEST_F(FrameClock, TicksDuringTheCatchUpAreNotReplayed) {
  start_frame_loop();
  wait_next_tick();
  catch_up_ticks([] { wait_next_tick(); });  // a slow body: one more tick passes
  EXPECT_EQ(last_frame, frame_counter.load());
  int passes = 0;
  catch_up_ticks([&] { ++passes; });
  EXPECT_EQ(passes, 1);
}

TEST_F(FrameClock, EveryFrameCostsAtLeastOneTick) {
  uint8_t page[kScreenBytes] = {};
  set_mode(kModeGraphics);
  const int32_t start = frame_counter.load();
  copy_page_to_screen(page);  // the first copy: nothing to wait for
  copy_page_to_screen(page);  // again within the same tick: the next tick comes first
  EXPECT_EQ(frame_counter.load() - start, 1);
  wait_vertical_retrace();
  copy_page_to_screen(page);  // a tick has passed since the last copy
  EXPECT_EQ(frame_counter.load() - start, 2);
}

TEST(RetraceWait, ReturnsAtTheStartOfTheNextRetrace) {
  const double p = kVgaTickRate.period();
  const double retrace = p * kRetraceFraction;
  struct Case {
    const char* when;
    double t;
    double returns;
  };
  const Case cases[] = {
      {"at the start of a retrace", 5 * p, 6 * p},
      {"inside a retrace", 5 * p + retrace / 2, 6 * p},
      {"just after a retrace ended", 5 * p + retrace * 1.01, 6 * p},
      {"just before a retrace begins", 6 * p - retrace / 10, 6 * p},
      {"in the middle of the frame", 5.5 * p, 6 * p},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(retrace_wait_end(c.t, p), c.returns) << c.when;
  EXPECT_NEAR(p, 1 / 70.086, 1e-6);
}

}  // namespace

namespace {

TEST(RefreshMeasurement, HiccupsDoNotTripItButIrregularTicksDo) {
  const double p = kVgaTickRate.period();
  std::vector<double> steady(25, 0.00016);
  EXPECT_TRUE(refresh_is_steady(steady, p));
  // One wait 60 ms late: the four after it find their retrace already past.
  std::vector<double> hiccup = steady;
  for (int i = 10; i < 15; ++i) hiccup[i] = 0.060 - (i - 10) * p;
  EXPECT_TRUE(refresh_is_steady(hiccup, p));
  // A busy machine: every wait a few milliseconds late.
  std::vector<double> busy;
  for (int i = 0; i < 25; ++i) busy.push_back(0.0005 + 0.0001 * (i * 7 % 25));
  EXPECT_TRUE(refresh_is_steady(busy, p));
  // A timer that ticks at 60 Hz drifts further behind every retrace; one that wakes
  // half a period late as often as not is no refresh either.
  std::vector<double> sixty_hertz, ragged = steady;
  for (int i = 0; i < 25; ++i) sixty_hertz.push_back((i + 1) * (1 / 60.0 - p));
  for (int i = 0; i < 25; i += 2) ragged[i] = 0.5 * p;
  EXPECT_FALSE(refresh_is_steady(sixty_hertz, p));
  EXPECT_FALSE(refresh_is_steady(ragged, p));
}

}  // namespace

#include "output/vga_fit.h"

namespace {

TEST(VgaFit, FourThreePictureCentredWithWholeNumberPrescale) {
  struct Case {
    int32_t w, h;
    VgaFit fit;
  };
  const Case cases[] = {
      {960, 720, {0, 0, 960, 720, 3, 4}},      // 3 x 3.6 wanted: 960x800 first
      {640, 480, {0, 0, 640, 480, 2, 3}},      // 2 x 2.4: 640x600 first
      {1280, 720, {160, 0, 960, 720, 3, 4}},   // bars left and right
      {800, 800, {0, 100, 800, 600, 3, 3}},    // bars above and below
      {1600, 1200, {0, 0, 1600, 1200, 5, 6}},  // exactly whole numbers
  };
  for (const Case& c : cases) {
    const VgaFit f = fit_vga_picture(c.w, c.h);
    EXPECT_EQ((std::vector<int32_t>{f.x, f.y, f.width, f.height, f.scale_x, f.scale_y}),
              (std::vector<int32_t>{c.fit.x, c.fit.y, c.fit.width, c.fit.height, c.fit.scale_x, c.fit.scale_y}))
        << c.w << "x" << c.h;
  }
}

}  // namespace
