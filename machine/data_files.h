#pragma once
// The show's files: read by name from the data folder, which is MODE13_DATA when set and
// the current directory otherwise.
#include <cstdio>
#include <string>

// The path under which the named file is looked for.
std::string data_file_path(const char* name);

// Opens the named data file for reading in byte mode; nullptr when it cannot be opened.
std::FILE* open_data_file(const char* name);

// After a missing file's own message: a line on standard error naming the folder that
// was searched and how to point the show at its data.
void explain_missing_data_file(const char* name);
