/*
 * Holds the shared clock state: the tick counter bumped by the refresh timer, the counters of the
 * catch-up loop, the polled song position and row, and five sync flags. The music's sync callback
 * turns a W value into flag bits, raises those flags and keeps a short history of what it heard.
 * Flags are lowered only by clear_sync_flags or by the effects themselves.
 */
#include "control/frame_clock.h"

#include <deque>

#include "music/music_kit.h"

int32_t last_frame = 0;
int32_t ticks_this_frame = 0;
int32_t tick_index = 0;
int32_t song_position = 0;
int32_t song_row = 0;
int32_t frames_drawn = 0;
int32_t frames_after_several_ticks = 0;

std::atomic<int32_t> sync_hit{0};
std::atomic<int32_t> sync_flag2{0};
std::atomic<int32_t> sync_flag3{0};
std::atomic<int32_t> sync_flag4{0};
std::atomic<int32_t> sync_flag5{0};

void on_retrace_tick() { frame_counter.fetch_add(1); }

int32_t sync_flags_raised(int32_t value) {
  // Values 1, 17 and 18 all raise sync_hit. Values 2 to 5 each raise bit value - 1, so 3 gives 4,
  // which is sync_flag3. Any other value raises nothing but is still recorded.
  switch (value) {
    case 1:
    case 17:
    case 18: return 1;
    case 2: return 2;
    case 3: return 4;
    case 4: return 8;
    case 5: return 16;
    default: return 0;
  }
}

static std::deque<HeardSync> heard_syncs;

void on_music_sync(int32_t value, int32_t position, int32_t row) {
  const int32_t flags = sync_flags_raised(value);
  if (flags & 1) sync_hit = 1;
  if (flags & 2) sync_flag2 = 1;
  if (flags & 4) sync_flag3 = 1;
  if (flags & 8) sync_flag4 = 1;
  if (flags & 16) sync_flag5 = 1;
  heard_syncs.push_back({value, position, row, frame_counter.load(), flags});
  // Keeps at most kRecentSyncs entries by dropping the oldest once one too many has been added.
  if (heard_syncs.size() > kRecentSyncs) heard_syncs.pop_front();
}

std::vector<HeardSync> recent_syncs() { return {heard_syncs.begin(), heard_syncs.end()}; }

void clear_sync_flags() {
  sync_hit = 0;
  sync_flag2 = 0;
  sync_flag3 = 0;
  sync_flag4 = 0;
  sync_flag5 = 0;
}

void poll_music_state() {
  MusicInfo info{};
  const int32_t result = music_get_info(&info);
  // On any result but kMusicOk, music_error_exit is reached before song_position and song_row are
  // touched.
  if (result != kMusicOk) music_error_exit(result);
  song_position = info.position;
  song_row = info.row;
}
