#pragma once
// Sprites onto a 320x200 page. A sprite is w*h packed bytes, pixel (c, r) at r*w + c;
// (x, y) is where its first pixel goes. Sprite colour 0 is transparent; pixels off
// the page are clipped one by one without shifting the rest.
#include <cstdint>

void blit_keyed(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* sprite, uint8_t* page);
// page = page + sprite, held at `limit` (a page pixel above the limit comes down to it).
void blit_add_clamped(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* sprite,
                      uint8_t* page, int32_t limit);
// page = (page + sprite) / 2, rounded down.
void blit_average(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* sprite, uint8_t* page);

// Copies the w x h rectangle at (x, y) out of the page into a packed sprite, 0 included,
// reading page byte (y + r)*320 + x + c as it lies in memory. Bytes whose offset falls
// outside the page come out as 0.
void cut_rect(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t* sprite, const uint8_t* page);
