/*
 * Builds a 256-colour PCX file in memory: a 128-byte header, the pixels run-length coded as one
 * stream, then marker 12 and the palette scaled from 6 to 8 bits.
 */
#include "tools/data/pcx_writer.h"

#include <cstddef>

// Stores the low 16 bits of v little-endian at out[at] and out[at + 1].
static void put_u16(std::vector<uint8_t>& out, std::size_t at, int32_t v) {
  out[at] = static_cast<uint8_t>(v & 0xFF);
  out[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

std::vector<uint8_t> encode_pcx(int32_t width, int32_t height, const uint8_t* pixels,
                                const uint8_t* palette6) {
  std::vector<uint8_t> out(128, 0);
  out[0] = 10;  // manufacturer
  out[1] = 5;   // version with a 256-colour palette
  out[2] = 1;   // run-length coded
  out[3] = 8;   // bits per pixel
  put_u16(out, 8, width - 1);
  put_u16(out, 10, height - 1);
  put_u16(out, 12, 72);
  put_u16(out, 14, 72);
  out[65] = 1;  // planes
  put_u16(out, 66, width);
  put_u16(out, 68, 1);  // colour palette
  const std::size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (std::size_t i = 0; i < count;) {
    const uint8_t value = pixels[i];
    std::size_t run = 1;
    while (i + run < count && run < 63 && pixels[i + run] == value) ++run;
    // A lone byte of 0xC0 or more would be read as a run count, so it goes out as a run of one:
    // 0xC5 becomes C1 C5.
    if (run > 1 || value >= 0xC0) {
      out.push_back(static_cast<uint8_t>(0xC0 | run));
      out.push_back(value);
    } else {
      out.push_back(value);
    }
    i += run;
  }
  out.push_back(12);
  // Each component is kept to 0..63 and scaled up, so 63 becomes 252.
  for (int i = 0; i < 768; ++i) out.push_back(static_cast<uint8_t>((palette6[i] & 63) * 4));
  return out;
}
