/*
 * Reads a stream to its end in blocks of at most 65536 bytes, asking for one byte past `most` so
 * that an oversized or endless source stops just beyond the limit; read_file_bytes opens and
 * closes a file around it.
 */
#include "machine/file_bytes.h"

FileRead read_rest_of_file(std::FILE* file, std::vector<uint8_t>* bytes, size_t most) {
  uint8_t block[65536];
  size_t taken = 0;
  for (;;) {
    const size_t left = most - taken;  // one byte more than is left shows there is more
    // With most 10, want is 11; if 11 bytes arrive, taken becomes 11, which exceeds 10, and
    // kTooLarge returns.
    const size_t want = left >= sizeof block ? sizeof block : left + 1;
    const size_t n = std::fread(block, 1, want, file);
    if (n == 0) break;
    bytes->insert(bytes->end(), block, block + n);
    taken += n;
    if (taken > most) return FileRead::kTooLarge;
  }
  // fread returns 0 both at end of file and on error, so ferror tells the two apart.
  return std::ferror(file) == 0 ? FileRead::kRead : FileRead::kFailed;
}

bool read_file_bytes(const char* path, std::vector<uint8_t>* bytes, size_t most) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  const FileRead read = read_rest_of_file(file, bytes, most);
  return std::fclose(file) == 0 && read == FileRead::kRead;
}
