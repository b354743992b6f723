#pragma once
// What the backends share inside platform/.
#include <cstdint>

// Hands a scan code to the installed keyboard handler; false when none is installed.
bool deliver_scancode(uint8_t scancode);

// Releases the rows of the module whose first sample has now been heard: the heard
// position and row move on and the sync callback runs for their W values.
void music_release_heard();
