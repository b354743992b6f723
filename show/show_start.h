#pragma once
// What a launch finds when its first effect starts, kept once the show is loaded, so a
// jump to another effect can start it from the same state.
#include <cstdint>

// The pages, the screen, the colour tables, the palettes and every asset as they are now.
void keep_show_start();
// All of those back as kept, every sync flag down.
void return_to_show_start();
