/*
 * Timing for the emulated refresh: where a wait for the next retrace ends, and whether a series of
 * measured wake times keeps the expected period.
 */
#include "platform/refresh_clock.h"

#include <algorithm>
#include <cmath>

double retrace_wait_end(double t, double period) {
  const double retrace = period * kRetraceFraction;
  double k = std::floor(t / period);
  // A time inside the retrace at the start of a period is moved to the retrace's end, so the wait
  // goes to the next period's start, not back to this one's.
  if (t - k * period < retrace) t = k * period + retrace;  // inside one: wait for its end
  k = std::floor(t / period);
  return (k + 1) * period;
}

bool refresh_is_steady(const std::vector<double>& wakes, double period) {
  if (wakes.size() < 3) return false;
  std::vector<double> intervals;
  for (size_t i = 1; i < wakes.size(); ++i) intervals.push_back(wakes[i] - wakes[i - 1]);
  std::sort(intervals.begin(), intervals.end());
  const double median = intervals[intervals.size() / 2];
  const auto near = std::count_if(intervals.begin(), intervals.end(),
                                  [&](double d) { return std::fabs(d - period) < 0.25 * period; });
  // Steady means the median interval is within 5% of the period and at least half of the intervals
  // are within 25%; 25 wakes give 24 intervals, of which 12 must be near.
  return std::fabs(median - period) < 0.05 * period && near * 2 >= static_cast<long>(intervals.size());
}
