#pragma once
// The show's files: read by name from the data folder. That is MODE13_DATA when set;
// otherwise the current directory when it holds the module (raw5.xm), else the installed
// set (share/mode13/data beside the program's bin/, or under the prefix it was built
// for) when that holds the module, else the current directory again.
#include <cstdio>
#include <string>

// The folder the show's files are read from ("" for the current directory).
std::string data_folder();

// The path under which the named file is looked for.
std::string data_file_path(const char* name);

// Opens the named data file for reading in byte mode; nullptr when it cannot be opened.
std::FILE* open_data_file(const char* name);

// After a missing file's own message: a line on standard error naming the folders that
// were searched and how to point the show at its data.
void explain_missing_data_file(const char* name);
