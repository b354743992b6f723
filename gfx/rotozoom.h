#pragma once
// Rotozoomers: a picture turned by `angle` (radians) and scaled by `zoom` (source
// texels per destination pixel), walked in 16.16 with two additions per pixel.
#include <cstdint>

// A 320x200 source turned about the screen centre onto all of a 320x200 destination.
// Source positions outside columns 1..319 and rows 1..199 are skipped, and so are
// source pixels equal to `key` (-1 matches none).
void rotozoom_screen_keyed(float zoom, float angle, const uint8_t* source, uint8_t* destination,
                           int32_t key);

// A 256x256 texture, tiled with wrap-around, into rows first_row..end_row-1 and columns
// first_column..end_column-1 of a 320x200 page; texel 0 is transparent. The texture
// centre lands 128 pixels right of and below the window's first pixel. Parts of the
// window off the page are clipped without shifting the picture.
void rotozoom_texture_rect(float zoom, float angle, uint8_t* page, const uint8_t* texture,
                           int32_t first_row, int32_t end_row, int32_t first_column,
                           int32_t end_column);
