#pragma once
// Whole files as bytes.
#include <cstdint>
#include <cstdio>
#include <vector>

// Appends what is left of `file` to `bytes`; false when reading fails (a folder, say).
bool read_rest_of_file(std::FILE* file, std::vector<uint8_t>* bytes);

// The whole file at `path` appended to `bytes`; false when it cannot be opened or read.
bool read_file_bytes(const char* path, std::vector<uint8_t>* bytes);
