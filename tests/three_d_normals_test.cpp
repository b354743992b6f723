#include <gtest/gtest.h>

#include "three_d/mesh.h"

namespace {

struct Normal {
  int32_t x, y, z;
};

void expect_normals(const MeshVertex* vertices, int32_t vertex_count, const MeshFace* faces, int32_t face_count,
                    const Normal* expected) {
  MeshVertex normals[8];
  for (MeshVertex& n : normals) n = MeshVertex{99, 99, 99, 7, 7};
  compute_vertex_normals(vertices, vertex_count, faces, face_count, normals);
  for (int32_t v = 0; v < vertex_count; ++v) {
    EXPECT_EQ(normals[v].x, expected[v].x) << "vertex " << v;
    EXPECT_EQ(normals[v].y, expected[v].y) << "vertex " << v;
    EXPECT_EQ(normals[v].z, expected[v].z) << "vertex " << v;
    EXPECT_EQ(normals[v].u, 7);
    EXPECT_EQ(normals[v].v, 7);
  }
  EXPECT_EQ(normals[vertex_count].x, 99);
}

TEST(VertexNormals, LoneFaceGivesItsUnitNormalTimes64AndUnusedVerticesZero) {
  const MeshVertex vertices[4] = {{10, 0, 0, 0, 0}, {0, 10, 0, 0, 0}, {0, 0, 10, 0, 0}, {5, 5, 5, 0, 0}};
  const MeshFace face[1] = {{0, 1, 2}};
  // Cross product (100, 100, 100): 100 / sqrt(30000) * 64 = 36.95.
  const Normal expected[4] = {{36, 36, 36}, {36, 36, 36}, {36, 36, 36}, {0, 0, 0}};
  expect_normals(vertices, 4, face, 1, expected);
}

TEST(VertexNormals, SharedVerticesAverageUnnormalisedFaceNormals) {
  const MeshVertex vertices[4] = {{0, 0, 0, 0, 0}, {10, 0, 0, 0, 0}, {0, 10, 0, 0, 0}, {0, 0, 20, 0, 0}};
  // Face normals (0, 0, 100) and (200, 0, 0): the larger face weighs twice as much.
  // Mean (100, 0, 50), length 111.80: 57.24 and 28.62.
  const MeshFace outward[3] = {{0, 1, 2}, {0, 2, 3}, {0, 1, 7}};  // the last names no vertex
  const Normal expected[4] = {{57, 0, 28}, {0, 0, 64}, {57, 0, 28}, {64, 0, 0}};
  expect_normals(vertices, 4, outward, 3, expected);
  // Reversed windings: the same magnitudes, truncated toward zero.
  const MeshFace inward[2] = {{0, 2, 1}, {0, 3, 2}};
  const Normal negated[4] = {{-57, 0, -28}, {0, 0, -64}, {-57, 0, -28}, {-64, 0, 0}};
  expect_normals(vertices, 4, inward, 2, negated);
}

TEST(VertexNormals, DegenerateFacesLeaveTheNormalZero) {
  const MeshVertex vertices[3] = {{1, 2, 3, 0, 0}, {2, 4, 6, 0, 0}, {3, 6, 9, 0, 0}};
  const MeshFace faces[2] = {{0, 1, 2}, {1, 1, 2}};
  const Normal expected[3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  expect_normals(vertices, 3, faces, 2, expected);
}

}  // namespace
