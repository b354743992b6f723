/*
 * Joins nine points with eight clipped 40-pixel-wide lines: both ends at row 100, inner heights
 * 50..149 from crt::rand.
 */
#include "effects/lightning_strip.h"

#include "gfx/lines.h"
#include "machine/crt_rand.h"

void draw_lightning_strip(uint8_t* page) {
  int32_t heights[9];
  heights[0] = 100;
  for (int32_t i = 1; i <= 7; ++i) heights[i] = 50 + crt::rand() % 100;
  heights[8] = 100;
  for (int32_t i = 0; i < 8; ++i) draw_line_clipped(40 * i, heights[i], 40 * (i + 1), heights[i + 1], 255, page);
}
