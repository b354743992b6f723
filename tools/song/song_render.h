#pragma once
// Renders a module with the player library, its sync marks taken out first as the show
// does, from the first order position to the end of the order list.
#include <cstdint>
#include <vector>

// Interleaved stereo 16-bit frames at `rate`; empty when the module does not load.
std::vector<int16_t> render_song(const std::vector<uint8_t>& module, int32_t rate);
