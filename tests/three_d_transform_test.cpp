/*
 * Tests the fixed-point transform stage. `build_sin_cos_tables` fills 256-step sine and cosine
 * tables in 16.16 form, truncated toward zero. `rotate_vertices` reads those tables to rotate a
 * range of vertices about x, y and z, shifting products right and turning a depth of 0 into 1.
 * `project_vertices` divides by depth plus an offset around a centre and turns each normal into
 * texture coordinates.
 */
#include <gtest/gtest.h>

#include "three_d/transform.h"

namespace {

class TransformTest : public ::testing::Test {
 protected:
  // The tables are shared state that `rotate_vertices` reads, so every test builds them first.
  void SetUp() override { build_sin_cos_tables(); }
};

TEST_F(TransformTest, SineAndCosineTablesHoldTruncatedFixedPointValues) {
  struct Entry {
    int32_t index, sine, cosine;
  };
  // Index 32 is an eighth of a circle: sin 45° × 65536 = 46340.95, stored as 46340. Index 255
  // gives -1608.33, stored as -1608 rather than -1609, because the values are truncated toward
  // zero.
  const Entry entries[] = {{0, 0, 65536},      {1, 1608, 65516},    {32, 46340, 46340},
                           {64, 65536, 0},     {128, 0, -65536},    {192, -65536, 0},
                           {255, -1608, 65516}};
  for (const Entry& e : entries) {
    EXPECT_EQ(sin_table[e.index], e.sine) << "sin " << e.index;
    EXPECT_EQ(cos_table[e.index], e.cosine) << "cos " << e.index;
  }
}

TEST_F(TransformTest, RotationFollowsTheFixedPointFormulas) {
  struct Case {
    MeshVertex in;
    int32_t angle_x, angle_y, angle_z;
    int32_t x, y, z;
  };
  const Case cases[] = {
      {{5, -7, 9, 0, 0}, 0, 0, 0, 5, -7, 9},            // identity
      {{3, 4, 0, 0, 0}, 0, 0, 0, 3, 4, 1},              // depth 0 comes out as 1
      {{100, 0, 0, 0, 0}, 0, 64, 0, 0, 0, 100},         // x-z quarter turn
      {{0, 0, 100, 0, 0}, 0, 64, 0, -100, 0, 1},        // rotated depth 0 becomes 1
      {{100, 0, 0, 0, 0}, 0, 32, 0, 70, 0, 70},         // 4634000 >> 16 = 70
      {{-100, 0, 0, 0, 0}, 0, 32, 0, -71, 0, -71},      // the shift rounds toward minus infinity
      {{100, 0, 0, 0, 0}, 0, 0, 64, 0, 100, 1},         // x-y quarter turn
      {{0, 1, 0, 0, 0}, 0, 0, 32, -1, 1, 1},            // -46340 >> 16 = -1: negated before the shift
      {{0, 100, 0, 0, 0}, 64, 0, 0, 0, 0, -100},        // y-z quarter turn
      {{40000, 0, 7, 0, 0}, 0, 0, 0, -25536, 0, 7},     // 40000 * 65536 wraps in 32 bits
  };
  for (const Case& c : cases) {
    // Pre-filled so the test shows that u and v pass through untouched.
    MeshVertex out{11, 22, 33, 44, 55};
    // The range 0..1 is one vertex, so the upper bound is exclusive.
    rotate_vertices(&c.in, &out, 0, 1, c.angle_x, c.angle_y, c.angle_z);
    EXPECT_EQ(out.x, c.x) << c.in.x << "," << c.in.y << "," << c.in.z << " angles " << c.angle_x << ","
                          << c.angle_y << "," << c.angle_z;
    EXPECT_EQ(out.y, c.y) << c.in.x << "," << c.in.y << "," << c.in.z;
    EXPECT_EQ(out.z, c.z) << c.in.x << "," << c.in.y << "," << c.in.z;
    EXPECT_EQ(out.u, 44);
    EXPECT_EQ(out.v, 55);
  }
}

TEST_F(TransformTest, RotationWritesOnlyTheGivenRangeIntoProjectedRecords) {
  const MeshVertex source[3] = {{1, 2, 3, 9, 9}, {4, 5, 6, 9, 9}, {7, 8, 0, 9, 9}};
  ProjectedVertex target[3] = {{-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}};
  // Only entries 1 and 2 are written. Source vertex 2 has depth 0, which comes out as 1, and its u
  // keeps the target's -1.
  rotate_vertices(source, target, 1, 3, 0, 0, 0);
  EXPECT_EQ(target[0].x, -1);
  EXPECT_EQ(target[0].z, -1);
  EXPECT_EQ(target[1].x, 4);
  EXPECT_EQ(target[1].y, 5);
  EXPECT_EQ(target[1].z, 6);
  EXPECT_EQ(target[2].z, 1);
  EXPECT_EQ(target[2].u, -1);
}

TEST_F(TransformTest, ProjectionDividesByDepthAndMapsNormalsToTexture) {
  struct Case {
    ProjectedVertex rotated;
    MeshVertex normal;
    int32_t depth_offset, centre_x, centre_y;
    ProjectedVertex out;
  };
  // The cases fit u = 127 + 2 × normal x and v = 127 + 2 × normal y, so ±64 maps to 255 and -1. In
  // the first case the depth 11 + 245 = 256 leaves x unscaled: 160 + 10 = 170.
  const Case cases[] = {
      {{10, -20, 11, 0, 0}, {0, 0, 64, 0, 0}, 245, 160, 120, {170, 100, 256, 127, 127}},
      {{0, 0, 0, 0, 0}, {0, -64, 0, 0, 0}, 300, 160, 100, {160, 100, 300, 127, -1}},
      {{0, 0, 0, 0, 0}, {64, 64, 0, 0, 0}, 300, 160, 100, {160, 100, 300, 255, 255}},
      {{-1, 1, -200, 0, 0}, {-64, 0, 0, 0, 0}, 300, 275, 100, {273, 102, 100, -1, 127}},  // -2.56 -> -2
      {{3, -2, -245, 0, 0}, {0, 0, 0, 0, 0}, 245, 160, 120, {928, -392, 0, 127, 127}},    // depth 0: divided by 1
      {{-8388608, 0, -301, 0, 0}, {0, 0, 0, 0, 0}, 300, 0, 0, {INT32_MIN, 0, -1, 127, 127}},
  };
  for (const Case& c : cases) {
    ProjectedVertex p = c.rotated;
    // Projects one vertex in place, replacing its rotated coordinates.
    project_vertices(&p, &c.normal, 1, c.depth_offset, c.centre_x, c.centre_y);
    EXPECT_EQ(p.x, c.out.x) << "rotated x " << c.rotated.x;
    EXPECT_EQ(p.y, c.out.y) << "rotated x " << c.rotated.x;
    EXPECT_EQ(p.z, c.out.z) << "rotated x " << c.rotated.x;
    EXPECT_EQ(p.u, c.out.u) << "rotated x " << c.rotated.x;
    EXPECT_EQ(p.v, c.out.v) << "rotated x " << c.rotated.x;
  }
}

}  // namespace
