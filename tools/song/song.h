#pragma once
// The module of the default data set, "raw5.xm", as file bytes.
#include <cstdint>
#include <vector>

std::vector<uint8_t> make_song_module();
