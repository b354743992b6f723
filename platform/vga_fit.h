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

VgaFit fit_vga_picture(int32_t area_width, int32_t area_height);
