#pragma once
// The emulated VGA: 320x200 video memory with 256 colours of 6-bit components,
// text mode 3, and the vertical retrace. One backend presents it in a window, the
// other records it; callers never know which.
#include <cstdint>

#include "machine/screen_size.h"

constexpr int32_t kModeGraphics = 0x13;
constexpr int32_t kModeText = 3;

// What the display shows: one palette index per pixel, row-major, stride 320.
extern uint8_t video_memory[kScreenBytes];
// The colour table as the display holds it: 256 entries of red, green, blue, 0..63.
extern uint8_t dac_table[768];

// Pages copied to video memory since the start: the pictures the display has shown.
extern int64_t pages_shown;

// Sets mode 0x13 (clears video memory) or text mode 3 (an empty text screen).
void set_mode(int32_t mode);

// Copies a finished page to video memory and presents it.
void copy_page_to_screen(const uint8_t* page);

// A fresh start of the show: the next page is shown without waiting for a tick to pass
// since the last one.
void show_next_page_at_once();

// The colour-table ports: write the entry index, then red, green and blue; the table
// keeps the low 6 bits of each and moves to the next entry after blue by itself.
void dac_write_index(int32_t index);
void dac_write_component(int32_t value);

// Returns at the start of the next vertical retrace, never inside one already running.
void wait_vertical_retrace();
