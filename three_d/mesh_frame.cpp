/*
 * Runs one frame of a mesh through the pipeline in a fixed order. Positions and normals are
 * rotated into the mesh's projected and rotated_normals arrays, projection reads both, the faces
 * are culled and keyed, and the visible ones are sorted before drawing. The two sort buffers need
 * one entry per face, which size_sort_buffers provides.
 */
#include "three_d/mesh_frame.h"

#include "three_d/faces.h"
#include "three_d/transform.h"

int32_t project_and_sort_mesh(const Mesh& mesh, int32_t angle_x, int32_t angle_y, int32_t angle_z,
                              int32_t depth_offset, int32_t centre_x, int32_t centre_y, int32_t* depth_keys,
                              int32_t* face_order) {
  rotate_vertices(mesh.vertices, mesh.projected, 0, mesh.vertex_count, angle_x, angle_y, angle_z);
  // The normals must be rotated before projection, because projection takes u and v from them.
  rotate_vertices(mesh.normals, mesh.rotated_normals, 0, mesh.vertex_count, angle_x, angle_y, angle_z);
  project_vertices(mesh.projected, mesh.rotated_normals, mesh.vertex_count, depth_offset, centre_x, centre_y);
  const int32_t visible = cull_and_key_faces(mesh.faces, mesh.face_count, mesh.projected, mesh.vertex_count,
                                             depth_keys, face_order);
  // The sort takes inclusive bounds, hence visible - 1.
  sort_faces_by_depth(depth_keys, face_order, 0, visible - 1);
  return visible;
}

void draw_mapped_mesh(const Mesh& mesh, int32_t angle_x, int32_t angle_y, int32_t angle_z, int32_t depth_offset,
                      int32_t centre_x, int32_t centre_y, int32_t* depth_keys, int32_t* face_order,
                      const uint8_t* texture, uint8_t* page) {
  const int32_t visible = project_and_sort_mesh(mesh, angle_x, angle_y, angle_z, depth_offset, centre_x, centre_y,
                                                depth_keys, face_order);
  draw_sorted_faces(mesh.faces, mesh.projected, face_order, visible, texture, page);
}

void size_sort_buffers(const Mesh& mesh, std::vector<int32_t>& depth_keys, std::vector<int32_t>& face_order) {
  depth_keys.assign(mesh.face_count, 0);
  face_order.assign(mesh.face_count, 0);
}
