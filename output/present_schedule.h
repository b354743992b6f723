#pragma once
// Which of the show's pictures reach a display whose refresh is not the ticks'. Each
// refresh of the display shows the picture of the tick nearest to it in time (refresh 0
// at the start of tick 0; a refresh halfway between two ticks takes the later one). On a
// display at the tick rate or faster every tick's picture is shown, and the pictures that
// stay up a refresh longer are spread evenly; on a slower one (60, 59.94, 50 Hz) the
// ticks left out are spread evenly, and no two side by side while the display runs at
// more than half the tick rate.
#include <cstdint>

#include "machine/refresh_clock.h"

// Ticks per refresh, ticks_per_refresh_num / ticks_per_refresh_den, in lowest terms:
// 1/1 where every tick has a refresh of its own.
struct PresentSchedule {
  int64_t ticks_per_refresh_num = 1;
  int64_t ticks_per_refresh_den = 1;
};

// The schedule for a display refreshing `display_hz` times a second (fractions count to
// the millihertz). Unknown (0 or less) and rates within half a percent of the tick rate
// (a 70 Hz mode under 70.086 Hz ticks) give one refresh per tick: the display then paces
// the pictures itself.
PresentSchedule make_present_schedule(double display_hz, TickRate ticks = kVgaTickRate);

// Whether every tick's picture is shown: the display is at the tick rate or faster.
bool shows_every_tick(const PresentSchedule& schedule);

// The tick whose picture refresh `refresh` (0 or more) shows.
int64_t tick_shown_at_refresh(const PresentSchedule& schedule, int64_t refresh);

// The first refresh that shows the picture of tick `tick` (0 or more) or of a later one.
int64_t first_refresh_showing(const PresentSchedule& schedule, int64_t tick);

// Whether some refresh shows the picture of tick `tick`.
bool tick_is_shown(const PresentSchedule& schedule, int64_t tick);

// What a backend presenting on the display's refresh asks at each copy: whether the
// picture of tick `tick`, copied after one of `previous_tick`, goes to the display. It
// does not when the next picture, expected as many ticks after it as it came after the
// previous one, would take the same refresh (so a show copying every tick presents the
// ticks some refresh shows, one copying every other tick on a 60 Hz display all of them).
// A first copy (`previous_tick` negative or not before `tick`) always goes.
bool present_picture(const PresentSchedule& schedule, int64_t tick, int64_t previous_tick);
