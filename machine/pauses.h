#pragma once
// The show's pauses on the text screen.
#include <cstdint>

// Waits one second (virtual on the offline backend).
void sleep_one_second();

// Keeps the text screen in view (a window waits for a key, a click on close or the
// given seconds; without a window it returns at once).
void hold_text_screen(int32_t seconds);
