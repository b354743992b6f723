#pragma once
// Where the 320x200 picture goes in a window or video frame: at the 4:3 shape of a VGA
// screen (each pixel 1.2 times as tall as wide), as large as fits, centred, with bars
// where the area is of another shape. Scaled first by whole numbers to at least that
// size, every pixel stays sharp and every row the same height; the last small step
// down is smoothed.
#include <cstdint>

struct VgaFit {
  int32_t x, y, width, height;  // the picture's place in the area
  int32_t scale_x, scale_y;     // whole-number scales to at least width x height
};

// The source is the 320x200 page, or another picture of the same screen (text mode).
VgaFit fit_vga_picture(int32_t area_width, int32_t area_height, int32_t source_width = 320,
                       int32_t source_height = 200);
