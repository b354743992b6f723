#pragma once
// The emulated display's timing. Mode 0x13 refreshes every 800 x 449 dots of a
// 25.175 MHz clock (70.086 Hz); without a measured refresh the timer runs at 70 Hz.
#include <cstdint>
#include <vector>

struct TickRate {
  int64_t seconds_num;  // one tick lasts seconds_num / seconds_den seconds
  int64_t seconds_den;
  double period() const { return static_cast<double>(seconds_num) / static_cast<double>(seconds_den); }
};

constexpr TickRate kVgaTickRate{800 * 449, 25175000};
constexpr TickRate kFallbackTickRate{1, 70};

// The exact rate of a tick `period` seconds long: the VGA's, else the timer's fallback.
inline TickRate tick_rate_of_period(double period) {
  return period == kVgaTickRate.period() ? kVgaTickRate : kFallbackTickRate;
}
// The vertical retrace (the status bit) lasts two of the 449 lines.
constexpr double kRetraceFraction = 2.0 / 449.0;

// Audio sample frames from the start of tick 0 to the start of tick `tick`, exactly.
inline int64_t samples_until_tick(int64_t tick, int32_t rate, TickRate r) {
  return tick * rate * r.seconds_num / r.seconds_den;
}

// The time at which a retrace wait that begins at `t` returns: it lets a running
// retrace end, then waits for the next one to begin. Times in seconds from the first
// retrace; retraces begin at multiples of `period`.
double retrace_wait_end(double t, double period);

// Whether a run of waits for successive retraces shows steady ticks, from how late each
// wait woke (seconds after the retrace it waited for). A shared machine oversleeps now
// and then by tens of milliseconds, and the waits after such a hiccup find their
// retrace already past; judged by the median, a few of those do not count against it.
bool refresh_is_steady(std::vector<double> lateness, double period);
