/*
 * Fixed-point rotation and projection for meshes. build_sin_cos_tables fills the 256-step tables
 * that every rotation indexes, so it must run before any rotation. A rotation works on one plane
 * at a time and shifts each product back down by 16 bits. Projection then divides by depth and
 * takes environment-map coordinates from the rotated normals.
 */
#include "three_d/transform.h"

#include <cmath>


int32_t sin_table[256];
int32_t cos_table[256];

void build_sin_cos_tables() {
  for (int32_t i = 0; i < 256; ++i) {
    // 0.0078125 is 1/128, so step i is i*pi/128 and 256 steps make a turn. For example, i = 64
    // gives a sine of 65536 and a cosine that truncates to 0.
    const double angle = i * M_PI * 0.0078125;
    sin_table[i] = static_cast<int32_t>(std::sin(angle) * 65536.0);
    cos_table[i] = static_cast<int32_t>(std::cos(angle) * 65536.0);
  }
}

RotatedPoint rotate_point(int32_t x, int32_t y, int32_t z, int32_t angle_x, int32_t angle_y, int32_t angle_z) {
  // & 255 folds any angle into the table, so 256 acts as 0 and -1 as 255.
  const int32_t sy = sin_table[angle_y & 255], cy = cos_table[angle_y & 255];
  const int32_t sz = sin_table[angle_z & 255], cz = cos_table[angle_z & 255];
  const int32_t sx = sin_table[angle_x & 255], cx = cos_table[angle_x & 255];
  // Each >> 16 takes a 16.16 product back to whole units, rounding negative values down.
  const int32_t x1 = wrap_sub(wrap_mul(x, cy), wrap_mul(z, sy)) >> 16;
  const int32_t z1 = wrap_add(wrap_mul(z, cy), wrap_mul(x, sy)) >> 16;
  const int32_t x2 = wrap_sub(wrap_mul(x1, cz), wrap_mul(y, sz)) >> 16;
  const int32_t y1 = wrap_sub(wrap_neg(wrap_mul(y, cz)), wrap_mul(x1, sz)) >> 16;
  const int32_t y2 = wrap_add(wrap_neg(wrap_mul(y1, cx)), wrap_mul(z1, sx)) >> 16;
  const int32_t z2 = wrap_add(wrap_mul(z1, cx), wrap_mul(y1, sx)) >> 16;
  return {x2, y2, z2};
}

// Both record kinds share the x, y, z, u, v layout, so one body serves either target.
template <typename Target>
static void rotate_into(const MeshVertex* source, Target* target, int32_t first, int32_t end,
                        int32_t angle_x, int32_t angle_y, int32_t angle_z) {
  for (int32_t i = first; i < end; ++i) {
    const RotatedPoint r = rotate_point(source[i].x, source[i].y, source[i].z, angle_x, angle_y, angle_z);
    target[i].x = r.x;
    target[i].y = r.y;
    target[i].z = r.z == 0 ? 1 : r.z;
  }
}

void rotate_vertices(const MeshVertex* source, MeshVertex* target, int32_t first, int32_t end,
                     int32_t angle_x, int32_t angle_y, int32_t angle_z) {
  rotate_into(source, target, first, end, angle_x, angle_y, angle_z);
}

void rotate_vertices(const MeshVertex* source, ProjectedVertex* target, int32_t first, int32_t end,
                     int32_t angle_x, int32_t angle_y, int32_t angle_z) {
  rotate_into(source, target, first, end, angle_x, angle_y, angle_z);
}

void project_vertices(ProjectedVertex* projected, const MeshVertex* rotated_normals, int32_t vertex_count,
                      int32_t depth_offset, int32_t centre_x, int32_t centre_y) {
  for (int32_t j = 0; j < vertex_count; ++j) {
    ProjectedVertex& p = projected[j];
    p.z = wrap_add(p.z, depth_offset);
    // Example: x = 10 at depth 512 after the offset gives 10*256/512 = 5, then centre_x is added.
    const int32_t divisor = p.z == 0 ? 1 : p.z;
    p.x = wrap_add(div_trunc(wrap_mul(p.x, 256), divisor), centre_x);
    p.y = wrap_add(div_trunc(wrap_mul(p.y, 256), divisor), centre_y);
    // A normal of length 64 maps to 127 +/- 128: 2*64 + 127 = 255 and 2*(-64) + 127 = -1.
    p.u = wrap_add(wrap_mul(2, rotated_normals[j].x), 127);
    p.v = wrap_add(wrap_mul(2, rotated_normals[j].y), 127);
  }
}
