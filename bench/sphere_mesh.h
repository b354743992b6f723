/*
 * Builds a sphere mesh for the 3D benchmarks. The vertices are one pole, then `rings` rings of
 * `segments` points, then the other pole, for 2 + rings*segments vertices (434 for 18 by 24).
 * Faces are triangle fans at the poles and quad pairs between rings, indexing those vertices. The
 * normal, rotated-normal and projected arrays are sized to match and zeroed. Normals are then
 * computed from the finished faces.
 */
#pragma once
// A sphere of latitude rings, the size of the show's meshes, for the benchmarks.
#include <cmath>
#include <cstdint>
#include <vector>

#include "three_d/mesh.h"

// Latitude rings of `segments` vertices between two poles: 2*segments*rings faces.
struct Sphere {
  std::vector<MeshVertex> vertices, normals, rotated_normals;
  std::vector<ProjectedVertex> projected;
  std::vector<MeshFace> faces;
};

inline Sphere make_sphere(int32_t rings, int32_t segments, double radius) {
  Sphere s;
  s.vertices.push_back({0, static_cast<int32_t>(-radius), 0, 0, 0});
  for (int32_t r = 1; r <= rings; ++r) {
    // theta runs strictly between 0 and pi, so no ring falls on a pole. Ring 1 lies next to the
    // pole at y = -radius.
    const double theta = M_PI * r / (rings + 1);
    for (int32_t k = 0; k < segments; ++k) {
      const double phi = 2 * M_PI * k / segments;
      s.vertices.push_back({static_cast<int32_t>(radius * std::sin(theta) * std::cos(phi)),
                            static_cast<int32_t>(-radius * std::cos(theta)),
                            static_cast<int32_t>(radius * std::sin(theta) * std::sin(phi)), 0, 0});
    }
  }
  // The index of the last pole, 1 + rings*segments, is taken before it is pushed.
  const int32_t bottom = static_cast<int32_t>(s.vertices.size());
  s.vertices.push_back({0, static_cast<int32_t>(radius), 0, 0, 0});
  // k % segments wraps the segment after the last back to 0, closing each ring. For example, with
  // 24 segments, ring(1, 24) is 1.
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
  // Normals can be computed only once every face exists.
  compute_vertex_normals(s.vertices.data(), static_cast<int32_t>(n), s.faces.data(),
                         static_cast<int32_t>(s.faces.size()), s.normals.data());
  return s;
}
