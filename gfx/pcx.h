#pragma once
// 256-colour PCX pictures: the 128-byte header is skipped, the run-length coded pixels
// are decoded as one stream into a packed buffer, and the palette is the file's last
// 768 bytes scaled to 6 bits. A file that cannot be opened ends the program with
// "<name> not found" and status 255.
#include <cstdint>
#include <cstdio>

constexpr int32_t kPcxHeaderBytes = 128;
constexpr int32_t kPaletteBytes = 768;

// Decodes `count` pixels from the file's current position into `destination`. If the
// file ends first, the rest of the destination is set to 0. The file stays open.
void decode_pcx_rle(std::FILE* file, int32_t count, uint8_t* destination);

// 64000 pixels from file byte 128 + extra_offset.
void load_pcx_screen_at(const char* name, uint8_t* destination, int32_t extra_offset);
// 65536 pixels: a 256x256 texture.
void load_pcx_texture(const char* name, uint8_t* destination);
// 64000 pixels, then the palette.
void load_pcx_screen_with_palette(const char* name, uint8_t* destination, uint8_t* palette);
// The palette alone: each of the last 768 bytes divided by 4. Bytes a file shorter
// than 768 bytes lacks are taken as 0 at the front, so byte k of the palette is
// always file byte (size - 768 + k).
void load_pcx_palette(const char* name, uint8_t* palette);
// width*height pixels.
void load_pcx_picture(const char* name, uint8_t* destination, int32_t width, int32_t height);

// Decodes row by row (a run crossing a row's end shifts the following rows), skips to
// the byte 12 that marks the palette and sends the 256 entries straight to the
// display's colour table. Pixels beyond width*height are dropped; missing palette
// bytes are sent as 0.
void load_pcx_rows_to_dac(const char* name, int32_t width, int32_t height, uint8_t* destination);
