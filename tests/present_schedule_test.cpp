// Which pictures reach displays of other rates than the ticks', on simulated refreshes:
// every tick's picture at 70 Hz and above, the nearest one to each refresh below, the
// ticks left out spread evenly and never two side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <set>
#include <vector>

#include "machine/refresh_clock.h"
#include "output/present_schedule.h"

namespace {

constexpr double kSeconds = 10;
const double kTickSeconds = kVgaTickRate.period();  // 359200 / 25175000 s
const double kTickHz = 1.0 / kTickSeconds;

// A display's refreshes over kSeconds, each with the tick the schedule gives it.
std::vector<int64_t> ticks_of_refreshes(const PresentSchedule& schedule, double display_hz) {
  std::vector<int64_t> ticks;
  for (int64_t n = 0; n < static_cast<int64_t>(kSeconds * display_hz); ++n)
    ticks.push_back(tick_shown_at_refresh(schedule, n));
  return ticks;
}

struct FastDisplay {
  double hz;
  int32_t fewest_refreshes_a_tick, most_refreshes_a_tick;
};

void PrintTo(const FastDisplay& d, std::ostream* out) { *out << d.hz << " Hz"; }

class AtTheTickRateOrFaster : public testing::TestWithParam<FastDisplay> {};

TEST_P(AtTheTickRateOrFaster, EveryTickIsShownAndTheRepeatsAreEven) {
  const FastDisplay d = GetParam();
  const PresentSchedule schedule = make_present_schedule(d.hz);
  EXPECT_TRUE(shows_every_tick(schedule));
  const std::vector<int64_t> ticks = ticks_of_refreshes(schedule, d.hz);
  // Refreshes a tick, for every tick up to the last refresh's (its run may be cut short).
  std::vector<int32_t> refreshes_of(ticks.back() + 1, 0);
  for (size_t n = 0; n < ticks.size(); ++n) {
    if (n > 0) {
      EXPECT_LE(ticks[n] - ticks[n - 1], 1) << "refresh " << n << " left a tick out";
    }
    ++refreshes_of[ticks[n]];
  }
  EXPECT_NEAR(static_cast<double>(ticks.back()), kSeconds * kTickHz, 1.5);
  for (int64_t t = 0; t < ticks.back(); ++t) {
    EXPECT_GE(refreshes_of[t], d.fewest_refreshes_a_tick) << "tick " << t;
    EXPECT_LE(refreshes_of[t], d.most_refreshes_a_tick) << "tick " << t;
    EXPECT_TRUE(tick_is_shown(schedule, t)) << "tick " << t;
    EXPECT_TRUE(present_picture(schedule, t + 1, t)) << "tick " << t + 1;
  }
}

// 120 and 144 Hz: each picture for one or two refreshes, or two or three; 75 Hz: one,
// now and then two.
INSTANTIATE_TEST_SUITE_P(PresentSchedule, AtTheTickRateOrFaster,
                         testing::Values(FastDisplay{75, 1, 2}, FastDisplay{120, 1, 2}, FastDisplay{144, 2, 3},
                                         FastDisplay{100.5, 1, 2}));

struct SlowDisplay {
  double hz;
  int32_t shortest_gap, longest_gap;  // ticks from one tick left out to the next
};

void PrintTo(const SlowDisplay& d, std::ostream* out) { *out << d.hz << " Hz"; }

class SlowerThanTheTicks : public testing::TestWithParam<SlowDisplay> {};

TEST_P(SlowerThanTheTicks, EachRefreshShowsTheNearestTickAndTheDropsAreEven) {
  const SlowDisplay d = GetParam();
  const PresentSchedule schedule = make_present_schedule(d.hz);
  EXPECT_FALSE(shows_every_tick(schedule));
  const std::vector<int64_t> ticks = ticks_of_refreshes(schedule, d.hz);
  std::set<int64_t> shown;
  for (size_t n = 0; n < ticks.size(); ++n) {
    const double refresh_time = static_cast<double>(n) / d.hz;
    // The nearest tick: no other tick's start is closer to the refresh.
    EXPECT_LE(std::fabs(static_cast<double>(ticks[n]) * kTickSeconds - refresh_time), kTickSeconds / 2 + 1e-9)
        << "refresh " << n << " shows tick " << ticks[n];
    if (n > 0) {
      EXPECT_GE(ticks[n] - ticks[n - 1], 1) << "refresh " << n << " shows a picture again";
      EXPECT_LE(ticks[n] - ticks[n - 1], 2) << "refresh " << n << " leaves two ticks side by side out";
    }
    shown.insert(ticks[n]);
  }
  std::vector<int64_t> dropped;
  for (int64_t t = 0; t <= ticks.back(); ++t) {
    EXPECT_EQ(tick_is_shown(schedule, t), shown.count(t) == 1) << "tick " << t;
    // A show copying every tick presents exactly the ticks shown.
    EXPECT_EQ(present_picture(schedule, t, t - 1), t == 0 || shown.count(t) == 1) << "tick " << t;
    if (!shown.count(t)) dropped.push_back(t);
  }
  // As many ticks left out as the two rates differ by, spread evenly: the gaps between
  // them all within one of the ideal one.
  const double ideal_gap = kTickHz / (kTickHz - d.hz);
  EXPECT_NEAR(static_cast<double>(dropped.size()), kSeconds * (kTickHz - d.hz), 1.5);
  ASSERT_GE(dropped.size(), 2u);
  for (size_t i = 1; i < dropped.size(); ++i) {
    const int64_t gap = dropped[i] - dropped[i - 1];
    EXPECT_GE(gap, d.shortest_gap) << "after tick " << dropped[i - 1];
    EXPECT_LE(gap, d.longest_gap) << "after tick " << dropped[i - 1];
    EXPECT_LT(std::fabs(static_cast<double>(gap) - ideal_gap), 1.0) << "after tick " << dropped[i - 1];
  }
}

// 60 Hz leaves about 10 ticks of the 70 out each second, one in every 6.95; 59.94 Hz one
// in 6.91; 50 Hz one in 3.49.
INSTANTIATE_TEST_SUITE_P(PresentSchedule, SlowerThanTheTicks,
                         testing::Values(SlowDisplay{60, 6, 7}, SlowDisplay{59.94, 6, 7}, SlowDisplay{50, 3, 4},
                                         SlowDisplay{56.25, 5, 6}));

TEST(PresentSchedule, UnknownAndTheTicksOwnRateShowEveryTickOnce) {
  const double kNotANumber = std::nan(""), kEndless = HUGE_VAL;
  for (const double hz : {0.0, -1.0, kNotANumber, kEndless, 70.0, 70.086, 70.3, 1e9}) {
    const PresentSchedule schedule = make_present_schedule(hz);
    EXPECT_TRUE(shows_every_tick(schedule)) << hz;
    for (int64_t n = 0; n < 2000; ++n) {
      EXPECT_EQ(tick_shown_at_refresh(schedule, n), n) << hz;
      EXPECT_EQ(first_refresh_showing(schedule, n), n) << hz;
    }
  }
  // Below half a percent off the ticks' rate is a display of its own.
  EXPECT_FALSE(shows_every_tick(make_present_schedule(69.6)));
  EXPECT_TRUE(shows_every_tick(make_present_schedule(70.5)));
}

TEST(PresentSchedule, FirstRefreshShowingATickIsWhereItsPictureOrALaterOneBegins) {
  for (const double hz : {50.0, 59.94, 60.0, 75.0, 144.0, 30.0}) {
    const PresentSchedule schedule = make_present_schedule(hz);
    for (int64_t t = 0; t < 3000; ++t) {
      const int64_t n = first_refresh_showing(schedule, t);
      EXPECT_GE(tick_shown_at_refresh(schedule, n), t) << hz << " Hz, tick " << t;
      if (n > 0) {
        EXPECT_LT(tick_shown_at_refresh(schedule, n - 1), t) << hz << " Hz, tick " << t;
      }
    }
  }
}

// A show that copies every `every` ticks on a slow display: each refresh shows the latest
// copy made by the tick it shows, and that copy was presented; no two presented copies
// wait for the same refresh.
TEST(PresentSchedule, ShowsCopyingLessOftenThanEveryTickPresentWhatTheRefreshesShow) {
  struct Case {
    double hz;
    int64_t every;
    bool every_copy_presented;
  };
  for (const Case c : {Case{60, 1, false}, Case{60, 2, true}, Case{59.94, 3, true}, Case{50, 1, false},
                       Case{50, 2, true}, Case{30, 1, false}, Case{30, 2, false}, Case{30, 3, true}}) {
    const PresentSchedule schedule = make_present_schedule(c.hz);
    std::vector<int64_t> presented;
    bool all = true;
    for (int64_t t = 0, previous = -1; t < 2000; previous = t, t += c.every) {
      if (present_picture(schedule, t, previous)) presented.push_back(t);
      else all = false;
    }
    EXPECT_EQ(all, c.every_copy_presented) << c.hz << " Hz, every " << c.every;
    for (size_t i = 1; i < presented.size(); ++i)
      EXPECT_NE(first_refresh_showing(schedule, presented[i]), first_refresh_showing(schedule, presented[i - 1]))
          << c.hz << " Hz, every " << c.every << ", tick " << presented[i];
    for (int64_t n = 0; tick_shown_at_refresh(schedule, n) < 2000 - c.every; ++n) {
      const int64_t tick = tick_shown_at_refresh(schedule, n);
      const int64_t latest_copy = tick - tick % c.every;
      EXPECT_TRUE(std::binary_search(presented.begin(), presented.end(), latest_copy))
          << c.hz << " Hz, every " << c.every << ", refresh " << n;
    }
  }
}

TEST(PresentSchedule, FirstCopyAlwaysGoes) {
  const PresentSchedule schedule = make_present_schedule(60);
  for (int64_t t = 0; t < 200; ++t) {
    EXPECT_TRUE(present_picture(schedule, t, -1)) << t;
    EXPECT_TRUE(present_picture(schedule, t, t)) << t;
    EXPECT_TRUE(present_picture(schedule, t, INT64_MIN / 2)) << t;
  }
}

// Hours in: the arithmetic is exact, so the pattern is the one of the first seconds.
TEST(PresentSchedule, TheSamePatternHoursIn) {
  const PresentSchedule schedule = make_present_schedule(60);
  const int64_t hours_in = 24 * 3600 * 60;  // a day of 60 Hz refreshes
  for (int64_t n = hours_in; n < hours_in + 5000; ++n) {
    const int64_t step = tick_shown_at_refresh(schedule, n + 1) - tick_shown_at_refresh(schedule, n);
    EXPECT_TRUE(step == 1 || step == 2) << n;
    const double exact = static_cast<double>(n) * kTickHz / 60.0;
    EXPECT_LE(std::fabs(static_cast<double>(tick_shown_at_refresh(schedule, n)) - exact), 0.5 + 1e-6) << n;
  }
}

}  // namespace
