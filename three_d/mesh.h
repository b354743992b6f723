#pragma once
// The vertex and face records of a triangle mesh, the mesh grouping, the counts of
// the show's five meshes, and the vertex normals derived from the faces.
#include <cstdint>

struct MeshVertex {
  int32_t x;
  int32_t y;
  int32_t z;
  int32_t u;
  int32_t v;
};

// Same layout as MeshVertex, so rotated vertices can be written straight into it:
// x, y screen position, z depth, u, v texture column and row.
struct ProjectedVertex {
  int32_t x;
  int32_t y;
  int32_t z;
  int32_t u;
  int32_t v;
};

struct MeshFace {
  int32_t a;
  int32_t b;
  int32_t c;
};

struct Mesh {
  MeshVertex* vertices;
  ProjectedVertex* projected;
  MeshVertex* normals;
  MeshVertex* rotated_normals;
  MeshFace* faces;
  int32_t vertex_count;
  int32_t face_count;
};

// For every vertex, the mean of the cross products of the faces that use it, scaled
// to length 64 and truncated; a vertex that no face uses gets (0, 0, 0). u and v of
// the normals are left alone. Faces naming a vertex outside 0..vertex_count-1 are
// passed over.
void compute_vertex_normals(const MeshVertex* vertices, int32_t vertex_count, const MeshFace* faces,
                            int32_t face_count, MeshVertex* normals);
