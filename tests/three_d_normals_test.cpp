/*
 * Tests `compute_vertex_normals`. Each vertex gets the mean of the unnormalised cross products of
 * the faces naming it, scaled to length 64 and truncated toward zero. Faces naming an out-of-range
 * vertex are skipped, vertices no face names get zero, and u and v are left alone. A random test
 * then checks the result against a slow vertex-by-vertex reference that repeats the same wrapping
 * integer products and float rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "three_d/mesh.h"

namespace {

struct Normal {
  int32_t x, y, z;
};

void expect_normals(const MeshVertex* vertices, int32_t vertex_count, const MeshFace* faces, int32_t face_count,
                    const Normal* expected) {
  // The buffer is pre-filled with 99 and u, v of 7. The tests can then see that x, y, z are
  // overwritten, u and v survive, and the entry just past `vertex_count` is not written; this
  // needs `vertex_count` to be 7 or less.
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
  // The edges from vertex 0 are (-10, 10, 0) and (-10, 0, 10).
  const MeshVertex vertices[4] = {{10, 0, 0, 0, 0}, {0, 10, 0, 0, 0}, {0, 0, 10, 0, 0}, {5, 5, 5, 0, 0}};
  const MeshFace face[1] = {{0, 1, 2}};
  // Cross product (100, 100, 100): 100 / sqrt(30000) * 64 = 36.95.
  const Normal expected[4] = {{36, 36, 36}, {36, 36, 36}, {36, 36, 36}, {0, 0, 0}};
  expect_normals(vertices, 4, face, 1, expected);
}

TEST(VertexNormals, SharedVerticesAverageUnnormalisedFaceNormals) {
  // Face {0, 1, 2} gives (0, 0, 100) and face {0, 2, 3} gives (200, 0, 0). Vertices 0 and 2 are in
  // both faces, while 1 and 3 each belong to a single face.
  const MeshVertex vertices[4] = {{0, 0, 0, 0, 0}, {10, 0, 0, 0, 0}, {0, 10, 0, 0, 0}, {0, 0, 20, 0, 0}};
  // Face normals (0, 0, 100) and (200, 0, 0): the larger face weighs twice as much.
  // Mean (100, 0, 50), length 111.80: 57.24 and 28.62.
  const MeshFace outward[3] = {{0, 1, 2}, {0, 2, 3}, {0, 1, 7}};  // the last names no vertex
  // Vertices 1 and 3 each see one face, so their normals are exactly the axis at length 64.
  const Normal expected[4] = {{57, 0, 28}, {0, 0, 64}, {57, 0, 28}, {64, 0, 0}};
  expect_normals(vertices, 4, outward, 3, expected);
  // Reversed windings: the same magnitudes, truncated toward zero.
  const MeshFace inward[2] = {{0, 2, 1}, {0, 3, 2}};
  const Normal negated[4] = {{-57, 0, -28}, {0, 0, -64}, {-57, 0, -28}, {-64, 0, 0}};
  // Flooring instead of truncating would give -58 and -29 here.
  expect_normals(vertices, 4, inward, 2, negated);
}

TEST(VertexNormals, DegenerateFacesLeaveTheNormalZero) {
  // The three points are collinear and the second face repeats a vertex, so every cross product is
  // zero. The zero mean then goes through the zero-length branch instead of a division by zero.
  const MeshVertex vertices[3] = {{1, 2, 3, 0, 0}, {2, 4, 6, 0, 0}, {3, 6, 9, 0, 0}};
  const MeshFace faces[2] = {{0, 1, 2}, {1, 1, 2}};
  const Normal expected[3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  expect_normals(vertices, 3, faces, 2, expected);
}

// The plain way, vertex by vertex over all faces: each vertex must get the same sums,
// added in the same order, from the one pass over the faces.
void normals_vertex_by_vertex(const std::vector<MeshVertex>& vertices, const std::vector<MeshFace>& faces,
                              std::vector<MeshVertex>& normals) {
  const int32_t count = static_cast<int32_t>(vertices.size());
  // 32-bit sums and products that wrap.
  auto sub = [](int32_t a, int32_t b) {
    // Subtracting as unsigned wraps modulo 2^32 where signed overflow would be undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
  };
  // Computes a * b - c * d with both products and the difference wrapping in 32 bits.
  auto cross = [](int32_t a, int32_t b, int32_t c, int32_t d) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b) -
                                static_cast<uint32_t>(c) * static_cast<uint32_t>(d));
  };
  for (int32_t v = 0; v < count; ++v) {
    float sum_x = 0, sum_y = 0, sum_z = 0, used = 0;
    for (const MeshFace& f : faces) {
      // A face with any index out of range is skipped even when another corner names v.
      const bool in_range = f.a >= 0 && f.a < count && f.b >= 0 && f.b < count && f.c >= 0 && f.c < count;
      if ((f.a != v && f.b != v && f.c != v) || !in_range) continue;
      const MeshVertex &a = vertices[f.a], &b = vertices[f.b], &c = vertices[f.c];
      const int32_t e1x = sub(b.x, a.x), e1y = sub(b.y, a.y), e1z = sub(b.z, a.z);
      const int32_t e2x = sub(c.x, a.x), e2y = sub(c.y, a.y), e2z = sub(c.z, a.z);
      // Each step adds in double and rounds back to float, so the order in which faces are added
      // fixes the rounding.
      sum_x = static_cast<float>(double{sum_x} + cross(e1y, e2z, e1z, e2y));
      sum_y = static_cast<float>(double{sum_y} + cross(e1z, e2x, e1x, e2z));
      sum_z = static_cast<float>(double{sum_z} + cross(e1x, e2y, e1y, e2x));
      // Counts faces rather than corners, so a face naming v twice adds its normal once.
      used += 1;
    }
    MeshVertex& n = normals[v];
    n.x = n.y = n.z = 0;
    if (!(used > 0)) continue;
    const float mean_x = sum_x / used, mean_y = sum_y / used, mean_z = sum_z / used;
    float length = static_cast<float>(std::sqrt(double{mean_x} * mean_x + double{mean_y} * mean_y +
                                                 double{mean_z} * mean_z));
    // A zero mean would divide 0 by 0, so length 1 makes it come out as (0, 0, 0).
    if (length == 0) length = 1;
    // The cast truncates toward zero: 57.24 becomes 57 and -57.24 becomes -57.
    n.x = static_cast<int32_t>(double{mean_x} / length * 64.0);
    n.y = static_cast<int32_t>(double{mean_y} / length * 64.0);
    n.z = static_cast<int32_t>(double{mean_z} / length * 64.0);
  }
}

// Random meshes with corners named twice, faces naming no vertex, unused vertices, and
// coordinates large enough that the cross products wrap and the float sums round.
TEST(VertexNormals, OnePassOverTheFacesGivesTheVertexByVertexSums) {
  // A fixed seed keeps the meshes, and any failure, reproducible.
  std::mt19937 random(7);
  auto next = [&random](int64_t range) { return static_cast<int64_t>(random() % static_cast<uint64_t>(range)); };
  // Gives values in [-spread, spread), and the doubled range stays in int64 for 2000000000.
  auto coordinate = [&next](int32_t spread) { return static_cast<int32_t>(next(2 * int64_t{spread}) - spread); };
  for (const int32_t spread : {200, 70000, 2000000000}) {
    std::vector<MeshVertex> vertices(300);
    for (MeshVertex& v : vertices)
      v = MeshVertex{coordinate(spread), coordinate(spread), coordinate(spread), 1, 2};
    std::vector<MeshFace> faces(900);
    for (MeshFace& f : faces) {
      // Indices stay below 290, so vertices 290..299 are never named and must come out zero.
      f = MeshFace{static_cast<int32_t>(next(290)), static_cast<int32_t>(next(290)), static_cast<int32_t>(next(290))};
      if (next(10) == 0) f.b = f.a;
      if (next(10) == 0) f.c = next(2) ? f.a : f.b;
      // Names vertex 300 or -1, both outside the 300 vertices, so the face must be skipped.
      if (next(50) == 0) f.c = next(2) ? 300 : -1;
    }
    // u and v are 5 and 6 in both buffers so that any write to them would show.
    std::vector<MeshVertex> expected(vertices.size(), MeshVertex{0, 0, 0, 5, 6});
    std::vector<MeshVertex> got = expected;
    normals_vertex_by_vertex(vertices, faces, expected);
    compute_vertex_normals(vertices.data(), 300, faces.data(), 900, got.data());
    for (size_t v = 0; v < vertices.size(); ++v) {
      ASSERT_EQ(got[v].x, expected[v].x) << "spread " << spread << " vertex " << v;
      ASSERT_EQ(got[v].y, expected[v].y) << "spread " << spread << " vertex " << v;
      ASSERT_EQ(got[v].z, expected[v].z) << "spread " << spread << " vertex " << v;
      ASSERT_EQ(got[v].u, 5);
    }
  }
}

}  // namespace
