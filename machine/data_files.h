#pragma once
// The show's files: read by name from the data folder. That is MODE13_DATA when set;
// otherwise the current directory when it holds the module (raw5.xm), else the installed
// set (share/mode13/data beside the program's bin/, or under the prefix it was built
// for) when that holds the module, else the current directory again.
#include <cstddef>
#include <cstdio>
#include <string>

// The most a data file of each kind may hold: far above any of its kind, so that an
// endless stream or a wrong file is refused instead of read until memory runs out.
constexpr size_t kMostModuleBytes = size_t{64} << 20;
constexpr size_t kMostPictureBytes = size_t{4} << 20;
constexpr size_t kMostMeshBytes = size_t{16} << 20;

// The folder the show's files are read from ("" for the current directory).
std::string data_folder();

// The path under which the named file is looked for.
std::string data_file_path(const char* name);

// Opens the named data file for reading in byte mode; nullptr when it cannot be opened
// (errno says why; a folder of that name: EISDIR).
std::FILE* open_data_file(const char* name);

// After a missing file's own message: a line on standard error naming the folders that
// were searched and how to point the show at its data (the advice, below).
void explain_missing_data_file(const char* name);

// How a reader of that line points the show at its data; the show's own is "run mode13
// in the folder that holds the show's files, or set MODE13_DATA=DIR". A program that
// runs the show its own way (the capture, the web page) sets its own.
void set_data_folder_advice(const char* advice);

// A data file that could not be opened: when it is there all the same (no permission to
// read it, a folder, a loop of links), one line on standard error naming it and why, and
// true; false when it is not there (`error` ENOENT or ENOTDIR), with nothing said.
bool explain_unreadable_data_file(const char* name, int error);

// A data file holding more than its kind may: one line on standard error naming it.
void refuse_oversized_data_file(const char* name, const char* kind, size_t most);
