#pragma once
// Whole-page passes over 64000-byte pictures.
#include <cstdint>

// page = (page + picture) >> 1, byte by byte.
void average_with_picture(uint8_t* page, const uint8_t* picture);

// Moves every picture byte one step toward the goal byte (or leaves it when equal).
void morph_picture_step(uint8_t* picture, const uint8_t* goal);

// Moves each non-zero source pixel s into one of four 64-colour banks chosen by the mask:
// 40 -> s, 96 -> s + 64, 160 -> s + 128, 224 -> s + 192 (modulo 256). Other mask values
// and zero source pixels leave the destination as it is.
void select_colour_bank(const uint8_t* source, uint8_t* destination, const uint8_t* mask);
