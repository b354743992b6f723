/*
 * Exercises the face pipeline in the order the renderer needs it. `cull_and_key_faces` keeps only
 * faces that wind counter-clockwise on the screen and name existing vertices, and keys each kept
 * face by its summed depth. `sort_faces_by_depth` orders those keys and carries a payload along
 * with them. `draw_sorted_faces` then paints the faces through the sorted `order` array onto a
 * 320-wide page.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "three_d/faces.h"

namespace {

// Shorthand for a projected vertex, with u and v defaulting to 0 because the culling tests never
// read them.
ProjectedVertex at(int32_t x, int32_t y, int32_t z, int32_t u = 0, int32_t v = 0) {
  return ProjectedVertex{x, y, z, u, v};
}

TEST(CullAndKeyFaces, KeepsCounterClockwiseFacesWithTheirDepthSums) {
  // Vertex 4 at (5, 5) lies on the line from (0, 0) to (20, 20), which is what makes face {0, 3,
  // 4} collinear.
  const ProjectedVertex projected[5] = {at(0, 0, 100), at(0, 10, 200), at(10, 0, 300), at(20, 20, 7),
                                        at(5, 5, 1)};
  const MeshFace faces[] = {
      {0, 1, 2},  // counter-clockwise on the screen: visible
      {0, 2, 1},  // the same face reversed: hidden
      {0, 3, 4},  // all three on one line: dropped
      {3, 2, 1},  // visible
      {0, 1, 9},  // names a vertex that does not exist: dropped
      {1, 2, 0},  // the first face with its corners rotated: visible
  };
  // Both arrays have room for every face, but only the first `visible` entries are written and
  // checked.
  int32_t keys[6] = {}, order[6] = {};
  const int32_t visible = cull_and_key_faces(faces, 6, projected, 5, keys, order);
  ASSERT_EQ(visible, 3);
  // The keys are z sums: 100 + 200 + 300 = 600 for faces 0 and 5, and 7 + 300 + 200 = 507 for face
  // 3.
  EXPECT_EQ(std::vector<int32_t>(keys, keys + 3), (std::vector<int32_t>{600, 507, 600}));
  // `order` holds indices into `faces` for the kept faces, in input order.
  EXPECT_EQ(std::vector<int32_t>(order, order + 3), (std::vector<int32_t>{0, 3, 5}));
}

TEST(SortFacesByDepth, ReproducesTheExchangesOfTheQuicksort) {
  struct Case {
    std::vector<int32_t> keys, payload, sorted_keys, sorted_payload;
  };
  // Equal keys end in whatever order the exchanges leave them, for example four 7s end as payloads
  // 2, 3, 0, 1, so any change to the pivot or the comparisons changes these expectations.
  const Case cases[] = {
      {{5, 3, 9, 3}, {0, 1, 2, 3}, {3, 3, 5, 9}, {3, 1, 0, 2}},
      {{7, 7, 7, 7}, {0, 1, 2, 3}, {7, 7, 7, 7}, {2, 3, 0, 1}},
      {{42}, {8}, {42}, {8}},
      {{2, 1}, {0, 1}, {1, 2}, {1, 0}},
      {{2, 1, 2, 1, 2}, {0, 1, 2, 3, 4}, {1, 1, 2, 2, 2}, {3, 1, 4, 0, 2}},
      {{9, 4, 7, 4, 1, 9, 4, 2}, {0, 1, 2, 3, 4, 5, 6, 7}, {1, 2, 4, 4, 4, 7, 9, 9}, {4, 7, 6, 3, 1, 2, 0, 5}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> keys = c.keys, payload = c.payload;
    // Both bounds are inclusive, so the last index is size - 1.
    sort_faces_by_depth(keys.data(), payload.data(), 0, static_cast<int32_t>(keys.size()) - 1);
    EXPECT_EQ(keys, c.sorted_keys);
    EXPECT_EQ(payload, c.sorted_payload);
  }
}

TEST(SortFacesByDepth, EmptyRangeTouchesNothing) {
  // A high bound below the low bound is an empty range, and with null arrays the call must not
  // touch memory.
  sort_faces_by_depth(nullptr, nullptr, 0, -1);
  int32_t keys[3] = {3, 2, 1}, payload[3] = {0, 1, 2};
  sort_faces_by_depth(keys, payload, 2, 1);
  EXPECT_EQ(keys[0], 3);
  EXPECT_EQ(keys[2], 1);
}

TEST(SortFacesByDepth, SortsASubrangeAndCarriesThePayload) {
  std::vector<int32_t> keys, payload;
  uint32_t seed = 12345;
  for (int32_t n = 0; n < 500; ++n) {
    seed = seed * 1103515245u + 12345u;
    // The keys fall in -40..56, so many repeat and some are negative.
    keys.push_back(static_cast<int32_t>(seed >> 16) % 97 - 40);
    payload.push_back(n);
  }
  const std::vector<int32_t> original = keys;
  // The range 10..489 covers 480 entries, and everything outside it must keep payload n at index
  // n.
  sort_faces_by_depth(keys.data(), payload.data(), 10, 489);
  EXPECT_TRUE(std::is_sorted(keys.begin() + 10, keys.begin() + 490));
  // Each payload started as its own index, so this proves every key moved together with its
  // payload.
  for (int32_t n = 0; n < 500; ++n) EXPECT_EQ(keys[n], original[payload[n]]) << n;
  for (int32_t n : {0, 9, 490, 499}) EXPECT_EQ(payload[n], n);
}

// Texel value = texture column, so a face drawn with u = k everywhere paints colour k.
class DrawSortedFacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Row-major 256-wide texture, so i & 255 is the column u.
    for (int32_t i = 0; i < 65536; ++i) texture[i] = static_cast<uint8_t>(i & 255);
    page.assign(64000, 0);
  }
  uint8_t texture[65536];
  std::vector<uint8_t> page;
};

TEST_F(DrawSortedFacesTest, DrawsFarthestFirstAndRejectsFacesNearTheViewer) {
  // The z sums are 150 for the far face, 60 for the near face and 1805 for the third. The sort
  // leaves them ascending, so the near face ends on top only if drawing runs from the largest sum
  // down.
  const ProjectedVertex projected[9] = {
      at(0, 0, 50, 10), at(0, 100, 50, 10), at(100, 0, 50, 10),      // far face, colour 10
      at(0, 0, 20, 20), at(0, 50, 20, 20), at(50, 0, 20, 20),        // near face, colour 20
      at(-500, -500, 5, 30), at(-500, 900, 900, 30), at(900, -500, 900, 30),  // a corner at depth 5
  };
  const MeshFace faces[3] = {{3, 4, 5}, {0, 1, 2}, {6, 7, 8}};
  int32_t keys[3], order[3];
  const int32_t visible = cull_and_key_faces(faces, 3, projected, 9, keys, order);
  ASSERT_EQ(visible, 3);
  sort_faces_by_depth(keys, order, 0, visible - 1);
  draw_sorted_faces(faces, projected, order, visible, texture, page.data());
  EXPECT_EQ(page[10 * 320 + 10], 20);  // the near face lies over the far one
  // At (60, 10), x + y = 70 lies outside the near face's legs of 50 but inside the far face.
  EXPECT_EQ(page[10 * 320 + 60], 10);
  EXPECT_EQ(page[80 * 320 + 5], 10);
  EXPECT_EQ(page[150 * 320 + 150], 0);  // the screen-covering face was never drawn
  EXPECT_EQ(std::count(page.begin(), page.end(), 30), 0);
}

}  // namespace
