#pragma once
// The run from the command line to the closing line: options, the music kit and the
// refresh timer, the assets, the keyboard, and the sixteen effects in order.
#include <cstdint>

#include "platform/keyboard.h"
#include "platform/music_kit.h"

extern int32_t manual_sound_setup;
extern int32_t show_help;
extern MusicModule* song_module;
extern int32_t music_error;
extern KeyboardHandler saved_keyboard_vector;
extern uint8_t last_scancode;

void read_command_line(int argc, char** argv);
[[noreturn]] void print_help();
void init_music(int32_t manual_setup);
void shutdown_music();
void on_keyboard_interrupt(uint8_t scancode);

// The whole show; returns the exit status of a normal end.
int32_t run_show(int argc, char** argv);
