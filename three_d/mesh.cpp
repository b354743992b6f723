/*
 * Derives per-vertex normals for a triangle mesh from integer positions. A first pass takes each
 * valid face's edge cross product in wrapping 32-bit arithmetic and adds it, in single precision,
 * to a running sum and a count for each distinct corner. A second pass turns each sum into its
 * mean, scaled to length 64. A face with any index out of range contributes nothing.
 */
#include "three_d/mesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "three_d/wrap_math.h"

// Each of the three indices must lie in 0..vertex_count-1, so with a vertex_count of 0 or less no
// face passes.
static bool face_in_range(const MeshFace& f, int32_t vertex_count) {
  return f.a >= 0 && f.a < vertex_count && f.b >= 0 && f.b < vertex_count && f.c >= 0 &&
         f.c < vertex_count;
}

// Sum in single precision, each addition rounded as it is stored.
static float add_rounded(float sum, int32_t term) {
  return static_cast<float>(static_cast<double>(sum) + static_cast<double>(term));
}

// Each face's cross product goes to its corners as the faces come, so every vertex
// sums its faces in face order. A face naming a vertex twice counts once for it.
void compute_vertex_normals(const MeshVertex* vertices, int32_t vertex_count, const MeshFace* faces,
                            int32_t face_count, MeshVertex* normals) {
  struct Sum {
    float x, y, z, count;
  };
  // One accumulator per vertex. A negative vertex_count gives an empty list, and the second loop
  // then does nothing.
  std::vector<Sum> sums(static_cast<size_t>(std::max(vertex_count, 0)), Sum{0, 0, 0, 0});
  for (int32_t k = 0; k < face_count; ++k) {
    const MeshFace& f = faces[k];
    if (!face_in_range(f, vertex_count)) continue;
    const MeshVertex& a = vertices[f.a];
    const MeshVertex& b = vertices[f.b];
    const MeshVertex& c = vertices[f.c];
    // Edges run from corner a. With large coordinates the products wrap instead of overflowing, so
    // the cross product is the low 32 bits of the exact one.
    const int32_t e1x = wrap_sub(b.x, a.x), e1y = wrap_sub(b.y, a.y), e1z = wrap_sub(b.z, a.z);
    const int32_t e2x = wrap_sub(c.x, a.x), e2y = wrap_sub(c.y, a.y), e2z = wrap_sub(c.z, a.z);
    const int32_t cross_x = wrap_sub(wrap_mul(e1y, e2z), wrap_mul(e1z, e2y));
    const int32_t cross_y = wrap_sub(wrap_mul(e1z, e2x), wrap_mul(e1x, e2z));
    const int32_t cross_z = wrap_sub(wrap_mul(e1x, e2y), wrap_mul(e1y, e2x));
    auto add_to = [&](int32_t v) {
      Sum& s = sums[v];
      s.x = add_rounded(s.x, cross_x);
      s.y = add_rounded(s.y, cross_y);
      s.z = add_rounded(s.z, cross_z);
      s.count += 1;
    };
    add_to(f.a);
    if (f.b != f.a) add_to(f.b);
    if (f.c != f.a && f.c != f.b) add_to(f.c);
  }
  for (int32_t v = 0; v < vertex_count; ++v) {
    const Sum& s = sums[v];
    MeshVertex& n = normals[v];
    n.x = n.y = n.z = 0;
    // A count of 0 means no face used the vertex; it keeps the (0, 0, 0) just written.
    if (!(s.count > 0)) continue;
    const float mean_x = s.x / s.count, mean_y = s.y / s.count, mean_z = s.z / s.count;
    float length = static_cast<float>(std::sqrt(static_cast<double>(mean_x) * mean_x +
                                                 static_cast<double>(mean_y) * mean_y +
                                                 static_cast<double>(mean_z) * mean_z));
    // A mean of (0, 0, 0), as from faces whose cross products cancel, is divided by 1 and stays
    // (0, 0, 0).
    if (length == 0) length = 1;
    // Example: a mean of (3, 0, 4) has length 5, giving 0.6*64 = 38.4 and 0.8*64 = 51.2, truncated
    // to (38, 0, 51).
    n.x = static_cast<int32_t>(static_cast<double>(mean_x) / length * 64.0);
    n.y = static_cast<int32_t>(static_cast<double>(mean_y) / length * 64.0);
    n.z = static_cast<int32_t>(static_cast<double>(mean_z) / length * 64.0);
  }
}
