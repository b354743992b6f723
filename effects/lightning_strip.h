#pragma once
// The flash two tunnels share on a sync: a jagged line of colour 255 across the page,
// from (0, 100) through seven points 40 pixels apart at heights 50 + rand() % 100, to
// (320, 100).
#include <cstdint>

void draw_lightning_strip(uint8_t* page);
