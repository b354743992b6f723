/*
 * Collects generated pictures and meshes and turns them into file bytes. Pictures arrive as values
 * to quantise or as ready indices, each tied to a named viewing palette. encode_data_set writes
 * each picture as PCX with its stored palette and each mesh as 3DS. black_out_unreached rewrites
 * the stored copies, so it must follow the adds for its palette.
 */
#include "tools/data/data_set.h"

#include <cstdio>
#include <cstdlib>

#include "tools/data/pcx_writer.h"

void DataSet::add_picture(const std::string& file, const Field& value, int32_t lo, int32_t hi,
                          const std::string& view, const Field* mask) {
  // Values become indices through quantise with lo, hi and the optional mask.
  add_indices(file, value.w, value.h, quantise(value, lo, hi, mask), view);
}

void DataSet::add_indices(const std::string& file, int32_t width, int32_t height, std::vector<uint8_t> pixels,
                          const std::string& view) {
  const auto found = palettes.find(view);
  // An unknown palette name ends the program with status 1.
  if (found == palettes.end()) {
    std::fprintf(stderr, "mode13-data: %s names the unknown palette %s\n", file.c_str(), view.c_str());
    std::exit(1);
  }
  PictureAsset picture;
  picture.file = file;
  picture.width = width;
  picture.height = height;
  picture.pixels = std::move(pixels);
  // A picture seen through a palette divided at load keeps the undivided one in its file.
  picture.palette = palettes.at(view == "pal_suatana/4" ? "pal_suatana" : view);
  picture.view = view;
  pictures.push_back(std::move(picture));
}

const PictureAsset& DataSet::picture(const std::string& file) const {
  for (const PictureAsset& p : pictures)
    if (p.file == file) return p;
  std::fprintf(stderr, "mode13-data: no picture %s\n", file.c_str());
  std::exit(1);
}

void DataSet::black_out_unreached(const std::string& view, bool lowers) {
  // The initialiser sets only entry 0, so index 0 always stays lit.
  bool reached[256] = {true};
  for (const PictureAsset& p : pictures) {
    if (p.view != view) continue;
    bool held[256] = {};
    for (uint8_t v : p.pixels) held[v] = true;
    int32_t last_held = 0;
    for (int32_t i = 1; i < 256; ++i) {
      if (!held[i]) continue;
      // Without lowers, held 3 then 10 (a gap of 7) lights 4..10, while held 3 then 20 lights only
      // 20. With lowers, everything from last_held + 1 up is lit.
      const int32_t from = (lowers || i - last_held <= 9) ? last_held + 1 : i;
      for (int32_t k = from; k <= i; ++k) reached[k] = true;
      last_held = i;
    }
  }
  Palette& palette = palettes.at(view);
  for (int32_t i = 0; i < 256; ++i)
    if (!reached[i]) palette.rgb[i * 3] = palette.rgb[i * 3 + 1] = palette.rgb[i * 3 + 2] = 0;
  // Copies the blacked palette into every picture seen through it.
  for (PictureAsset& p : pictures)
    if (p.view == view) p.palette = palette;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> encode_data_set(const DataSet& set) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  for (const PictureAsset& p : set.pictures)
    files.emplace_back(p.file, encode_pcx(p.width, p.height, p.pixels.data(), p.palette.rgb));
  for (const MeshAsset& m : set.meshes) {
    // The stem is the name up to its first dot.
    const std::string stem = m.file.substr(0, m.file.find('.'));
    files.emplace_back(m.file, encode_3ds(stem, m.mesh));
  }
  return files;
}
