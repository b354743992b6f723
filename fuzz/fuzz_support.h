#pragma once
// What the fuzz targets share: the input as a file the readers can open by name, and
// a check whose failure is reported to libFuzzer as a crash.
#include <cstddef>
#include <cstdint>

// Writes the input to this process's own temporary file and returns its name.
const char* input_as_file(const uint8_t* data, size_t size);

[[noreturn]] void fuzz_check_failed(const char* what, const char* file, int line);
#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : fuzz_check_failed(#condition, __FILE__, __LINE__))
