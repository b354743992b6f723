#pragma once
// Hooks into the offline backend, for tests and the capture program: every frame shown
// and every block of audio, in lockstep with the virtual clock.
#include <cstdint>

#include "output/show_record.h"

using FrameHook = void (*)(const uint8_t* video, const uint8_t* dac, int64_t tick);
using AudioHook = void (*)(const int16_t* samples, int64_t frames, int32_t channels);

void set_offline_frame_hook(FrameHook hook);
void set_offline_audio_hook(AudioHook hook);

// The virtual display time in ticks (retraces since the platform came up).
int64_t offline_display_tick();

// Replaces the running backend with a fresh offline one at tick 0 (tests, capture).
void restart_offline_backend();
