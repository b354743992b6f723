#pragma once
// The music kit: a module player that also runs the refresh timer. Every call that
// can fail returns a result code (music/music_result.h); kMusicOk is 0.
#include <cstdint>

#include "music/music_result.h"
#include "music/song_map.h"

const char* music_error_text(int32_t code);
// Closes the kit, writes "MIDAS Error: " and the text to standard error, exits with 255.
[[noreturn]] void music_error_exit(int32_t code);

struct MusicModule;
struct MusicInfo {
  int32_t position;  // order position now heard, from 0
  int32_t row;       // row within its pattern, from 0
};
using RefreshCallback = void (*)();
using MusicSyncCallback = void (*)(int32_t value, int32_t position, int32_t row);

// Set by music_measure_refresh.
extern int32_t refresh_sync_ok;
extern double refresh_period;  // seconds between two retraces

void music_startup();                  // defaults: any device, 44100 Hz, stereo; or the answers kept
void music_sound_setup();              // the interactive device, rate and mode menus
int32_t music_measure_refresh();       // in mode 0x13
int32_t music_init();                  // opens the chosen device, else any, else silence
int32_t music_load_module(const char* file_name, MusicModule** module);  // again: in place of the one playing
int32_t music_start_timer(RefreshCallback callback);
int32_t music_play_module(MusicModule* module, int32_t first_position);
int32_t music_set_sync_callback(MusicSyncCallback callback);
int32_t music_get_info(MusicInfo* info);
// The loaded module's order count; its end has been heard once the heard position
// reaches it.
int32_t music_order_count();
// The loaded module's song map; nullptr while none is loaded.
const SongMap* music_song_map();
int32_t music_stop_module();
int32_t music_free_module(MusicModule* module);
int32_t music_close();

// For the backends: releases the rows of the module whose first sample has now been
// heard: the heard position and row move on and the sync callback runs for their W values.
void music_release_heard();
// How many ticks the running effect takes from a row's release to the picture that
// answers it: 2 where the answer is a palette change (it reaches the display a retrace
// after the frame that asks for it), 1 where it is drawn in the next frame. Rows are
// released that and half a tick more ahead of the ear, so that each answer is seen
// within half a tick of its row.
void music_set_answer_ticks(int32_t ticks);
