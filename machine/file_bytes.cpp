#include "machine/file_bytes.h"

bool read_rest_of_file(std::FILE* file, std::vector<uint8_t>* bytes) {
  uint8_t block[65536];
  size_t n = 0;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0) bytes->insert(bytes->end(), block, block + n);
  return std::ferror(file) == 0;
}

bool read_file_bytes(const char* path, std::vector<uint8_t>* bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  const bool read = read_rest_of_file(file, bytes);
  return std::fclose(file) == 0 && read;
}
