#pragma once
// The default data set as data: every picture with its own palette and the palette it is
// seen through, every mesh, and the encoded files.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/data/raster.h"
#include "tools/data/tds_writer.h"

struct PictureAsset {
  std::string file;  // "zumpa.pcx"
  int32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width*height indices
  Palette palette;              // the palette stored in the file
  std::string view;             // the palette the show looks at it through
};

struct MeshAsset {
  std::string file;  // "juttu1.3ds"
  TriMesh mesh;
};

struct DataSet {
  std::map<std::string, Palette> palettes;  // viewing palettes by name ("pal_zumpa", "grey")
  std::vector<PictureAsset> pictures;
  std::vector<MeshAsset> meshes;

  void add_picture(const std::string& file, const Field& value, int32_t lo, int32_t hi,
                   const std::string& view, const Field* mask = nullptr);
  void add_indices(const std::string& file, int32_t width, int32_t height, std::vector<uint8_t> pixels,
                   const std::string& view);
  const PictureAsset& picture(const std::string& file) const;
  // Turns black every entry of the palette `view` that no picture seen through it can
  // bring on screen, in that palette and in the files that store it. With `lowers` the
  // effect takes indices down (smearing, averaging, subtracting), so all from 0 up to a
  // picture's highest index count; otherwise only the runs of indices a picture holds
  // (a run goes on over gaps of up to 8 unheld indices).
  void black_out_unreached(const std::string& view, bool lowers);
};

// (file name, bytes) for the 42 pictures and meshes.
std::vector<std::pair<std::string, std::vector<uint8_t>>> encode_data_set(const DataSet& set);
