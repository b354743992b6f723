// mode13-data DIR: writes the show's default data set into DIR.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tools/song.h"

// The stream state reflects both a failed open and a failed write, so either one returns false.
static bool write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mode13-data DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  // Errors from creating the directory go into error and are not checked; if the directory is
  // missing, the write fails and reports it.
  std::filesystem::create_directories(dir, error);
  if (!write_file(dir / "raw5.xm", make_song_module())) {
    std::fprintf(stderr, "mode13-data: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
