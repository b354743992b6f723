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

// Rotates x, y, z of source[first .. end) into target (u and v of target untouched):
// first by angle_y in the x-z plane, then angle_z in the x-y plane, then angle_x in
// the y-z plane. A rotated depth of 0 becomes 1. Angles are 0..255.
void rotate_vertices(const MeshVertex* source, MeshVertex* target, int32_t first, int32_t end,
                     int32_t angle_x, int32_t angle_y, int32_t angle_z);
void rotate_vertices(const MeshVertex* source, ProjectedVertex* target, int32_t first, int32_t end,
                     int32_t angle_x, int32_t angle_y, int32_t angle_z);

// The rotation of rotate_vertices for one point, without its zero-depth rule (the 2D
// effects that project loose points add their own depth first).
struct RotatedPoint {
  int32_t x, y, z;
};
RotatedPoint rotate_point(int32_t x, int32_t y, int32_t z, int32_t angle_x, int32_t angle_y, int32_t angle_z);

// Turns rotated vertices into screen points, in place: z += depth_offset, then
// x = x*256 / z + centre_x and y = y*256 / z + centre_y (truncating), and
// u = 2*normal.x + 127, v = 2*normal.y + 127 from the rotated normals. A vertex whose
// depth is 0 after the offset keeps z = 0 (so it is never drawn) and is divided by 1.
void project_vertices(ProjectedVertex* projected, const MeshVertex* rotated_normals, int32_t vertex_count,
                      int32_t depth_offset, int32_t centre_x, int32_t centre_y);
