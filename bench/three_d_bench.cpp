// One frame of a 3D effect (rotate, project, cull, sort, draw) for a sphere of the
// size of the show's meshes, and the triangle filler on a large triangle.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/sphere_mesh.h"
#include "three_d/faces.h"
#include "three_d/mesh.h"
#include "three_d/transform.h"
#include "three_d/triangle.h"

namespace {

std::vector<uint8_t> make_texture() {
  std::vector<uint8_t> texture(65536);
  // A fixed byte pattern that varies across both rows and columns of the 256x256 texture.
  for (int32_t i = 0; i < 65536; ++i) texture[i] = static_cast<uint8_t>((i >> 8) ^ i);
  return texture;
}

void BM_MeshFrame(benchmark::State& state) {
  build_sin_cos_tables();
  // 18 rings of 24 segments give 434 vertices and 864 faces.
  Sphere s = make_sphere(18, 24, 110);
  const int32_t vertex_count = static_cast<int32_t>(s.vertices.size());
  const int32_t face_count = static_cast<int32_t>(s.faces.size());
  std::vector<int32_t> depth_keys(face_count), face_order(face_count);
  const std::vector<uint8_t> texture = make_texture();
  std::vector<uint8_t> page(64000);
  int32_t spin = 0, visible = 0;
  for (auto _ : state) {
    // The spin stays in 0..255.
    spin = (spin + 1) & 255;
    rotate_vertices(s.vertices.data(), s.projected.data(), 0, vertex_count, 45, 0, spin);
    // Normals are turned by the same angles as the vertices, so they stay matched for the
    // projection step.
    rotate_vertices(s.normals.data(), s.rotated_normals.data(), 0, vertex_count, 45, 0, spin);
    project_vertices(s.projected.data(), s.rotated_normals.data(), vertex_count, 245, 160, 120);
    // Returns how many faces are kept, and fills the first `visible` entries of the key and order
    // arrays.
    visible = cull_and_key_faces(s.faces.data(), face_count, s.projected.data(), vertex_count,
                                 depth_keys.data(), face_order.data());
    // Only the kept faces are sorted and drawn.
    sort_faces_by_depth(depth_keys.data(), face_order.data(), 0, visible - 1);
    draw_sorted_faces(s.faces.data(), s.projected.data(), face_order.data(), visible, texture.data(), page.data());
    benchmark::ClobberMemory();
  }
  state.counters["faces"] = face_count;
  // `visible` reports the last frame drawn.
  state.counters["visible"] = visible;
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MeshFrame);

void BM_FillLargeTriangle(benchmark::State& state) {
  auto draw = [](const uint8_t* texture, uint8_t* page) {
    fill_textured_triangle(10, 5, 0, 0, 20, 195, 30, 255, 310, 100, 255, 60, texture, page);
  };
  std::vector<uint8_t> page(64000, 0);
  const std::vector<uint8_t> marker(65536, 1);
  // One untimed draw with an all-1 texture onto a zeroed page marks exactly the bytes the filler
  // writes, so counting the 1s gives the triangle's pixel count.
  draw(marker.data(), page.data());
  const double pixels = static_cast<double>(std::count(page.begin(), page.end(), 1));
  const std::vector<uint8_t> texture = make_texture();
  for (auto _ : state) {
    draw(texture.data(), page.data());
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = pixels;
  // The pixel count from the marker draw, times the iterations, is reported as a rate.
  state.counters["pixels/s"] = benchmark::Counter(state.iterations() * pixels, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FillLargeTriangle);

}  // namespace
