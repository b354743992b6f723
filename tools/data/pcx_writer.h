#pragma once
// 256-colour PCX files as the show's loaders read them: a 128-byte header with the true
// size, one run-length stream of width*height bytes (no pad at row ends), marker 12,
// then 768 palette bytes (6-bit components times 4).
#include <cstdint>
#include <vector>

std::vector<uint8_t> encode_pcx(int32_t width, int32_t height, const uint8_t* pixels,
                                const uint8_t* palette6);
