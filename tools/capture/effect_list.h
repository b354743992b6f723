#pragma once
// --list-effects: the sixteen effects with their names, the song position each starts
// at and its start in show time, from the module in a data folder.
#include <cstdint>
#include <string>

// Prints the list on standard output; returns the exit status (1, with a line on
// standard error, when the module cannot be read).
int list_effects(const std::string& data_dir);

// Seconds of show from the start of effect `from_effect` to the end of `to_effect`, by
// the module in the data folder; < 0 when the module cannot be read.
double effects_length_seconds(const std::string& data_dir, int32_t from_effect, int32_t to_effect);
