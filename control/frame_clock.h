#pragma once
// The frame clock every effect runs on: refresh ticks, the catch-up loop that replays
// them, the polled song position and row, and the flags raised by the music's syncs.
#include <atomic>
#include <cstdint>
#include <vector>

#include "machine/ticks.h"
#include "viewer/inspector_view.h"

extern int32_t last_frame;        // frame_counter at the end of the previous catch-up
extern int32_t ticks_this_frame;  // ticks replayed by the current catch-up
extern int32_t tick_index;        // pass of the current catch-up, from 0

// What the player reported at the latest poll.
extern int32_t song_position;
extern int32_t song_row;

// Raised to 1 by the music's syncs, cleared only by effects; they outlive effects.
extern std::atomic<int32_t> sync_hit;
extern std::atomic<int32_t> sync_flag2;
extern std::atomic<int32_t> sync_flag3;
extern std::atomic<int32_t> sync_flag4;
extern std::atomic<int32_t> sync_flag5;

// Frames drawn, and those that followed more than one tick (a slow frame), since start.
extern int32_t frames_drawn;
extern int32_t frames_after_several_ticks;

// The refresh timer's callback: one more tick.
void on_retrace_tick();
// The player's sync callback, for every W command of a row it starts.
void on_music_sync(int32_t value, int32_t position, int32_t row);
// The flags a W of `value` raises: bit 0 sync_hit, bit 1 sync_flag2 ... bit 4 sync_flag5.
int32_t sync_flags_raised(int32_t value);
// The last few W commands heard, oldest first.
std::vector<HeardSync> recent_syncs();
// All five flags down, as at start-up.
void clear_sync_flags();
// Asks the player where the song is; an error ends the program.
void poll_music_state();

// Before an effect's first frame.
inline void start_frame_loop() { last_frame = frame_counter.load(); }

// Runs the per-tick body once for every tick since the previous frame, and at least once.
template <class PerTick>
void catch_up_ticks(PerTick&& per_tick) {
  ticks_this_frame = frame_counter.load() - last_frame;
  ++frames_drawn;
  if (ticks_this_frame > 1) ++frames_after_several_ticks;
  tick_index = 0;
  do {
    per_tick();
    ++tick_index;
  } while (tick_index < ticks_this_frame);
  last_frame = frame_counter.load();
}
