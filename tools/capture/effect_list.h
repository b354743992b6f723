#pragma once
// --list-effects: the sixteen effects with their names, the song position each starts
// at and its start in show time, from the module in a data folder.
#include <string>

// Prints the list on standard output; returns the exit status (1, with a line on
// standard error, when the module cannot be read).
int list_effects(const std::string& data_dir);
