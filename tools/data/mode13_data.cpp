// mode13-data DIR [--contact-sheet OUT.png]: writes the show's default data set into DIR,
// the same bytes on every run, and optionally a sheet of every picture for review.
// mode13-data --check DIR: checks the files in DIR against what the show needs of them.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tools/data/contact_sheet.h"
#include "show/data_check.h"
#include "tools/data/data_set.h"
#include "tools/data/makers.h"
#include "tools/song/song.h"

static bool write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Every maker in turn, on a set that starts with the grey palette alone.
static DataSet build_data_set() {
  DataSet set;
  Palette& grey = set.palettes["grey"];
  for (int32_t i = 0; i < 768; ++i) grey.rgb[i] = static_cast<uint8_t>((i / 3) >> 2);
  add_opening_pictures(set);
  add_glow_pictures(set);
  add_tunnel_pictures(set);
  add_scene_pictures(set);
  add_closing_pictures(set);
  add_meshes(set);
  // The palettes that fade in from black over pictures that leave entries unused: those
  // entries go black, so nothing but the pictures' own colours can rise in a fade.
  set.black_out_unreached("pal_zumpa", true);
  set.black_out_unreached("pal_kukka", true);
  set.black_out_unreached("pal_sexy", false);
  set.black_out_unreached("pal_kuvva", false);
  return set;
}

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf("usage: mode13-data DIR [--contact-sheet OUT.png]\n"
                "       mode13-data --check DIR\n"
                "writes the show's default data set into DIR; --contact-sheet also draws every\n"
                "picture and mesh into one PNG for review. --check reads every file the show\n"
                "needs from DIR and says, a line a file, whether the show can use it as designed:\n"
                "status 0 when it can use them all, 1 when not\n");
    return 0;
  }
  if (argc >= 2 && std::strcmp(argv[1], "--check") == 0) {
    std::error_code error;
    if (argc != 3 || !std::filesystem::is_directory(argv[2], error)) {
      if (argc == 3) std::fprintf(stderr, "mode13-data: %s is not a folder\n", argv[2]);
      std::fprintf(stderr, "usage: mode13-data --check DIR\n");
      return 2;
    }
    return check_data_set(argv[2], stdout);
  }
  const bool sheet = argc == 4 && std::strcmp(argv[2], "--contact-sheet") == 0;
  // A folder name that starts with '-' is an option misspelt, not a folder to fill.
  if ((argc != 2 && !sheet) || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: mode13-data DIR [--contact-sheet OUT.png]\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (!write_file(dir / "raw5.xm", make_song_module())) {
    std::fprintf(stderr, "mode13-data: cannot write into %s\n", argv[1]);
    return 1;
  }
  const DataSet set = build_data_set();
  for (const auto& [name, bytes] : encode_data_set(set))
    if (!write_file(dir / name, bytes)) {
      std::fprintf(stderr, "mode13-data: cannot write %s into %s\n", name.c_str(), argv[1]);
      return 1;
    }
  if (sheet && !write_contact_sheet(set, argv[3])) {
    std::fprintf(stderr, "mode13-data: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
