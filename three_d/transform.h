#pragma once
// Sine and cosine tables, the rotation of vertices and normals by three angles, and
// the perspective projection with environment-mapped texture coordinates.
#include <cstdint>

#include "three_d/mesh.h"
#include "three_d/wrap_math.h"

// 256 steps per turn, 16.16 fixed point, truncated toward zero.
extern int32_t sin_table[256];
extern int32_t cos_table[256];

void build_sin_cos_tables();

struct RotatedPoint {
  int32_t x, y, z;
};

// The three turns of rotate_vertices for one point, without its depth guard (a
// rotated depth of 0 stays 0). Angles are 0..255.
inline RotatedPoint rotate_point(int32_t x, int32_t y, int32_t z, int32_t angle_x, int32_t angle_y,
                                 int32_t angle_z) {
  const int32_t sy = sin_table[angle_y & 255], cy = cos_table[angle_y & 255];
  const int32_t sz = sin_table[angle_z & 255], cz = cos_table[angle_z & 255];
  const int32_t sx = sin_table[angle_x & 255], cx = cos_table[angle_x & 255];
  const int32_t x1 = wrap_sub(wrap_mul(x, cy), wrap_mul(z, sy)) >> 16;
  const int32_t z1 = wrap_add(wrap_mul(z, cy), wrap_mul(x, sy)) >> 16;
  const int32_t x2 = wrap_sub(wrap_mul(x1, cz), wrap_mul(y, sz)) >> 16;
  const int32_t y1 = wrap_sub(wrap_neg(wrap_mul(y, cz)), wrap_mul(x1, sz)) >> 16;
  const int32_t y2 = wrap_add(wrap_neg(wrap_mul(y1, cx)), wrap_mul(z1, sx)) >> 16;
  const int32_t z2 = wrap_add(wrap_mul(z1, cx), wrap_mul(y1, sx)) >> 16;
  return {x2, y2, z2};
}

// Rotates x, y, z of source[first .. end) into target (u and v of target untouched):
// first by angle_y in the x-z plane, then angle_z in the x-y plane, then angle_x in
// the y-z plane. A rotated depth of 0 becomes 1. Angles are 0..255.
void rotate_vertices(const MeshVertex* source, MeshVertex* target, int32_t first, int32_t end,
                     int32_t angle_x, int32_t angle_y, int32_t angle_z);
void rotate_vertices(const MeshVertex* source, ProjectedVertex* target, int32_t first, int32_t end,
                     int32_t angle_x, int32_t angle_y, int32_t angle_z);

// Turns rotated vertices into screen points, in place: z += depth_offset, then
// x = x*256 / z + centre_x and y = y*256 / z + centre_y (truncating), and
// u = 2*normal.x + 127, v = 2*normal.y + 127 from the rotated normals. A vertex whose
// depth is 0 after the offset keeps z = 0 (so it is never drawn) and is divided by 1.
void project_vertices(ProjectedVertex* projected, const MeshVertex* rotated_normals, int32_t vertex_count,
                      int32_t depth_offset, int32_t centre_x, int32_t centre_y);
