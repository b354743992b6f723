#pragma once
// How most effects open: the screen and page1 black, the effect's palette fading in
// from black.
#include <cstdint>

void open_on_black(const uint8_t* palette);
