#pragma once
// Bump lighting: a 320x200 picture read as a height field, lit from (light_x, light_y)
// through a 256x256 light table whose entry dx + 256*dy is the brightness at distance
// (dx, dy). Rows 1..198 are lit; only pixels of non-zero height are written.
#include <cstdint>

void bump_light_table_masked(const uint8_t* height, uint8_t* destination, int32_t light_x,
                             int32_t light_y, const uint8_t* light_table);
