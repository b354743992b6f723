#pragma once
// Shared by the tests of the first four effects: the show's assets (the default data
// set when it has been generated, else buffers filled here), the count of per-tick
// passes behind each frame, and the fade-in every one of the four effects starts with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "control/assets.h"
#include "gfx/palette.h"
#include "tests/effect_harness.h"
#include "three_d/transform.h"

namespace effects_1_4 {

inline bool default_data_complete() {
  std::error_code error;
  int32_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(MODE13_DATA_DIR, error)) {
    (void)entry;
    ++files;
  }
  return files >= 43;
}

// A fixed scramble of (x, y, seed) into a byte.
inline uint8_t hash_byte(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<uint8_t>(h ^ (h >> 16));
}

// Fills a w x h picture: shape(x, y) decides where it is not 0.
template <typename Shape>
void fill_picture(uint8_t* picture, int32_t w, int32_t h, uint32_t seed, Shape shape) {
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      picture[y * w + x] = shape(x, y) ? static_cast<uint8_t>(1 + hash_byte(x, y, seed) % 255) : 0;
}

inline void fill_palette(uint8_t* palette, uint32_t seed) {
  for (int32_t i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(hash_byte(i, 0, seed) % 64);
  palette[767] = 63;
}

// An octahedron standing in for the first effect mesh.
inline void make_stand_in_mesh(Mesh& mesh) {
  static MeshVertex vertices[6] = {{90, 0, 0, 0, 0},  {-90, 0, 0, 0, 0}, {0, 90, 0, 0, 0},
                                   {0, -90, 0, 0, 0}, {0, 0, 90, 0, 0},  {0, 0, -90, 0, 0}};
  static MeshFace faces[8] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                              {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
  static ProjectedVertex projected[6];
  static MeshVertex normals[6], rotated_normals[6];
  compute_vertex_normals(vertices, 6, faces, 8, normals);
  mesh = Mesh{vertices, projected, normals, rotated_normals, faces, 6, 8};
}

inline void fill_stand_in_assets() {
  allocate_asset_buffers();
  build_sin_cos_tables();
  compute_polar_maps();
  auto everywhere = [](int32_t, int32_t) { return true; };
  fill_palette(pal_zumpa, 1);
  fill_palette(pal_sp3, 2);
  fill_palette(pal_pallo, 3);
  fill_palette(pal_zumpa21, 4);
  fill_picture(img_qol1, 320, 200, 1, [](int32_t x, int32_t y) { return (x - 160) * (x - 160) + (y - 100) * (y - 100) < 60 * 60; });
  fill_picture(img_zumpa2, 320, 200, 2, everywhere);
  fill_picture(img_zumpa, 320, 200, 3, everywhere);
  fill_picture(img_sequ, 320, 200, 4, [](int32_t x, int32_t y) { return x > 40 && x < 280 && y > 30 && y < 170 && x % 5; });
  fill_picture(img_cred1, 320, 200, 5, [](int32_t x, int32_t) { return x % 7 != 0; });
  fill_picture(img_sha1, 320, 200, 6, [](int32_t x, int32_t y) { return (x + y) % 4 != 0; });
  fill_picture(img_vurtxt, 320, 200, 7, [](int32_t x, int32_t y) { return (x / 8 + y / 8) % 3 == 0; });
  fill_picture(img_zumpa21, 320, 200, 8, [](int32_t x, int32_t y) { return y > 120 || (x / 16) % 2 == 0; });
  fill_picture(img_zmp3, 320, 200, 9, [](int32_t x, int32_t y) { return y > 150 || x < 60; });
  fill_picture(pic_valo_x, 62, 62, 10, [](int32_t x, int32_t y) { return (x - 31) * (x - 31) + (y - 31) * (y - 31) < 900; });
  fill_picture(tex_sp1, 256, 256, 11, everywhere);
  fill_picture(tex_sp2, 256, 256, 13, everywhere);
  fill_picture(tex_sp3, 256, 256, 12, [](int32_t x, int32_t) { return x % 9 != 0; });
  make_stand_in_mesh(mesh_juttu1);
}

// The default data set when it is there, else stand-ins filled here (once per process).
inline void prepare_assets() {
  static bool ready = false;
  if (ready) return;
  if (default_data_complete()) {
    load_default_assets();
  } else {
    fill_stand_in_assets();
  }
  ready = true;
}

// passes[k]: the per-tick passes run before frame k was drawn, counted from the
// effect's start: the catch-up of a frame replays the ticks since the previous one,
// and runs at least once.
inline std::vector<int32_t> tick_passes(const EffectHarness& h) {
  std::vector<int32_t> passes;
  int32_t total = 0, before = h.start_tick, now = h.start_tick;
  for (const ShownFrame& f : h.frames) {
    total += std::max(1, now - before);
    passes.push_back(total);
    before = now;
    now = f.tick;
  }
  return passes;
}

// The catch-up of every frame but the first replayed `ticks_per_frame` ticks.
inline void expect_steady_clock(const EffectHarness& h, int32_t ticks_per_frame) {
  const std::vector<int32_t> passes = tick_passes(h);
  ASSERT_GT(passes.size(), 10u);
  for (size_t k = 2; k < passes.size(); ++k) ASSERT_EQ(passes[k] - passes[k - 1], ticks_per_frame) << "frame " << k;
}

// From a clear shown palette, one step at set-up and one per tick: each component of
// frame k is min(target, 1 + passes[k]), checked until the fade is complete.
inline void expect_fade_in(const EffectHarness& h, const uint8_t* palette) {
  const std::vector<int32_t> passes = tick_passes(h);
  size_t k = 0;
  for (; k < passes.size() && passes[k] <= 64; ++k) {
    for (int32_t i = 0; i < 768; ++i)
      ASSERT_EQ(h.frames[k].dac[i], std::min<int32_t>(palette[i], 1 + passes[k])) << "frame " << k << " entry " << i;
  }
  ASSERT_LT(k, passes.size());
  EXPECT_TRUE(std::equal(palette, palette + 768, h.frames[k].dac.begin()));
}

// Patterns from `position` on get `rows` rows, to keep long runs short.
inline void shorten_positions(XmModule& song, int32_t position, int32_t rows) {
  for (size_t p = position; p < song.patterns.size(); ++p) {
    XmPattern shorter(rows, song.patterns[p].channels);
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < shorter.channels; ++c) shorter.at(r, c) = song.patterns[p].at(r, c);
    song.patterns[p] = shorter;
  }
}

}  // namespace effects_1_4
