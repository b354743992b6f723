#pragma once
// One frame of an environment-mapped mesh over whatever the page already holds.
#include <cstdint>

#include "three_d/mesh.h"

// Rotates the mesh's vertices into `projected` and its normals into `rotated_normals`
// by the three angles (0..255), projects them at depth offset `distance` about
// (centre_x, centre_y), and draws the faces that face the viewer, farthest first, with
// the texture into the page. depth_keys and face_order hold face_count entries.
void draw_mapped_mesh(const Mesh& mesh, int32_t angle_x, int32_t angle_y, int32_t angle_z, int32_t distance,
                      int32_t centre_x, int32_t centre_y, int32_t* depth_keys, int32_t* face_order,
                      const uint8_t* texture, uint8_t* page);
