// The two squares that effects 3 and 15 share: the runners' laps and the projection of
// the squares.
#include "effects/square_runners.h"

#include <gtest/gtest.h>

#include <cstring>

#include "three_d/transform.h"

namespace {

// Moves both runners 125 ticks per side, so four corners make a 500-tick lap, and checks each
// corner over two laps; A stays in the z = 300 plane and B in the y = 0 plane.
TEST(SquareRunners, EachRunnerLapsItsSquareIn500Ticks) {
  SquarePoint p[kSquarePointCount];
  // Works on a copy so that the final memcmp can compare against the untouched start table.
  std::memcpy(p, square_points_start, sizeof p);
  SquareRunners r{};
  const SquarePoint a_corners[4] = {{-250, 250, 300}, {-250, -250, 300}, {250, -250, 300}, {250, 250, 300}};
  const SquarePoint b_corners[4] = {{-250, 0, 550}, {-250, 0, 50}, {250, 0, 50}, {250, 0, 550}};
  for (int32_t lap = 0; lap < 2; ++lap) {
    for (int32_t corner = 0; corner < 4; ++corner) {
      for (int32_t tick = 0; tick < 125; ++tick) move_square_runners(p, r);
      EXPECT_EQ(p[kRunnerA].x, a_corners[corner].x);
      EXPECT_EQ(p[kRunnerA].y, a_corners[corner].y);
      EXPECT_EQ(p[kRunnerA].z, 300);
      EXPECT_EQ(p[kRunnerB].x, b_corners[corner].x);
      EXPECT_EQ(p[kRunnerB].y, 0);
      EXPECT_EQ(p[kRunnerB].z, b_corners[corner].z);
    }
  }
  // After two whole laps every point, not just the runners, is byte-for-byte back at its start.
  EXPECT_EQ(0, std::memcmp(p, square_points_start, sizeof p));
}

TEST(SquareRunners, ProjectsAtTheSwingDepth) {
  build_sin_cos_tables();
  ScreenPoint s[kSquarePointCount];
  // Unturned, sin 0: 1000 away. (-250, -250, 300): -64000 / 1300 = -49.
  project_square_points(square_points_start, 0, 0, 0.0f, s);
  // The screen centre is (160, 100): 160 - 49 = 111 and 100 - 49 = 51.
  EXPECT_EQ(s[0].x, 111);
  EXPECT_EQ(s[0].y, 51);
  EXPECT_EQ(s[0].depth, 1300);
  EXPECT_EQ(s[2].x, 209);
  EXPECT_EQ(s[5].x, 100);  // -64000 / 1050 = -60
  EXPECT_EQ(s[5].y, 100);
  // sin(pi/2) = 1: 1500 away; (250, 0, 550): 64000 / 2050 = 31.
  project_square_points(square_points_start, 0, 0, 1.5707964f, s);
  EXPECT_EQ(s[7].depth, 2050);
  // 160 + 31 = 191.
  EXPECT_EQ(s[7].x, 191);
  // A quarter turn about z (64 steps) takes (250, -250) to (250, 250).
  project_square_points(square_points_start, 0, 64, 0.0f, s);
  // (250, 250) at depth 1300 gives 160 + 49 = 209 and 100 + 49 = 149.
  EXPECT_EQ(s[1].x, 209);
  EXPECT_EQ(s[1].y, 149);
}

}  // namespace
