#include "three_d/mesh.h"

#include <cmath>

#include "three_d/wrap_math.h"

static bool face_in_range(const MeshFace& f, int32_t vertex_count) {
  return f.a >= 0 && f.a < vertex_count && f.b >= 0 && f.b < vertex_count && f.c >= 0 &&
         f.c < vertex_count;
}

// Sum in single precision, each addition rounded as it is stored.
static float add_rounded(float sum, int32_t term) {
  return static_cast<float>(static_cast<double>(sum) + static_cast<double>(term));
}

void compute_vertex_normals(const MeshVertex* vertices, int32_t vertex_count, const MeshFace* faces,
                            int32_t face_count, MeshVertex* normals) {
  for (int32_t v = 0; v < vertex_count; ++v) {
    float sum_x = 0, sum_y = 0, sum_z = 0, count = 0;
    for (int32_t k = 0; k < face_count; ++k) {
      const MeshFace& f = faces[k];
      if ((f.a != v && f.b != v && f.c != v) || !face_in_range(f, vertex_count)) continue;
      const MeshVertex& a = vertices[f.a];
      const MeshVertex& b = vertices[f.b];
      const MeshVertex& c = vertices[f.c];
      const int32_t e1x = wrap_sub(b.x, a.x), e1y = wrap_sub(b.y, a.y), e1z = wrap_sub(b.z, a.z);
      const int32_t e2x = wrap_sub(c.x, a.x), e2y = wrap_sub(c.y, a.y), e2z = wrap_sub(c.z, a.z);
      sum_x = add_rounded(sum_x, wrap_sub(wrap_mul(e1y, e2z), wrap_mul(e1z, e2y)));
      sum_y = add_rounded(sum_y, wrap_sub(wrap_mul(e1z, e2x), wrap_mul(e1x, e2z)));
      sum_z = add_rounded(sum_z, wrap_sub(wrap_mul(e1x, e2y), wrap_mul(e1y, e2x)));
      count += 1;
    }
    MeshVertex& n = normals[v];
    n.x = n.y = n.z = 0;
    if (!(count > 0)) continue;
    const float mean_x = sum_x / count, mean_y = sum_y / count, mean_z = sum_z / count;
    float length = static_cast<float>(std::sqrt(static_cast<double>(mean_x) * mean_x +
                                                 static_cast<double>(mean_y) * mean_y +
                                                 static_cast<double>(mean_z) * mean_z));
    if (length == 0) length = 1;
    n.x = static_cast<int32_t>(static_cast<double>(mean_x) / length * 64.0);
    n.y = static_cast<int32_t>(static_cast<double>(mean_y) / length * 64.0);
    n.z = static_cast<int32_t>(static_cast<double>(mean_z) / length * 64.0);
  }
}
