#pragma once
// Shared by the effect tests: watching every frame an effect shows together with its
// state, assets of the test's own put in place of the show's, and a small square mesh.
#include <cstdint>
#include <functional>
#include <vector>

#include "control/frame_clock.h"
#include "platform/offline.h"
#include "three_d/mesh.h"
#include "three_d/transform.h"

// Calls `watch(video, dac)` for every frame shown, in place of the harness's record of
// frames (install it after the harness is made).
inline std::function<void(const uint8_t*, const uint8_t*)>& frame_watch() {
  static std::function<void(const uint8_t*, const uint8_t*)> watch;
  return watch;
}
inline void watch_frames(std::function<void(const uint8_t*, const uint8_t*)> watch) {
  frame_watch() = std::move(watch);
  set_offline_frame_hook([](const uint8_t* video, const uint8_t* dac, int64_t) { frame_watch()(video, dac); });
}

// What every watched frame records besides the effect's own state: the tick it was
// shown at and the song position and row of the latest poll (the values the frame's
// per-tick bodies read).
struct FrameMoment {
  int32_t tick, position, row;
};
inline FrameMoment frame_moment() { return {frame_counter.load(), song_position, song_row}; }

// A square of side 120 about the origin in the plane z = 0, its two faces turned to the
// viewer (counter-clockwise on the screen) or away from it, and a fifth vertex at the
// origin that no face uses: its projection is the centre and depth of the object.
// Normals point at the viewer, so every corner maps texel (127, 127).
struct SquareMesh {
  static constexpr int32_t kOrigin = 4;
  MeshVertex vertices[5] = {{-60, -60, 0, 0, 0}, {60, -60, 0, 0, 0}, {60, 60, 0, 0, 0}, {-60, 60, 0, 0, 0}, {0, 0, 0, 0, 0}};
  MeshVertex normals[5] = {{0, 0, 64, 0, 0}, {0, 0, 64, 0, 0}, {0, 0, 64, 0, 0}, {0, 0, 64, 0, 0}, {0, 0, 64, 0, 0}};
  ProjectedVertex projected[5] = {};
  MeshVertex rotated_normals[5] = {};
  MeshFace faces[2];

  explicit SquareMesh(bool facing_viewer = true) {
    faces[0] = facing_viewer ? MeshFace{0, 3, 2} : MeshFace{0, 2, 3};
    faces[1] = facing_viewer ? MeshFace{0, 2, 1} : MeshFace{0, 1, 2};
    build_sin_cos_tables();
  }
  Mesh mesh() { return Mesh{vertices, projected, normals, rotated_normals, faces, 5, 2}; }
};

// Counts the pixels of `page` equal to `colour` and their bounding box (right and
// bottom exclusive).
struct ColourArea {
  int32_t count = 0, left = 320, top = 200, right = 0, bottom = 0;
};
inline ColourArea colour_area(const uint8_t* page, uint8_t colour) {
  ColourArea a;
  for (int32_t y = 0; y < 200; ++y) {
    for (int32_t x = 0; x < 320; ++x) {
      if (page[y * 320 + x] != colour) continue;
      ++a.count;
      if (x < a.left) a.left = x;
      if (y < a.top) a.top = y;
      if (x + 1 > a.right) a.right = x + 1;
      if (y + 1 > a.bottom) a.bottom = y + 1;
    }
  }
  return a;
}

// A float advanced n times by a fixed step the way the effects do it.
inline float advanced_float(float start, double step, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) start = static_cast<float>(start + step);
  return start;
}

// A palette whose entry i has red = green = blue = the given values.
inline std::vector<uint8_t> palette_of(const std::function<uint8_t(int32_t)>& value) {
  std::vector<uint8_t> p(768);
  for (int32_t i = 0; i < 256; ++i) p[3 * i] = p[3 * i + 1] = p[3 * i + 2] = value(i);
  return p;
}
