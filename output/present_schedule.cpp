#include "output/present_schedule.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Rates this close to the ticks' count as the ticks' own (a 70 Hz mode under 70.086 Hz).
constexpr double kSameRateShare = 0.005;
// Above this a refresh rate is no display's.
constexpr double kHighestDisplayHz = 10000.0;
// A copy further than this after the previous one expects no next one soon.
constexpr int64_t kLongestCopyGap = 1 << 20;

using Wide = __int128;

Wide floor_div(Wide a, Wide b) {  // b > 0
  const Wide q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

PresentSchedule make_present_schedule(double display_hz, TickRate ticks) {
  const double tick_hz = static_cast<double>(ticks.seconds_den) / static_cast<double>(ticks.seconds_num);
  if (!std::isfinite(display_hz) || display_hz <= 0 || display_hz > kHighestDisplayHz ||
      std::fabs(display_hz - tick_hz) <= kSameRateShare * tick_hz)
    return {};
  const int64_t millihertz = std::llround(display_hz * 1000.0);
  // Ticks per refresh: (den / num ticks a second) / (millihertz / 1000 refreshes a second).
  int64_t num = ticks.seconds_den * 1000;
  int64_t den = ticks.seconds_num * millihertz;
  const int64_t common = std::gcd(num, den);
  num /= common;
  den /= common;
  return {num, den};
}

bool shows_every_tick(const PresentSchedule& s) { return s.ticks_per_refresh_num <= s.ticks_per_refresh_den; }

// Refresh n comes n * num / den ticks after tick 0 and shows the nearest tick:
// floor(n * num / den + 1/2).
int64_t tick_shown_at_refresh(const PresentSchedule& s, int64_t refresh) {
  const Wide num = s.ticks_per_refresh_num, den = s.ticks_per_refresh_den;
  return static_cast<int64_t>(floor_div(2 * refresh * num + den, 2 * den));
}

// The least n with n * num / den + 1/2 >= tick: ceil((2 tick - 1) den / (2 num)).
int64_t first_refresh_showing(const PresentSchedule& s, int64_t tick) {
  const Wide num = s.ticks_per_refresh_num, den = s.ticks_per_refresh_den;
  const Wide n = -floor_div(-(2 * Wide{tick} - 1) * den, 2 * num);
  return static_cast<int64_t>(std::max<Wide>(n, 0));
}

bool tick_is_shown(const PresentSchedule& s, int64_t tick) {
  return tick_shown_at_refresh(s, first_refresh_showing(s, tick)) == tick;
}

bool present_picture(const PresentSchedule& s, int64_t tick, int64_t previous_tick) {
  if (previous_tick < 0 || previous_tick >= tick) return true;
  const int64_t next = tick + std::min(tick - previous_tick, kLongestCopyGap);
  return first_refresh_showing(s, tick) != first_refresh_showing(s, next);
}
