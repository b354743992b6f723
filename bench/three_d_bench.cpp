// One frame of a 3D effect (rotate, project, cull, sort, draw) for a sphere of the
// size of the show's meshes, and the triangle filler on a large triangle.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "three_d/faces.h"
#include "three_d/mesh.h"
#include "three_d/transform.h"
#include "three_d/triangle.h"

namespace {

// Latitude rings of `segments` vertices between two poles: 2*segments*rings faces.
struct Sphere {
  std::vector<MeshVertex> vertices, normals, rotated_normals;
  std::vector<ProjectedVertex> projected;
  std::vector<MeshFace> faces;
};

Sphere make_sphere(int32_t rings, int32_t segments, double radius) {
  Sphere s;
  s.vertices.push_back({0, static_cast<int32_t>(-radius), 0, 0, 0});
  for (int32_t r = 1; r <= rings; ++r) {
    const double theta = M_PI * r / (rings + 1);
    for (int32_t k = 0; k < segments; ++k) {
      const double phi = 2 * M_PI * k / segments;
      s.vertices.push_back({static_cast<int32_t>(radius * std::sin(theta) * std::cos(phi)),
                            static_cast<int32_t>(-radius * std::cos(theta)),
                            static_cast<int32_t>(radius * std::sin(theta) * std::sin(phi)), 0, 0});
    }
  }
  const int32_t bottom = static_cast<int32_t>(s.vertices.size());
  s.vertices.push_back({0, static_cast<int32_t>(radius), 0, 0, 0});
  auto ring = [segments](int32_t r, int32_t k) { return 1 + (r - 1) * segments + (k % segments); };
  for (int32_t k = 0; k < segments; ++k) {
    s.faces.push_back({0, ring(1, k), ring(1, k + 1)});
    for (int32_t r = 1; r < rings; ++r) {
      s.faces.push_back({ring(r, k), ring(r + 1, k), ring(r, k + 1)});
      s.faces.push_back({ring(r, k + 1), ring(r + 1, k), ring(r + 1, k + 1)});
    }
    s.faces.push_back({bottom, ring(rings, k + 1), ring(rings, k)});
  }
  const size_t n = s.vertices.size();
  s.normals.assign(n, MeshVertex{});
  s.rotated_normals.assign(n, MeshVertex{});
  s.projected.assign(n, ProjectedVertex{});
  compute_vertex_normals(s.vertices.data(), static_cast<int32_t>(n), s.faces.data(),
                         static_cast<int32_t>(s.faces.size()), s.normals.data());
  return s;
}

std::vector<uint8_t> make_texture() {
  std::vector<uint8_t> texture(65536);
  for (int32_t i = 0; i < 65536; ++i) texture[i] = static_cast<uint8_t>((i >> 8) ^ i);
  return texture;
}

void BM_MeshFrame(benchmark::State& state) {
  build_sin_cos_tables();
  Sphere s = make_sphere(18, 24, 110);
  const int32_t vertex_count = static_cast<int32_t>(s.vertices.size());
  const int32_t face_count = static_cast<int32_t>(s.faces.size());
  std::vector<int32_t> depth_keys(face_count), face_order(face_count);
  const std::vector<uint8_t> texture = make_texture();
  std::vector<uint8_t> page(64000);
  int32_t spin = 0, visible = 0;
  for (auto _ : state) {
    spin = (spin + 1) & 255;
    rotate_vertices(s.vertices.data(), s.projected.data(), 0, vertex_count, 45, 0, spin);
    rotate_vertices(s.normals.data(), s.rotated_normals.data(), 0, vertex_count, 45, 0, spin);
    project_vertices(s.projected.data(), s.rotated_normals.data(), vertex_count, 245, 160, 120);
    visible = cull_and_key_faces(s.faces.data(), face_count, s.projected.data(), vertex_count,
                                 depth_keys.data(), face_order.data());
    sort_faces_by_depth(depth_keys.data(), face_order.data(), 0, visible - 1);
    draw_sorted_faces(s.faces.data(), s.projected.data(), face_order.data(), visible, texture.data(), page.data());
    benchmark::ClobberMemory();
  }
  state.counters["faces"] = face_count;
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
  draw(marker.data(), page.data());
  const double pixels = static_cast<double>(std::count(page.begin(), page.end(), 1));
  const std::vector<uint8_t> texture = make_texture();
  for (auto _ : state) {
    draw(texture.data(), page.data());
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = pixels;
  state.counters["pixels/s"] = benchmark::Counter(state.iterations() * pixels, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FillLargeTriangle);

}  // namespace
