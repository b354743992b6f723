#pragma once
// One frame of a mesh up to drawing: rotate, project, cull and sort.
#include <cstdint>
#include <vector>

#include "three_d/mesh.h"

// Depth keys and a face order, one each per face of the mesh.
void size_sort_buffers(const Mesh& mesh, std::vector<int32_t>& depth_keys, std::vector<int32_t>& face_order);

// Rotates the mesh's vertices into `projected` and its normals into `rotated_normals`
// by the three angles, projects them with the depth offset and screen centre, keys the
// visible faces and sorts them by depth. Returns how many faces are visible; their
// indices are in face_order[0 .. visible), nearest first.
int32_t project_and_sort_mesh(const Mesh& mesh, int32_t angle_x, int32_t angle_y, int32_t angle_z,
                              int32_t depth_offset, int32_t centre_x, int32_t centre_y, int32_t* depth_keys,
                              int32_t* face_order);

// The same, then draws the visible faces, farthest first, with the texture into the
// page over whatever it already holds.
void draw_mapped_mesh(const Mesh& mesh, int32_t angle_x, int32_t angle_y, int32_t angle_z, int32_t depth_offset,
                      int32_t centre_x, int32_t centre_y, int32_t* depth_keys, int32_t* face_order,
                      const uint8_t* texture, uint8_t* page);
