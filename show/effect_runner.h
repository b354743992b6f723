#pragma once
// The one frame loop every effect runs in. An effect is its state and three functions:
// the set-up, the per-tick body and the per-frame body; four facts say the rest.
#include <cstdint>
#include <cstring>

#include "control/frame_clock.h"
#include "machine/display.h"
#include "machine/ticks.h"
#include "viewer/viewer.h"

enum class FrameWait { kRetrace, kNextTick, kNone };  // what a frame waits for before its copy

struct FrameRules {
  int32_t end_position = 0;       // the song position the effect returns at ...
  bool end_from_start = false;    // ... or, when set, this many positions after the one it starts at
  uint8_t* shown_page = nullptr;  // the page copied to the screen
  FrameWait wait = FrameWait::kRetrace;
  bool clear_after_copy = false;  // the shown page is cleared once copied
  int32_t answer_ticks = 2;       // from a sync's release to the picture that answers it (music_set_answer_ticks)
};

// Called after each frame of every effect when set (--watch: a look at the data files).
extern void (*between_frames)();

// The set-up, then frames until the song reaches the end (or the viewer asks for another
// effect): the ticks since the last frame replayed, the frame drawn, the wait, the copy,
// the clear, the poll, and what the show does between frames.
template <class State, auto SetUp, auto Tick, auto Draw>
void run_frames(State& state, const FrameRules& rules) {
  SetUp(state);
  start_frame_loop();
  const int32_t end = rules.end_from_start ? song_position + rules.end_position : rules.end_position;
  do {
    catch_up_ticks([&] { Tick(state); });
    Draw(state);
    if (rules.wait == FrameWait::kRetrace) wait_vertical_retrace();
    if (rules.wait == FrameWait::kNextTick) wait_next_tick();
    copy_page_to_screen(rules.shown_page);
    if (rules.clear_after_copy) std::memset(rules.shown_page, 0, kScreenBytes);
    poll_music_state();
    if (between_frames) between_frames();
  } while (song_position < end && !effect_jump_pending());
}

// The same, with the state of its own.
template <class State, auto SetUp, auto Tick, auto Draw>
void run_effect_frames(const FrameRules& rules) {
  State state;
  run_frames<State, SetUp, Tick, Draw>(state, rules);
}
