#pragma once
// Back-face culling, depth keys, the depth sort and painter's-order drawing of a
// projected mesh.
#include <cstdint>

#include "three_d/mesh.h"

// For every face in index order whose projected corners a, b, c run counter-clockwise
// on the screen: depth_keys[n] = A.z + B.z + C.z and face_order[n] = its index.
// Returns the number n of visible faces. Faces naming a vertex outside
// 0..vertex_count-1 are dropped.
int32_t cull_and_key_faces(const MeshFace* faces, int32_t face_count, const ProjectedVertex* projected,
                           int32_t vertex_count, int32_t* depth_keys, int32_t* face_order);

// Sorts keys[low..high] (both included) ascending by a middle-pivot quicksort and
// applies every exchange to payload too. high < low changes nothing.
void sort_faces_by_depth(int32_t* keys, int32_t* payload, int32_t low, int32_t high);

// Draws face_order[visible-1] down to face_order[0] (farthest first), as
// cull_and_key_faces and the sort left them, with fill_textured_triangle; a face with
// any corner at depth 5 or less is skipped whole.
void draw_sorted_faces(const MeshFace* faces, const ProjectedVertex* projected, const int32_t* face_order,
                       int32_t visible, const uint8_t* texture, uint8_t* target);
