#include "control/frame_clock.h"

#include "platform/music_kit.h"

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

void on_music_sync(int32_t value, int32_t, int32_t) {
  switch (value) {
    case 1:
    case 17:
    case 18: sync_hit = 1; break;
    case 2: sync_flag2 = 1; break;
    case 3: sync_flag3 = 1; break;
    case 4: sync_flag4 = 1; break;
    case 5: sync_flag5 = 1; break;
    default: break;
  }
}

void poll_music_state() {
  MusicInfo info{};
  const int32_t result = music_get_info(&info);
  if (result != kMusicOk) music_error_exit(result);
  song_position = info.position;
  song_row = info.row;
}
