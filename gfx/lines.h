#pragma once
// Lines on a 320x200 page, walked with Bresenham's rule: x-major when |dx| >= |dy|,
// always up the major axis, the error tested before each plot (so a one-point line
// lands one row below its point).
#include <cstdint>

// One colour; points off the page are walked but not written.
void draw_line_clipped(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, uint8_t* page);

// A line of 2x2 blocks whose colour builds up: at each point (0 < x <= 320,
// 0 < y <= 200) the running colour becomes itself plus the page pixel there, held at
// 255, and fills the block. Blocks at x = 319 or 320 run into column 0 of the next rows
// as the bytes lie; nothing is read or written past the page's last byte.
void draw_thick_line_add(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, uint8_t* page);

