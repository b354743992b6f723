#pragma once
// Whole files as bytes, read up to a size that fits their kind: an endless stream
// (a device, a pipe) or a file far larger than any of its kind is refused, not read
// until memory runs out.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

enum class FileRead { kRead, kFailed, kTooLarge };

// Appends what is left of `file` to `bytes`: kFailed when reading fails (a folder, say),
// kTooLarge when more than `most` bytes are there (`bytes` then holds `most` + 1 of them).
FileRead read_rest_of_file(std::FILE* file, std::vector<uint8_t>* bytes, size_t most);

// The whole file at `path` appended to `bytes`; false when it cannot be opened or read,
// or holds more than `most` bytes.
bool read_file_bytes(const char* path, std::vector<uint8_t>* bytes, size_t most);
