/*
 * Two timing calculations on plain seconds: where a retrace wait ends, and whether measured
 * wake-up delays look steady by their median.
 */
#include "machine/refresh_clock.h"

#include <algorithm>
#include <cmath>

double retrace_wait_end(double t, double period) {
  const double retrace = period * kRetraceFraction;
  double k = std::floor(t / period);
  // With period 1, a wait at 3.002 lies inside the retrace that ends near 3.00445, so it moves
  // there and returns 4; a wait at 3.5 also returns 4.
  if (t - k * period < retrace) t = k * period + retrace;  // inside one: wait for its end
  k = std::floor(t / period);
  return (k + 1) * period;
}

bool refresh_is_steady(std::vector<double> lateness, double period) {
  if (lateness.empty()) return false;
  std::sort(lateness.begin(), lateness.end());
  // After sorting, this is the element at size/2, the upper middle for an even count: with 4 waits
  // it is the third smallest.
  return lateness[lateness.size() / 2] < 0.25 * period;
}
