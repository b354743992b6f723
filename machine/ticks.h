#pragma once
// Display-refresh ticks: the clock of all animation.
#include <atomic>
#include <cstdint>

// Ticks since the refresh timer was started; written only by the timer's callback.
extern std::atomic<int32_t> frame_counter;

// Returns once frame_counter differs from its value at the call, that is at the next tick.
void wait_next_tick();
